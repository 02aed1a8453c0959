/*
 * Builds the about box and turns clicks on its links into web addresses. The constructor creates
 * the controls through makeLabel and makeLink, arranges them in layouts and then calls Form_Load,
 * which translates the form and fills in the version, the home page and the translator credit.
 * Form_Load writes to the controls, so they must exist before it runs. A click travels from
 * eventFilter through Label1_Click and LinkTarget to z_Internet::StartURL. The functions in
 * InfoTexts hold no state: they choose a text or address from their arguments alone.
 */
#include "dialogs/frmInfo.h"

#include "app/Version.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/ui/ProgramIcons.h"
#include "core/ui/z_Internet.h"
#include "core/ui/z_TranslateForm.h"
#include "core/z_Translate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char Module[] = "frmInfo";
constexpr int TwipsPerPixel = 15;
// Stands for both donation pictures in LinkTarget; being negative, it can't collide with the label
// indexes 2, 6 and 11.
constexpr int ImageLink = -1;

// Integer division at a fixed 15 twips per pixel, so a remainder is dropped: 1260 by 345 becomes
// 84 by 23. The callers use only the size of the result; the layouts decide the positions.
QRect fromTwips(QRect twips)
{
    return QRect(twips.x() / TwipsPerPixel, twips.y() / TwipsPerPixel, twips.width() / TwipsPerPixel,
                 twips.height() / TwipsPerPixel);
}

// The donation picture: a framed word on the highlight colour.
QPixmap donationPixmap(const QString& word, QSize size, const QPalette& palette)
{
    QPixmap pixmap(size);
    pixmap.fill(palette.color(QPalette::Highlight));
    QPainter painter(&pixmap);
    painter.setPen(palette.color(QPalette::HighlightedText));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the -1 the right and bottom edges would fall outside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, word);
    return pixmap;
}

}  // namespace

namespace InfoTexts {

QString VersionText(int major, int minor, int revision, bool beta)
{
    QString text = QString::number(major) + u'.' + QString::number(minor);
    // A revision of 0 disappears together with its point: 3, 2, 0 gives "3.2", while 3, 2, 5 with
    // beta set gives "3.2.5 [BETA]".
    if (revision > 0)
        text += u'.' + QString::number(revision);
    if (beta)
        text += QStringLiteral(" [BETA]");
    return text;
}

QString ForumWebAddress(int16_t languageId)
{
    return languageId == z_Translate::LangGerman ? QStringLiteral("https://forum.zorvex.org/de/")
                                                 : QStringLiteral("https://forum.zorvex.org/en/");
}

QString DonationWebAddress(int16_t languageId)
{
    return languageId == z_Translate::LangGerman ? QStringLiteral("https://www.zorvex.org/de/spenden.html")
                                                 : QStringLiteral("https://www.zorvex.org/en/donate.html");
}

// A language without a case of its own, German included, falls to the default, so the credit label
// always has a text.
QString TranslatorCredit(int16_t languageId)
{
    switch (languageId) {
    case z_Translate::LangItalian: return QStringLiteral("Giulia Ferraro");
    case z_Translate::LangDutch: return QStringLiteral("Pieter van Dalen");
    case z_Translate::LangSwedish: return QStringLiteral("Elin Berg");
    default: return QStringLiteral("Zorvex Team");
    }
}

QString TranslatorWebAddress()
{
    return QStringLiteral("https://www.zorvex.org/nl/");
}

// The result matches the suffix of Image2_0 and Image2_1, and Form_Load compares it with 1 to
// decide which of them is visible.
int DonationPicture(int16_t languageId)
{
    return languageId == z_Translate::LangGerman ? 1 : 0;
}

}  // namespace InfoTexts

frmInfo::frmInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(Module));
    setWindowTitle(QStringLiteral("Info"));
    // CustomizeWindowHint switches off the default title bar buttons, so just the title and the
    // close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcons::AppIcon());

    // The design's places and sizes are the least each control gets; the layout grows them to
    // their texts in the present font and language.
    Image1 = makeLabel(QString(), "Image1", QString(), QRect(150, 135, 720, 720));
    // The picture takes its size from the minimum that makeLabel has just set: 720 twips, which is
    // 48 pixels each way.
    Image1->setPixmap(ProgramIcons::AppIcon().pixmap(Image1->minimumSize()));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Label1_0 = makeLabel(QStringLiteral("Zorvex"), "Label1_0", QStringLiteral("-T-"), QRect(1050, 210, 810, 285));
    QFont nameFont = Label1_0->font();
    nameFont.setBold(true);
    nameFont.setPointSize(nameFont.pointSize() + 4);
    Label1_0->setFont(nameFont);
    Label1_1 = makeLabel(QString(), "Label1_1", QStringLiteral("-T-"), QRect(1050, 540, 1035, 210));
    Label1_8 = makeLabel(QStringLiteral("Homepage:"), "Label1_8", QStringLiteral("3594T-"), QRect(270, 2130, 945, 210));
    Label1_2 = makeLink(QString(), "Label1_2", QStringLiteral("-T3599"), QRect(1275, 2130, 1290, 210));
    Label1_2->setToolTip(QStringLiteral("Zorvex Homepage"));
    Label1_12 = makeLabel(QStringLiteral("Support:"), "Label1_12", QStringLiteral("3593T-"), QRect(480, 2430, 720, 210));
    Label1_11 = makeLink(QStringLiteral("Forum"), "Label1_11", QStringLiteral("3600T3601"), QRect(1275, 2430, 510, 210));
    Label1_11->setToolTip(QStringLiteral("Zorvex Support"));
    Label1_4 = makeLabel(QStringLiteral("Übersetzung:"), "Label1_4", QStringLiteral("3131T-"), QRect(105, 2730, 1095, 210));
    Label1_6 = makeLink(QString(), "Label1_6", QStringLiteral("-T-"), QRect(1275, 2730, 60, 210));
    for (QLabel* caption : {Label1_8, Label1_12, Label1_4})
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // One rectangle serves both pictures, so swapping them by language doesn't change the space
    // they need: 62 by 31 pixels.
    const QRect donation(4605, 75, 930, 465);
    Image2_0 = makeLink(QString(), "Image2_0", QString(), donation);
    Image2_0->setPixmap(donationPixmap(QStringLiteral("Donate"), Image2_0->minimumSize(), palette()));
    Image2_0->setToolTip(QStringLiteral("Make a donation and support the further development of Zorvex"));
    Image2_1 = makeLink(QString(), "Image2_1", QString(), donation);
    Image2_1->setPixmap(donationPixmap(QStringLiteral("Spenden"), Image2_1->minimumSize(), palette()));
    Image2_1->setToolTip(QStringLiteral("Unterstützen Sie mit einer Spende die weitere Entwicklung von Zorvex"));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setProperty(z_Translate::TagProperty, QStringLiteral("3957T-"));
    cmdOK->setMinimumSize(fromTwips(QRect(4230, 2580, 1260, 345)).size());
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* title = new QVBoxLayout;
    title->addWidget(Label1_0);
    title->addWidget(Label1_1);
    title->addStretch();
    auto* donationPlace = new QGridLayout;
    // Both pictures go into the same grid cell. That works because Form_Load hides one of them;
    // with both visible they would lie on top of each other.
    donationPlace->addWidget(Image2_0, 0, 0, Qt::AlignTop | Qt::AlignRight);
    donationPlace->addWidget(Image2_1, 0, 0, Qt::AlignTop | Qt::AlignRight);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(Image1, 0, Qt::AlignTop);
    // The stretch of 1 gives spare width to the title column, which keeps the donation picture at
    // the right edge.
    head->addLayout(title, 1);
    head->addLayout(donationPlace);

    auto* links = new QGridLayout;
    links->setHorizontalSpacing(6);
    links->addWidget(Label1_8, 0, 0);
    links->addWidget(Label1_2, 0, 1);
    links->addWidget(Label1_12, 1, 0);
    links->addWidget(Label1_11, 1, 1);
    links->addWidget(Label1_4, 2, 0);
    links->addWidget(Label1_6, 2, 1);
    links->setColumnStretch(1, 1);
    auto* foot = new QHBoxLayout;
    foot->addLayout(links, 1);
    foot->addWidget(cmdOK, 0, Qt::AlignBottom);

    // Constructing the layout with the dialog as parent makes it the one that layout() returns
    // below, and gives the dialog ownership of the nested layouts.
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(10, 9, 6, 6);
    form->addLayout(head);
    form->addStretch();
    form->addLayout(foot);
    setMinimumSize(fromTwips(QRect(0, 0, 5595, 3030)).size());

    Form_Load();
    // Holds the dialog at the layout's size hint, which counts the texts Form_Load has just set,
    // and keeps the user from resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The label is a child of the dialog, which deletes it. An empty tag leaves the property unset
// instead of storing an empty one, and the x and y of the rectangle have no effect.
QLabel* frmInfo::makeLabel(const QString& text, const char* name, const QString& tag, QRect twips)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    if (!tag.isEmpty())
        label->setProperty(z_Translate::TagProperty, tag);
    label->setMinimumSize(fromTwips(twips).size());
    return label;
}

// QLabel has no click signal, so a link is a label whose events pass through eventFilter first. A
// new link also needs a branch there and a case in LinkTarget, or a click on it does nothing. Only
// the text colour of the palette is replaced.
QLabel* frmInfo::makeLink(const QString& text, const char* name, const QString& tag, QRect twips)
{
    QLabel* label = makeLabel(text, name, tag, twips);
    QPalette look = label->palette();
    look.setColor(QPalette::WindowText, look.color(QPalette::Highlight));
    label->setPalette(look);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    return label;
}

void frmInfo::Form_Load()
{
    ZxTrap("Form_Load", Module, [&] {
        // Translation comes first, so the texts set below are the final ones and can't be
        // overwritten by it.
        z_Translate::TranslateForm(this, -1, -1);
        const ProcessState& process = Process();
        const bool german = InfoTexts::DonationPicture(process.LanguageId) == 1;
        Image2_0->setVisible(!german);
        Image2_1->setVisible(german);
        Label1_1->setText(QStringLiteral("Version ") +
                          InfoTexts::VersionText(ZorvexVersionMajor, ZorvexVersionMinor, ZorvexVersionRevision,
                                                 process.IsBetaBuild == 1));
        Label1_2->setText(process.ProductWebAddress);
        Label1_6->setText(InfoTexts::TranslatorCredit(process.LanguageId));
        // Appends to the version text set above, so it must stay after it: "Version 3.2" becomes
        // "Version 3.2 (Portable Edition)".
        Label1_1->setText(Label1_1->text() + QStringLiteral(" (Portable Edition)"));
    });
}

QString frmInfo::LinkTarget(int index, int16_t languageId, const QString& productWebAddress)
{
    switch (index) {
    case 2: return QStringLiteral("http://") + productWebAddress;
    case 6:
        return languageId == z_Translate::LangDutch ? InfoTexts::TranslatorWebAddress()
                                                    : QStringLiteral("http://") + productWebAddress;
    case 11: return InfoTexts::ForumWebAddress(languageId);
    case ImageLink: return InfoTexts::DonationWebAddress(languageId);
    default: return QString();
    }
}

void frmInfo::Label1_Click(int index)
{
    ZxTrap("Label1_Click", Module, [&] {
        // Language and product address are read at the time of the click, not taken from what
        // Form_Load displayed. An index without an address gives an empty string and opens
        // nothing.
        QString address = LinkTarget(index, Process().LanguageId, Process().ProductWebAddress);
        if (!address.isEmpty())
            z_Internet::StartURL(address);
    }, index);
}

bool frmInfo::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since only a mouse event may be treated as a
    // QMouseEvent. Other buttons and other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label1_2)
            Label1_Click(2);
        else if (watched == Label1_6)
            Label1_Click(6);
        else if (watched == Label1_11)
            Label1_Click(11);
        else if (watched == Image2_0 || watched == Image2_1)
            Label1_Click(ImageLink);
        else
            return QDialog::eventFilter(watched, event);
        // Reports the release as handled, so the label itself no longer receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Esc ends the dialog with the same accepted result as the OK button, where QDialog by itself
// would reject. Other keys go to QDialog, which lets Enter press the default button.
void frmInfo::keyPressEvent(QKeyEvent* event)
{
    ZxTrap("Form_KeyDown", Module, [&] {
        if (event->key() == Qt::Key_Escape)
            accept();
        else
            QDialog::keyPressEvent(event);
    });
}
