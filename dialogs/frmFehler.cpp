/*
 * Shows an error report in a modal window and offers the user five ways to deal with it.
 * RegisterAsErrorPresenter installs a callback that builds a dialog, puts the report into txtInfo
 * and blocks in exec until the dialog is left. From then on txtInfo is the one source of the text:
 * printing, saving and the clipboard copy read it from there. Continue, end and mail copy the
 * report to the clipboard first, while print and save leave the clipboard alone. Link building,
 * encoding and file writing are static and need no dialog.
 */
#include "dialogs/frmFehler.h"

#include "core/ErrorPresenter.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/ui/z_TranslateForm.h"
#include "core/z_Translate.h"
#include "dialogs/cCommonDialog.h"
#include "dialogs/z_FilesystemBrowse.h"

#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

constexpr char Module[] = "frmFehler";
// Measures are written in twips and divided as whole numbers, 15 twips to a pixel at 96 dpi: a
// button of 1290 x 360 twips becomes 86 x 24 pixels.
constexpr int TwipsPerPixel = 15;

QPushButton* makeButton(const QString& text, const char* name, const char* tag, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty(z_Translate::TagProperty, QString::fromLatin1(tag));
    button->setFixedSize(1290 / TwipsPerPixel, 360 / TwipsPerPixel);
    return button;
}

QPlainTextEdit* makeTextBox(const char* name, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setProperty(z_Translate::TagProperty, QStringLiteral("-T-"));
    box->setReadOnly(true);
    return box;
}

}  // namespace

// Form_Load comes last because it translates and fills controls that must exist by then.
frmFehler::frmFehler(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(Module));
    setFont(QFont(QStringLiteral("Tahoma")));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    resize(6885 / TwipsPerPixel, 7260 / TwipsPerPixel);

    imgExclaim = new QLabel(this);
    imgExclaim->setObjectName(QStringLiteral("imgExclaim"));
    imgExclaim->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(480 / TwipsPerPixel));
    imgExclaim->setAlignment(Qt::AlignTop);
    lblEinleitung = new QLabel(this);
    lblEinleitung->setObjectName(QStringLiteral("lblEinleitung"));
    lblEinleitung->setProperty(z_Translate::TagProperty, QStringLiteral("445T-"));
    lblEinleitung->setWordWrap(true);
    txtInfo = makeTextBox("txtInfo", this);
    txtHelp = makeTextBox("txtHelp", this);
    txtHelp->setFixedHeight(735 / TwipsPerPixel);

    cmdDrucken = makeButton(QStringLiteral("&Drucken"), "cmdDrucken", "442T-", this);
    cmdSpeichern = makeButton(QStringLiteral("&Speichern"), "cmdSpeichern", "2771T-", this);
    cmdEmail = makeButton(QStringLiteral("&Email"), "cmdEmail", "441T-", this);
    cmdWeiter = makeButton(QStringLiteral("&Weiter"), "cmdWeiter", "443T-", this);
    cmdBeenden = makeButton(QStringLiteral("&Beenden"), "cmdBeenden", "444T-", this);

    auto* intro = new QHBoxLayout;
    intro->addWidget(imgExclaim);
    intro->addWidget(lblEinleitung, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdDrucken, cmdSpeichern, cmdEmail, cmdWeiter, cmdBeenden}) {
        buttons->addWidget(button);
        // The filter routes the buttons' events through eventFilter, which needs the Enter event
        // to show the matching help text.
        button->installEventFilter(this);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 5, 7, 8);
    layout->addLayout(intro);
    layout->addWidget(txtInfo, 1);
    layout->addLayout(buttons);
    layout->addWidget(txtHelp);

    // The tab order differs from the row on screen: saving stands second in the row but is reached
    // only after the end button.
    setTabOrder(cmdDrucken, cmdEmail);
    setTabOrder(cmdEmail, cmdWeiter);
    setTabOrder(cmdWeiter, cmdBeenden);
    setTabOrder(cmdBeenden, cmdSpeichern);
    setTabOrder(cmdSpeichern, txtInfo);
    setTabOrder(txtInfo, txtHelp);

    connect(cmdWeiter, &QPushButton::clicked, this, &frmFehler::cmdWeiter_Click);
    connect(cmdBeenden, &QPushButton::clicked, this, &frmFehler::cmdBeenden_Click);
    connect(cmdDrucken, &QPushButton::clicked, this, &frmFehler::cmdDrucken_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmFehler::cmdEmail_Click);
    connect(cmdSpeichern, &QPushButton::clicked, this, &frmFehler::cmdSpeichern_Click);

    Form_Load();
}

// The dialog lives on the stack of the callback and has no parent. The text has to be set before
// exec, which returns only once the dialog is closed.
void frmFehler::RegisterAsErrorPresenter()
{
    SetErrorPresenter([](const QString& reportText) {
        frmFehler dialog;
        dialog.txtInfo->setPlainText(reportText);
        dialog.exec();
    });
}

// The steps are independent: each one that fails leaves the others to run, as the dialog must
// come up whatever went wrong before it.
void frmFehler::Form_Load()
{
    z_Translate::TranslateForm(this, -1, -1);
    setWindowTitle(z_Translate::TL(446, QStringLiteral("Error Report")));
    if (const QScreen* where = screen()) {
        const QRect area = where->availableGeometry();
        // The area's own left and top are added because a screen need not start at 0,0. In an area
        // 1920 pixels wide, a dialog of 459 gets the offset (1920 - 459) / 2 = 730.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    // Set after TranslateForm, so this text, with the mail address passed for %1, is the one that
    // stays in the label.
    lblEinleitung->setText(z_Translate::TL(
        447,
        QStringLiteral("Ein unerwarteter Fehler ist aufgetreten und wurde von der Anwendung abgefangen. Senden Sie "
                       "uns bitte den Fehlerreport an die Emailadresse '%1', damit der Fehler analysiert und behoben "
                       "werden kann."),
        BugReportAddress()));
    // The order is print, mail, continue, end, save. eventFilter looks the texts up by index, so
    // its button array must keep the same order.
    ButtonHelpTexts = {
        z_Translate::TL(448, QStringLiteral("Hiermit können Sie den Fehlerreport ausdrucken.")),
        z_Translate::TL(449, QStringLiteral("Hiermit wird Ihr Emailprogramm aufgerufen und eine neue Email geöffnet.")),
        z_Translate::TL(450, QStringLiteral("Das Fortsetzen der Anwendung kann unter Umständen zu unvorhersehbaren "
                                            "Problemen und weiteren Fehlermeldungen führen.")),
        z_Translate::TL(451, QStringLiteral("Hiermit wird die Anwendung beendet. Es können unter Umständen weitere "
                                            "Fehlermeldungen auftreten.")),
        z_Translate::TL(3007, QStringLiteral("Hiermit wird der Fehlerreport in eine Datei gespeichert.")),
    };
}

QString frmFehler::BugReportAddress()
{
    return QStringLiteral(ZORVEX_BUG_REPORT_ADDRESS);
}

QString frmFehler::URLEncodeMailText(const QString& text)
{
    QString lines = text;
    // The pair is replaced before the single \r. The other way round, "\r\n" would turn into two
    // line feeds and so into two "%0A".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return QString::fromLatin1(QUrl::toPercentEncoding(lines));
}

// Only the note goes into the mail body. The report itself travels by clipboard, which is why
// cmdEmail_Click copies it before opening this link.
QString frmFehler::MailLink(const QString& note)
{
    return QStringLiteral("mailto:") + BugReportAddress() + QStringLiteral("?subject=Bugreport_") +
           Process().AppTitle + u'_' + Process().VersionText + QStringLiteral("&body=") +
           URLEncodeMailText(QStringLiteral("*** ") + note + QStringLiteral(" ***\r\n\r\n"));
}

// Tries up to 65536 names, starting at firstNumber and wrapping after FFFF: 0xFFFE gives ERRFFFE,
// ERRFFFF, ERR0, ERR1 and so on. The hex number is not padded. The file is UTF-8 with one line
// break added after the report.
std::optional<QString> frmFehler::SaveReportFile(const QString& folder, const QString& report, uint16_t firstNumber,
                                                 QString& errorText)
{
    const QDir target(folder);
    const QByteArray content = (report + QStringLiteral("\r\n")).toUtf8();
    // The counter is wider than 16 bits on purpose: a uint16_t could never exceed 0xFFFF, and the
    // loop would not end when the names are all taken.
    for (uint32_t step = 0; step <= 0xFFFF; ++step) {
        const QString path =
            target.filePath(QStringLiteral("ERR") + QString::number((firstNumber + step) & 0xFFFF, 16).toUpper() +
                            QStringLiteral(".txt"));
        QFile file(path);
        // NewOnly: an existing report is never replaced.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A failed open has two meanings. If the file exists, the name is taken and the next
            // one is tried; otherwise, as with a folder that does not exist, other numbers would
            // not help and the search stops.
            if (file.exists())
                continue;
            errorText = file.errorString() + QStringLiteral(" (") + path + u')';
            return std::nullopt;
        }
        // write may only fill the buffer, so a full disk can show up as late as flush. Both are
        // checked before the path is reported as saved.
        if (file.write(content) != content.size() || !file.flush()) {
            // The message is taken before close and remove, since these can reset the file's error
            // state. Removing the file keeps a partly written report from staying behind.
            errorText = file.errorString() + QStringLiteral(" (") + path + u')';
            file.close();
            file.remove();
            return std::nullopt;
        }
        return path;
    }
    errorText = QStringLiteral("No free file name (") + target.filePath(QStringLiteral("ERR*.txt")) + u')';
    return std::nullopt;
}

void frmFehler::CopyReportToClipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(txtInfo->toPlainText());
    }
}

// accept ends the exec call in the presenter callback, and the program goes on from there.
void frmFehler::cmdWeiter_Click()
{
    CopyReportToClipboard();
    accept();
}

// The copy has to come first, because _Exit does not return; it also skips static destructors and
// atexit handlers.
void frmFehler::cmdBeenden_Click()
{
    CopyReportToClipboard();
    // At once: no window's closing handler runs and nothing is saved; the report is in error.log.
    std::_Exit(EXIT_FAILURE);
}

// Nothing is printed when VBPrintDlg returns false. The range, page and copy variables are there
// for the call's parameters and are not read afterwards; the output goes by the printer object
// alone.
void frmFehler::cmdDrucken_Click()
{
    QPrinter printer;
    cCommonDialog dialog;
    int32_t range = 0, from = 0, to = 0;
    int16_t copies = 1;
    bool toFile = false, collate = false;
    if (!dialog.VBPrintDlg(printer, range, false, from, to, false, copies, false, true, toFile, collate, false, this))
        return;
    QTextDocument document;
    document.setPlainText(txtInfo->toPlainText());
    document.print(&printer);
}

void frmFehler::cmdEmail_Click()
{
    const QString note = z_Translate::TL(
        3005, QStringLiteral("Bitte die Fehlerinformationen aus der Zwischenablage mit der Tastenkombination STRG+V "
                             "oder per Kontextmenü der rechten Maustaste in die neue Email einfügen."));
    CopyReportToClipboard();
    // The link is already percent-encoded, so it is parsed with fromEncoded, which keeps "%0A" as
    // an escape instead of treating the percent sign as plain text.
    QDesktopServices::openUrl(QUrl::fromEncoded(MailLink(note).toUtf8()));
    MsgBox::Show(note, MsgBox::Information, z_Translate::TL(3006, QStringLiteral("WICHTIGER HINWEIS")));
}

void frmFehler::cmdSpeichern_Click()
{
    const std::optional<QString> folder = z_Filesystem::xBrowseForFolder(Process().ResultFolder, QString(), this);
    if (!folder)
        return;
    QString errorText;
    // The low 16 bits of the millisecond clock repeat about every 65.5 seconds. They only spread
    // the starting point; SaveReportFile is what makes the name unique.
    const auto firstNumber = static_cast<uint16_t>(QDateTime::currentMSecsSinceEpoch() & 0xFFFF);
    if (const std::optional<QString> path = SaveReportFile(*folder, txtInfo->toPlainText(), firstNumber, errorText))
        MsgBox::Show(*path, MsgBox::Information, Process().AppTitle);
    else
        MsgBox::Show(errorText, MsgBox::Critical, Process().AppTitle);
}

// Reacts to the pointer entering a button and not to its leaving, so the last help text stays
// visible. The event is always handed on to the base class, so the button still gets it.
bool frmFehler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        const std::array<const QObject*, 5> order = {cmdDrucken, cmdEmail, cmdWeiter, cmdBeenden, cmdSpeichern};
        for (size_t i = 0; i < order.size(); ++i)
            if (watched == order[i])
                txtHelp->setPlainText(ButtonHelpTexts[i]);
    }
    return QDialog::eventFilter(watched, event);
}
