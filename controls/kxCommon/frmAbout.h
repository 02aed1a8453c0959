#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

// The name and version a control library shows in its about box.
struct LibraryInfo {
    QString Title;
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

// The about box of a control library: its title, its version and a button that opens the
// libraries' web address. Its texts are not translated.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    static QString LibraryWebAddress();
    // "Version major.minor.revision", the revision always shown.
    static QString VersionLine(int major, int minor, int revision);

    explicit frmAbout(const LibraryInfo& library, UrlOpener opener = OpenWithDesktop,
                      QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QPushButton* cmdWeb;
    QPushButton* cmdOK;

private:
    static void OpenWithDesktop(const QUrl& url);
    void cmdWeb_Click();

    UrlOpener m_opener;
};
