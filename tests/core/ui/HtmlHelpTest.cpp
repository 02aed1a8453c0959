/*
 * Checks the help display and the address opener by what they leave behind: the current help
 * window and its page, the message boxes shown, and the URLs passed to Qt's desktop services. The
 * help tests set Process().HelpFilePath to a folder first and then ask for a topic in it. The
 * fixture resets the shared process state and the loaded translation, and a presenter answers
 * message boxes so that a run needs no user.
 */
#include "core/ui/CoreUi.h"
#include "core/ui/HelpWindow.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/z_HtmlHelp.h"
#include "core/ui/z_Internet.h"
#include "core/z_Translate.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString RepoRoot = QStringLiteral(ZORVEX_SOURCE_ROOT);

// Runs the action and answers every message box it shows, handing back their prompts and styles.
QStringList AnswerMessageBoxes(const std::function<void()>& action)
{
    QStringList boxes;
    MsgBox::SetPresenter([&](const MsgBox::Request& request) {
        boxes << QString::number(request.Style) + u'|' + request.Prompt;
        return int32_t{MsgBox::Ok};
    });
    action();
    // The presenter refers to the local list, so it is taken out before the list goes away; a box
    // shown later would otherwise write into a dead object.
    MsgBox::SetPresenter({});
    return boxes;
}

class HtmlHelpTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallCoreUi();
        Process() = ProcessState{};
        Process().AppTitle = QStringLiteral("Zorvex");
        z_Translate::Exit_Sprache();
    }
    void TearDown() override
    {
        // A window left open by one test would break the missing-folder test, which expects no
        // current window after its failed call.
        if (HelpWindow* window = HelpWindow::Current())
            delete window;
        z_Translate::Exit_Sprache();
    }
};

TEST_F(HtmlHelpTest, OpensEveryTopicInBothHelpLanguages)
{
    const QStringList topics{"index.htm",       "sourcefolder.htm",  "options.htm",    "searchoptions.htm",
                             "filter_file.htm", "filter_folder.htm", "filepreview.htm", "search.htm",
                             "searchresult.htm", "deletefiles.htm",  "shortcuts.htm"};
    for (const char* folder : {z_HtmlHelp::GermanHelp, z_HtmlHelp::EnglishHelp}) {
        Process().HelpFilePath = RepoRoot + "/lang/" + folder;
        for (const QString& topic : topics) {
            SCOPED_TRACE((QString::fromUtf8(folder) + u'/' + topic).toStdString());
            const QStringList messages = AnswerMessageBoxes([&] { z_HtmlHelp::ZeigeHelpTopic(topic); });
            EXPECT_TRUE(messages.isEmpty());
            HelpWindow* window = HelpWindow::Current();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->Browser()->source().fileName(), topic);
            EXPECT_FALSE(window->Browser()->documentTitle().isEmpty());
            // The lower limit catches a page that loads but has next to no text.
            EXPECT_GT(window->Browser()->toPlainText().size(), 200);
        }
    }
    HelpWindow* window = HelpWindow::Current();
    z_HtmlHelp::ShowHelpTopic(QStringLiteral("index.htm"));
    EXPECT_EQ(HelpWindow::Current(), window) << "one help window for every topic";
}

TEST_F(HtmlHelpTest, MissingHelpFolderIsNamedInTheInterfaceLanguage)
{
    QTemporaryDir dir;
    Process().HelpFilePath = dir.filePath(QStringLiteral("help/en"));
    // SetUp left no translation loaded, so the English texts have to be loaded here for the prompt
    // to come out in English.
    z_Translate::LoadTextFromFile(RepoRoot + "/lang/eng.lng");

    const QStringList messages = AnswerMessageBoxes([] { z_HtmlHelp::ZeigeHelpTopic(QStringLiteral("index.htm")); });

    EXPECT_EQ(messages, QStringList{QString::number(MsgBox::Exclamation) + "|The help file '" + Process().HelpFilePath +
                                    "' could not be found!"});
    EXPECT_EQ(HelpWindow::Current(), nullptr);
    EXPECT_FALSE(z_HtmlHelp::IE3isMissing());
}

class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> Opened;

public slots:
    // setUrlHandler finds its target by name, so this has to stay a slot that takes a QUrl.
    void Open(const QUrl& url) { Opened << url; }
};

TEST(Internet, StartUrlOpensWebAddressesInTheBrowser)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
    struct Case {
        QString address;
        QString expected;
    };
    const Case cases[] = {
        {"www.example.org/zorvex", "http://www.example.org/zorvex"},
        {"http://example.org", "http://example.org"},
        {"HTTPS://example.org/spende", "HTTPS://example.org/spende"},
        {"Http://example.org", "Http://example.org"},
        {"ftp://example.org/file", "http://ftp://example.org/file"},
        {"httpexample.org", "http://httpexample.org"},
    };
    for (const Case& c : cases) {
        // StartURL writes the completed address back into its argument, so it gets a copy of the
        // constant table entry.
        QString address = c.address;
        recorder.Opened.clear();
        z_Internet::StartURL(address);
        EXPECT_EQ(address, c.expected);
        ASSERT_EQ(recorder.Opened.size(), 1) << c.address.toStdString();
        EXPECT_TRUE(recorder.Opened[0].scheme().startsWith(u"http")) << c.address.toStdString();
    }
    // The handlers point at the local recorder and have to be removed before it is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

}  // namespace

#include "HtmlHelpTest.moc"
