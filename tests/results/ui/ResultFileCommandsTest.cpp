/*
 * Runs the file commands of the result list on a temporary folder with real files, while desktop,
 * main window and text prompt are replaced by objects that only record. A test picks a row through
 * the store's current row or highlight, calls a command and compares the records with what should
 * have been opened, asked or added. The fixture installs the desktop and main window globally in
 * SetUp and takes them out again in TearDown. Records pile up within a test, so a loop over cases
 * has to clear them itself.
 */
#include "tests/platform/ui/FakeDesktop.h"
#include "tests/results/ui/ResultGridFixture.h"
#include "tests/support/QStringPrinter.h"

#include "core/DiskName.h"
#include "core/MainWindowHooks.h"
#include "persistence/SavedResultList.h"
#include "platform/OsFile.h"
#include "results/ui/ResultFileCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <fcntl.h>

namespace {

// Gives the same answer to every question. While answer is unset it returns nullopt, which the
// commands take as a cancelled prompt; an empty string is a confirmed but empty text.
struct AnsweringPrompt : TextPrompt {
    std::optional<QString> AskText(const QString& prompt, const QString& defaultText) override
    {
        // Question and proposed text are kept as one string, for example "...hinzufügen?|a b.txt",
        // so a single comparison covers both.
        asked << prompt + u'|' + defaultText;
        return answer;
    }
    std::optional<QString> answer;
    QStringList asked;
};

// Only the two filter methods record; the other overrides return empty values just to satisfy the
// interface.
struct RecordingMainWindow : MainWindowHooks {
    std::vector<int32_t> criteriaValues() const override { return {}; }
    QStringList checkedSourceFolders() const override { return {}; }
    QString appTitleText() const override { return {}; }
    void FilterHinzufügen(QString& filterText) override { fileFilters << filterText; }
    void FilterHinzufügenOrdner(QString& filterText) override { folderFilters << filterText; }
    QStringList fileFilters;
    QStringList folderFilters;
};

class ResultFileCommandsTest : public ResultGridTest {
protected:
    void SetUp() override
    {
        ResultGridTest::SetUp();
        // The desktop in use before is kept, so that TearDown can put it back before the fake is
        // destroyed.
        m_previous = SetDesktopServices(&desktop);
        MainWindow::Register(&mainWindow);
        // Has to come before AddGroup, which hangs its groups under the root row created here.
        Open();
        dir = folder.filePath(u"daten"_qs);
        ASSERT_TRUE(QDir().mkpath(dir));
        // The space in "a b.txt" lets the tests see whether a path stays one argument. The zip is
        // empty because only its path matters.
        for (const char* name : {"a b.txt", "c.txt", "fotos.zip"}) {
            QFile file(dir + u'/' + QString::fromUtf8(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        plain = AddGroup(u"g"_qs, {u"a b.txt"_qs, u"c.txt"_qs}, 10, 0, dir);
        // The members m.txt and n.txt are not on disk; their path cell names fotos.zip, the one
        // file the desktop can be given.
        zip = AddGroup(u"z"_qs, {u"m.txt"_qs, u"n.txt"_qs}, 10, 1, dir);
    }
    void TearDown() override
    {
        MainWindow::Unregister(&mainWindow);
        SetDesktopServices(m_previous);
        ResultGridTest::TearDown();
    }
    // Walks index siblings on from the first child, so 0 is the first file; index has to stay
    // below the number of files in the group.
    RowId file(RowId group, int index) const
    {
        RowId row = store.firstChild(group);
        while (index-- > 0)
            row = store.nextSibling(row);
        return row;
    }
    // Clears the old highlight first, so exactly the given rows are highlighted. The order of the
    // list carries no meaning, as the store keeps one flag per row.
    void highlight(std::initializer_list<RowId> chosen)
    {
        store.setAllHighlighted(false);
        for (RowId row : chosen)
            store.setHighlighted(row, true);
    }

    FakeDesktop desktop;
    RecordingMainWindow mainWindow;
    AnsweringPrompt prompt;
    // Built from prompt, so it has to stay declared below it; rows and host come from the base
    // class and exist already.
    ResultFileCommands commands{nullptr, rows, host, prompt};
    QString dir;
    RowId plain = NoRow;
    RowId zip = NoRow;

private:
    DesktopServices* m_previous = nullptr;
};

// Which row the file commands act on, and on which file: an archive member's archive.
TEST_F(ResultFileCommandsTest, ChosenRowTable)
{
    struct Case {
        const char* name;
        std::function<void()> choose;
        QString desktopFile;  // "" when nothing is to happen
        // Text offered for the file filter. For an archive member it is the member's own name,
        // although desktopFile is the archive.
        QString fileProposal;
        QString folderProposal;
    };
    // The current row wins over the highlight. Without a current row the first highlighted row in
    // grid order counts: c.txt is given before a b.txt, yet a b.txt is chosen. A group as current
    // row stops everything, even with a file highlighted. For a member of fotos.zip the archive is
    // opened, m.txt is proposed as file and the archive's path as folder.
    const std::vector<Case> cases{
        {"none", [&] { store.setCurrentRow(NoRow); highlight({}); }, {}, {}, {}},
        {"current", [&] { store.setCurrentRow(file(plain, 0)); highlight({file(plain, 1)}); },
         dir + u"/a b.txt"_qs, u"a b.txt"_qs, dir},
        {"highlighted", [&] { store.setCurrentRow(NoRow); highlight({file(plain, 1), file(plain, 0)}); },
         dir + u"/a b.txt"_qs, u"a b.txt"_qs, dir},
        {"group", [&] { store.setCurrentRow(plain); highlight({file(plain, 1)}); }, {}, {}, {}},
        {"archive member", [&] { store.setCurrentRow(file(zip, 0)); highlight({}); },
         dir + u"/fotos.zip"_qs, u"m.txt"_qs, dir + u"/fotos.zip"_qs},
    };
    for (const Case& c : cases) {
        // The recorders are assigned over, not replaced, because the global desktop pointer and
        // the commands keep using these same objects.
        desktop = FakeDesktop();
        prompt = AnsweringPrompt();
        prompt.answer = u"answer"_qs;
        mainWindow = RecordingMainWindow();
        c.choose();
        commands.File_Open();
        commands.File_Show_Properties();
        commands.File_OpenFolderWithExplorer();
        commands.File_AddFilerFilter();
        commands.File_AddFolderFilter();
        if (c.desktopFile.isEmpty()) {
            EXPECT_TRUE(desktop.Opened.isEmpty()) << c.name;
            EXPECT_TRUE(desktop.Calls.empty()) << c.name;
            EXPECT_TRUE(prompt.asked.isEmpty()) << c.name;
            continue;
        }
        // File_Open runs first, so its address is entry 0. More entries are allowed here; the test
        // that sets DBusFails to false expects exactly one.
        ASSERT_GE(desktop.Opened.size(), 1) << c.name;
        EXPECT_EQ(desktop.Opened[0].toLocalFile(), c.desktopFile) << c.name;
        EXPECT_EQ(desktop.PropertiesShown, QStringList{c.desktopFile}) << c.name;
        ASSERT_EQ(desktop.Calls.size(), 2u) << c.name;
        // The properties call comes first, so showing the file in its folder is call 1.
        EXPECT_EQ(desktop.Calls[1].Method, u"ShowItems"_qs) << c.name;
        // The first argument is a list of addresses, hence the step through toStringList before
        // the path is compared.
        EXPECT_EQ(QUrl(desktop.Calls[1].Arguments.value(0).toStringList().value(0)).toLocalFile(), c.desktopFile);
        EXPECT_EQ(prompt.asked, (QStringList{u"Folgende Datei zum Dateifilter hinzufügen?|"_qs + c.fileProposal,
                                             u"Folgenden Pfad zum Ordnerfilter hinzufügen?|"_qs + c.folderProposal}))
            << c.name;
        // The answer goes into the filter, not the proposal that was shown with the question.
        EXPECT_EQ(mainWindow.fileFilters, QStringList{u"answer"_qs});
        EXPECT_EQ(mainWindow.folderFilters, QStringList{u"answer"_qs});
    }
}

TEST_F(ResultFileCommandsTest, CancelledOrEmptyFilterAddsNothingAndMissingFileIsNotShown)
{
    store.setCurrentRow(file(plain, 0));
    // One cancelled and one empty answer, each given to both filter commands, make the four
    // questions counted below.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        prompt.answer = answer;
        commands.File_AddFilerFilter();
        commands.File_AddFolderFilter();
    }
    EXPECT_EQ(prompt.asked.size(), 4);
    EXPECT_TRUE(mainWindow.fileFilters.isEmpty());
    EXPECT_TRUE(mainWindow.folderFilters.isEmpty());

    // The row stays in the grid while its file is gone from disk. The command then makes no
    // desktop call and stays silent.
    QFile::remove(dir + u"/a b.txt"_qs);
    commands.File_OpenFolderWithExplorer();
    EXPECT_TRUE(desktop.Calls.empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ResultFileCommandsTest, CompareNeedsExactlyTwoPlainFiles)
{
    const RowId third = file(AddGroup(u"h"_qs, {u"x.txt"_qs}, 1, 0, dir), 0);
    struct Case {
        const char* name;
        std::vector<RowId> highlighted;
        // Rows that cannot be compared lose their highlight before the files are counted: a group
        // or an archive member next to one file leaves 1, while three plain files all stay
        // highlighted.
        uint32_t stillHighlighted;
    };
    const std::vector<Case> cases{
        {"three files", {file(plain, 0), file(plain, 1), third}, 3},
        {"group and file", {plain, file(plain, 0)}, 1},
        {"file and member", {file(plain, 0), file(zip, 1)}, 1},
    };
    for (const Case& c : cases) {
        messages.clear();
        store.setAllHighlighted(false);
        for (RowId row : c.highlighted)
            store.setHighlighted(row, true);
        // Each case must fail before any program starts, and with the same message for too many
        // files as for too few.
        commands.Dateien_Vergleichen(u"meld %1 %2"_qs, u"doc,txt"_qs);
        EXPECT_EQ(messages, QStringList{u"Es sind mehr als zwei oder nicht genügend Dateien markiert."_qs}) << c.name;
        EXPECT_TRUE(desktop.Started.empty()) << c.name;
        EXPECT_EQ(store.highlightedCount(), c.stillHighlighted) << c.name;
    }
}

TEST_F(ResultFileCommandsTest, CompareStartsTheProgramWithWholeArguments)
{
    // Highlighted in reverse; the arguments below still follow grid order, with a b.txt as first
    // file.
    highlight({file(plain, 1), file(plain, 0)});
    // A command of blanks only starts nothing and gives no message, even with two valid files.
    commands.Dateien_Vergleichen(u"   "_qs, u"txt"_qs);
    EXPECT_TRUE(desktop.Started.empty());
    EXPECT_TRUE(messages.isEmpty());

    // Word is never reached: a .txt first file with "txt" in the Word list still uses the program.
    commands.Dateien_Vergleichen(u"meld --label %5 %1 %2"_qs, u"txt"_qs);
    ASSERT_EQ(desktop.Started.size(), 1u);
    EXPECT_EQ(desktop.Started[0].first, u"meld"_qs);
    // Five words in the command give the program and four arguments. %5 becomes the first file's
    // bare name, %1 and %2 the full paths, and the space in a b.txt splits none of them.
    EXPECT_EQ(desktop.Started[0].second,
              (QStringList{u"--label"_qs, u"a b.txt"_qs, dir + u"/a b.txt"_qs, dir + u"/c.txt"_qs}));
}

TEST_F(ResultFileCommandsTest, ContextMenuListsTheTypesApplications)
{
    // A private data folder with a single application makes the list of programs for text files
    // predictable on every machine.
    const QString data = folder.filePath(u"xdg-data"_qs);
    ASSERT_TRUE(QDir().mkpath(data + u"/applications"_qs));
    QFile app(data + u"/applications/viewer.desktop"_qs);
    ASSERT_TRUE(app.open(QIODevice::WriteOnly));
    app.write("[Desktop Entry]\nType=Application\nName=Betrachter\nExec=viewer --open %f\nMimeType=text/plain;\n");
    app.close();
    // The variables must be set before the menu is built, since the applications are looked up at
    // that point.
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    // The system folders hold only the MIME database, which the type lookup reads from them.
    const QString system = folder.filePath(u"xdg-system"_qs);
    ASSERT_TRUE(QDir().mkpath(system));
    ASSERT_TRUE(QFile::link(u"/usr/share/mime"_qs, system + u"/mime"_qs));
    qputenv("XDG_DATA_DIRS", system.toLocal8Bit());
    // This folder is not created here, so no personal or system default for text files can change
    // the list.
    qputenv("XDG_CONFIG_HOME", folder.filePath(u"none"_qs).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", folder.filePath(u"none"_qs).toLocal8Bit());

    const QString path = dir + u"/a b.txt"_qs;
    // Built without a parent, so the test owns the menu and has to delete it.
    std::unique_ptr<QMenu> menu(commands.BuildContextMenu(path, nullptr));
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts, (QStringList{u"Öffnen"_qs, u"Öffnen mit"_qs, u"Im Dateimanager anzeigen"_qs, u"Pfad kopieren"_qs,
                                  u"In den Papierkorb"_qs, u"Eigenschaften"_qs}));
    QMenu* openWith = menu->findChild<QMenu*>(u"mnuOpenWith"_qs);
    ASSERT_NE(openWith, nullptr);
    ASSERT_GE(openWith->actions().size(), 1);
    EXPECT_EQ(openWith->actions()[0]->text(), u"Betrachter"_qs);
    // The %f of the Exec line becomes the path, again as one argument despite its space.
    openWith->actions()[0]->trigger();
    ASSERT_EQ(desktop.Started.size(), 1u);
    EXPECT_EQ(desktop.Started[0].first, u"viewer"_qs);
    EXPECT_EQ(desktop.Started[0].second, (QStringList{u"--open"_qs, path}));

    // The environment belongs to the whole process; left set, later tests would look for
    // applications in this temporary folder.
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        qunsetenv(name);
}

// A file whose name is no UTF-8 is opened, shown and looked at by its own bytes, from the commands
// and from the context menu.
TEST_F(ResultFileCommandsTest, NamesThatAreNoUtf8ReachTheDesktopAsTheirBytes)
{
    // The bytes e9 and fc are not valid UTF-8 where they stand. Each escape ends only at a
    // character that is no hex digit, here the space and the l, which matters when the name is
    // changed.
    const QByteArray name = "caf\xe9 M\xfcller.txt";
    // With D-Bus working, properties and showing both arrive in Calls, so Opened holds just what
    // File_Open sent.
    desktop.DBusFails = false;
    const QString path = DiskName::toText((dir.toUtf8() + '/' + name).toStdString());
    // The file must really exist under these bytes, because a missing file would not be shown.
    ASSERT_TRUE(OsFile::Open(path, O_WRONLY | O_CREAT, 0600));
    // The expected address is written out by hand: space as %20, e9 as %E9, fc as %FC. Going
    // through UTF-8 would give two escapes for each letter instead.
    const QByteArray url = DiskName::toFileUrl(dir).toEncoded() + "/caf%E9%20M%FCller.txt";
    store.setCurrentRow(file(AddGroup(u"n"_qs, {DiskName::toText(name.toStdString())}, 1, 0, dir), 0));

    commands.File_Open();
    commands.File_Show_Properties();
    commands.File_OpenFolderWithExplorer();
    ASSERT_EQ(desktop.Opened.size(), 1);
    EXPECT_EQ(desktop.Opened[0].toEncoded(), url);
    ASSERT_EQ(desktop.Calls.size(), 2u);
    for (const DBusCall& call : desktop.Calls)
        EXPECT_EQ(call.Arguments.value(0).toStringList().value(0).toLatin1(), url) << call.Method.toStdString();

    std::unique_ptr<QMenu> menu(commands.BuildContextMenu(path, nullptr));
    // The first action is Öffnen, so this repeats File_Open by way of the menu.
    menu->actions().at(0)->trigger();
    ASSERT_EQ(desktop.Opened.size(), 2);
    EXPECT_EQ(desktop.Opened[1].toEncoded(), url);
}

TEST_F(ResultFileCommandsTest, MissingPathWritesADebugLineAndShowsNoMenu)
{
    commands.ShellContextMenu(nullptr, dir + u"/gone.txt"_qs);
    // The log lies in the test's own temporary folder, so a line from an earlier run cannot match.
    QFile log(folder.filePath(u"debug.log"_qs));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(dir + u"/gone.txt"_qs));
}

}  // namespace
