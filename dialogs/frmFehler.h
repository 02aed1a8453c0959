#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The error dialog: shows one error report and lets the user print, save or mail it, continue the
// program or end it. It stays above the other windows and is centred on the screen.
class frmFehler : public QDialog {
    Q_OBJECT
public:
    explicit frmFehler(QWidget* parent = nullptr);

    // Makes the dialog the error path's presenter: every report is shown in a fresh, modal dialog.
    static void RegisterAsErrorPresenter();

    // The address reports are mailed to (set at build time).
    static QString BugReportAddress();
    // UTF-8 percent-encoding of a mail body; every line break becomes one "%0A".
    static QString URLEncodeMailText(const QString& text);
    // "mailto:<address>?subject=Bugreport_<title>_<version>&body=<encoded *** note ***>".
    static QString MailLink(const QString& note);
    // Writes the report as a new "ERR<hex>.txt" in folder, the number counting on from firstNumber
    // past names that are taken, so no file is ever replaced; the new file's path, or no value with
    // errorText set.
    static std::optional<QString> SaveReportFile(const QString& folder, const QString& report, uint16_t firstNumber,
                                                 QString& errorText);

    void CopyReportToClipboard();

    QLabel* imgExclaim;
    QLabel* lblEinleitung;
    QPlainTextEdit* txtInfo;
    QPushButton* cmdDrucken;
    QPushButton* cmdSpeichern;
    QPushButton* cmdEmail;
    QPushButton* cmdWeiter;
    QPushButton* cmdBeenden;
    QPlainTextEdit* txtHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void cmdWeiter_Click();
    void cmdBeenden_Click();
    void cmdDrucken_Click();
    void cmdEmail_Click();
    void cmdSpeichern_Click();

    std::array<QString, 5> ButtonHelpTexts;
};
