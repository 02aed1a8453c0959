#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;

// The texts and addresses of the about box, per interface language.
namespace InfoTexts {

// "a.b", ".rev" only above 0, " [BETA]" for a beta build.
QString VersionText(int major, int minor, int revision, bool beta);
QString ForumWebAddress(int16_t languageId);
QString DonationWebAddress(int16_t languageId);
QString TranslatorCredit(int16_t languageId);
QString TranslatorWebAddress();
// The donation picture that shows: 1 the German one, 0 the other.
int DonationPicture(int16_t languageId);

}  // namespace InfoTexts

// The about box: name, picture, version, translator credit and the links to the home page, the
// forum and donations. OK or Esc closes it.
class frmInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* parent = nullptr);

    // The address a click on Label1(index) or Image2 (index -1) opens; "" for labels that open nothing.
    static QString LinkTarget(int index, int16_t languageId, const QString& productWebAddress);

    QLabel* Image1;
    QLabel* Label1_0;
    QLabel* Label1_1;
    QLabel* Label1_2;
    QLabel* Label1_4;
    QLabel* Label1_6;
    QLabel* Label1_8;
    QLabel* Label1_11;
    QLabel* Label1_12;
    QLabel* Image2_0;
    QLabel* Image2_1;
    QPushButton* cmdOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Label1_Click(int index);
    QLabel* makeLabel(const QString& text, const char* name, const QString& tag, QRect twips);
    QLabel* makeLink(const QString& text, const char* name, const QString& tag, QRect twips);
};
