/*
 * Shows a small modal box with a library's title and version. The constructor creates the
 * children, places them by design coordinates in twips and connects the buttons: OK accepts the
 * dialog, and Web passes the library address to the opener given at construction, by default the
 * desktop's.
 */
#include "controls/kxCommon/frmAbout.h"

#include "controls/kxCommon/kxUnits.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>

namespace {

// Places a child by its design rectangle, given in twips.
template <class Widget>
Widget* PlaceInTwips(Widget* widget, const QWidget& dialog, int left, int top, int width, int height)
{
    // Position and size are rounded separately. At 96 dpi, 15 twips make a pixel, so left 330
    // becomes 22 and width 3930 becomes 262.
    widget->setGeometry(TwipsToPixelsX(left, dialog), TwipsToPixelsY(top, dialog),
                        TwipsToPixelsX(width, dialog), TwipsToPixelsY(height, dialog));
    return widget;
}

QFont Tahoma(double pointSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

QString frmAbout::LibraryWebAddress()
{
    // QStringLiteral needs a string literal, so the build must define the macro as a quoted text.
    return QStringLiteral(KX_LIBRARY_WEB_ADDRESS);
}

QString frmAbout::VersionLine(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void frmAbout::OpenWithDesktop(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

frmAbout::frmAbout(const LibraryInfo& library, UrlOpener opener, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      lblTitle(new QLabel(library.Title, this)),
      lblVersion(new QLabel(VersionLine(library.Major, library.Minor, library.Revision), this)),
      lblDescription(new QLabel(QStringLiteral("Container control library"), this)),
      cmdWeb(new QPushButton(QStringLiteral("Web"), this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    // This is 343 by 156 pixels at 96 dpi. The children have fixed places and no layout, so they
    // would not follow a resize.
    setFixedSize(TwipsToPixelsX(5145, *this), TwipsToPixelsY(2340, *this));

    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(Tahoma(9.75));
    PlaceInTwips(lblTitle, *this, 330, 240, 3930, 480);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(Tahoma(8.25));
    PlaceInTwips(lblVersion, *this, 330, 780, 3930, 225);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setFont(Tahoma(8.25));
    PlaceInTwips(lblDescription, *this, 330, 1125, 2895, 195);
    cmdWeb->setObjectName(QStringLiteral("cmdWeb"));
    // Without this, Web would become the default button on getting the focus and take the Enter
    // key from OK.
    cmdWeb->setAutoDefault(false);
    PlaceInTwips(cmdWeb, *this, 2280, 1860, 1260, 345);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    PlaceInTwips(cmdOK, *this, 3705, 1860, 1260, 345);

    connect(cmdWeb, &QPushButton::clicked, this, &frmAbout::cmdWeb_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::cmdWeb_Click()
{
    // The opener must be callable; an empty std::function throws std::bad_function_call here.
    m_opener(QUrl(LibraryWebAddress()));
}
