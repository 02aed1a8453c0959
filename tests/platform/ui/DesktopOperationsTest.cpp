/*
 * Checks what opening, showing and describing a file asks of the desktop. The z_Filesystem
 * functions reach it through the DesktopServices object set at the time, and the fixture puts a
 * FakeDesktop there that records URLs opened, D-Bus calls, questions to the user and programs
 * started. Switches on the fake make a step fail, so the tests can follow each fallback to the
 * next one. Its records keep growing within a test, which is why later counts include earlier
 * calls. The remaining tests use real widgets: the properties window and the folder chooser.
 */
#include "tests/platform/ui/FakeDesktop.h"

#include "core/DiskName.h"
#include "core/z_Translate.h"
#include "platform/ui/DesktopServices.h"
#include "platform/ui/FilePropertiesDialog.h"
#include "platform/ui/z_FilesystemDesktop.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SetDesktopServices hands back the object it replaces. TearDown has to put that one back, because
// m_desktop dies with the fixture and the global pointer would otherwise outlive it.
class DesktopOperations : public testing::Test {
protected:
    void SetUp() override { m_previous = SetDesktopServices(&m_desktop); }
    void TearDown() override { SetDesktopServices(m_previous); }

    FakeDesktop m_desktop;
    DesktopServices* m_previous = nullptr;
    // Blanks, both kinds of quotes, & and $( ) would be split, altered or run if the path ever
    // went through a shell.
    const QString m_awkward = u"/tmp/a folder/it's \"quoted\" & $(not run).txt"_qs;
};

}  // namespace

TEST_F(DesktopOperations, OpenFileUsesTheAssociation)
{
    z_Filesystem::xOpenFile(m_awkward, QString(), false);

    ASSERT_EQ(m_desktop.Opened.size(), 1);
    EXPECT_EQ(m_desktop.Opened[0].toLocalFile(), m_awkward);
    EXPECT_EQ(m_desktop.AskedTypes, QStringList{u"text/plain"_qs});
    // With a working association neither the portal nor the file manager is called.
    EXPECT_TRUE(m_desktop.Calls.empty());
}

TEST_F(DesktopOperations, NoAssociationOffersThePortalChooserThenTheOwnCommand)
{
    m_desktop.HasDefault = false;
    m_desktop.Command = u"my-editor --new-window"_qs;

    z_Filesystem::xOpenFile(m_awkward, QString(), false);

    EXPECT_TRUE(m_desktop.Opened.isEmpty());
    ASSERT_EQ(m_desktop.Calls.size(), 1u);
    EXPECT_EQ(m_desktop.Calls[0].Method, u"OpenURI");
    // Argument 2 of OpenURI is its map of options; "ask" has the portal let the user choose
    // instead of taking a default.
    EXPECT_EQ(m_desktop.Calls[0].Arguments.value(2).toMap().value(u"ask"_qs), QVariant(true));
    ASSERT_EQ(m_desktop.Started.size(), 1u);
    EXPECT_EQ(m_desktop.Started[0].first, u"my-editor");
    // The path arrives whole, as one argument, blanks and quotes and all.
    EXPECT_EQ(m_desktop.Started[0].second, (QStringList{u"--new-window"_qs, m_awkward}));
}

TEST_F(DesktopOperations, OpenWithFlagAndFailedOpenAlsoChoose)
{
    // An empty command stands for a cancelled question: the file was asked about, but nothing may
    // start. The flag also skips the association, so Opened stays empty.
    m_desktop.Command = QString();  // the user cancels
    z_Filesystem::xOpenFile(m_awkward, QString(), true);
    EXPECT_TRUE(m_desktop.Opened.isEmpty());
    EXPECT_EQ(m_desktop.AskedFiles, QStringList{m_awkward});
    EXPECT_TRUE(m_desktop.Started.empty());

    m_desktop.OpenUrlWorks = false;
    z_Filesystem::xOpenFile(m_awkward, QString(), false);
    // The failed attempt is recorded as well, so one URL shows in Opened, and the question that
    // follows it is the second of this test.
    EXPECT_EQ(m_desktop.Opened.size(), 1);
    EXPECT_EQ(m_desktop.AskedFiles.size(), 2);
}

TEST_F(DesktopOperations, ShowInFolderAsksTheFileManagerThenOpensTheParent)
{
    m_desktop.DBusFails = false;
    z_Filesystem::xShowInExplorer(m_awkward);
    ASSERT_EQ(m_desktop.Calls.size(), 1u);
    EXPECT_EQ(m_desktop.Calls[0].Service, u"org.freedesktop.FileManager1");
    EXPECT_EQ(m_desktop.Calls[0].Method, u"ShowItems");
    const QStringList uris = m_desktop.Calls[0].Arguments.value(0).toStringList();
    ASSERT_EQ(uris.size(), 1);
    EXPECT_EQ(QUrl(uris[0]).toLocalFile(), m_awkward);
    EXPECT_TRUE(m_desktop.Opened.isEmpty());

    // When the D-Bus call fails, the parent folder is opened instead, which shows the place but
    // cannot mark the file.
    m_desktop.DBusFails = true;
    z_Filesystem::xShowInExplorer(m_awkward);
    ASSERT_EQ(m_desktop.Opened.size(), 1);
    EXPECT_EQ(m_desktop.Opened[0].toLocalFile(), u"/tmp/a folder");
}

TEST_F(DesktopOperations, OpenFolderAndPropertiesFallback)
{
    z_Filesystem::xOpenFolder(u"/tmp/a folder"_qs);
    ASSERT_EQ(m_desktop.Opened.size(), 1);
    EXPECT_EQ(m_desktop.Opened[0], QUrl::fromLocalFile(u"/tmp/a folder"_qs));

    z_Filesystem::xShowFileAttributesWide(m_awkward, nullptr);
    ASSERT_EQ(m_desktop.Calls.size(), 1u);
    EXPECT_EQ(m_desktop.Calls[0].Method, u"ShowItemProperties");
    // The program's own properties window steps in after the file manager has been asked.
    EXPECT_EQ(m_desktop.PropertiesShown, QStringList{m_awkward});
}

// A name whose bytes are no UTF-8 reaches the desktop as those bytes: the URL carries them
// percent-encoded, and a command of the user's own gets the name itself (its start keeps the bytes).
TEST_F(DesktopOperations, NamesThatAreNoUtf8KeepTheirBytes)
{
    const QString file = DiskName::toText("/tmp/caf\xe9 dir/M\xfcller.txt");
    const QByteArray fileUrl = "file:///tmp/caf%E9%20dir/M%FCller.txt";
    const QByteArray folderUrl = "file:///tmp/caf%E9%20dir";
    // ShowItems and ShowItemProperties take a list of URIs as their first argument; this picks its
    // first element.
    const auto dbusUri = [&](size_t call) {
        return m_desktop.Calls.at(call).Arguments.value(0).toStringList().value(0).toLatin1();
    };

    z_Filesystem::xOpenFile(file, QString(), false);
    ASSERT_EQ(m_desktop.Opened.size(), 1);
    EXPECT_EQ(m_desktop.Opened[0].toEncoded(), fileUrl);
    EXPECT_EQ(m_desktop.AskedTypes, QStringList{u"text/plain"_qs});

    z_Filesystem::xOpenFile(file, QString(), true);
    ASSERT_EQ(m_desktop.Calls.size(), 1u);
    // In OpenURI the URI is argument 1, after the parent window.
    EXPECT_EQ(m_desktop.Calls[0].Arguments.value(1).toString().toLatin1(), fileUrl);
    m_desktop.Command = u"my-editor"_qs;
    z_Filesystem::xOpenFile(file, QString(), true);
    ASSERT_EQ(m_desktop.Started.size(), 1u);
    EXPECT_EQ(m_desktop.Started[0].second, QStringList{file});

    z_Filesystem::xShowInExplorer(file);
    // Calls so far: none for the plain open, one for each of the two opens with the flag, and this
    // one, so the new call has index 2.
    ASSERT_EQ(m_desktop.Calls.size(), 3u);
    EXPECT_EQ(dbusUri(2), fileUrl);
    // The first URL is from the plain open at the top; the second is the parent folder, whose own
    // name also holds a byte that is no UTF-8.
    ASSERT_EQ(m_desktop.Opened.size(), 2);
    EXPECT_EQ(m_desktop.Opened[1].toEncoded(), folderUrl);

    z_Filesystem::xShowFileAttributesWide(file, nullptr);
    ASSERT_EQ(m_desktop.Calls.size(), 4u);
    EXPECT_EQ(dbusUri(3), fileUrl);
    EXPECT_EQ(m_desktop.PropertiesShown, QStringList{file});
}

TEST(FileProperties, OwnWindowShowsTheItemsFacts)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"report.txt"_qs);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("12345");
    out.close();

    FilePropertiesDialog dialog(file);
    EXPECT_EQ(dialog.windowTitle(), u"report.txt");
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(folder.path()));
    // The mode depends on the umask of the test run: 022 leaves rw-r--r-- and 077 leaves
    // rw-------.
    EXPECT_TRUE(texts.contains(u"rw-r--r--"_qs) || texts.contains(u"rw-------"_qs)) << texts.join(u'|').toStdString();
}

TEST(FileProperties, LinkNamesItsTargetInTheInterfaceLanguage)
{
    QTemporaryDir folder;
    const QString link = folder.filePath(u"link"_qs);
    ASSERT_TRUE(QFile::link(u"/etc/hostname"_qs, link));
    // Builds a new window at each call, so that the second set of labels is made with the texts
    // loaded in between.
    auto labelTexts = [&] {
        const FilePropertiesDialog dialog(link);
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts.append(label->text());
        return texts;
    };
    EXPECT_TRUE(labelTexts().contains(u"Verknüpfung → /etc/hostname"_qs)) << labelTexts().join(u'|').toStdString();

    QFile texts(folder.filePath(u"ZorvexTL.txt"_qs));
    ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
    // A line holds a number, the German text and its translation. The %1 is filled with the link's
    // target after translating, so both versions need it.
    texts.write("4905,\"Typ:\",\"Type:\"\n4906,\"Verknüpfung → %1\",\"Link → %1\"\n");
    texts.close();
    z_Translate::LoadTextFromFile(texts.fileName());
    // The labels have to be gathered before Exit_Sprache, while the loaded texts still apply.
    const QStringList translated = labelTexts();
    z_Translate::Exit_Sprache();
    EXPECT_TRUE(translated.contains(u"Type:"_qs)) << translated.join(u'|').toStdString();
    EXPECT_TRUE(translated.contains(u"Link → /etc/hostname"_qs)) << translated.join(u'|').toStdString();
}

TEST(FolderBrowser, EmptyStartOpensInHomeAndCancelGivesNothing)
{
    QString shownFolder;
    QString shownTitle;
    // xBrowse blocks until its dialog closes, so the timer has to be set beforehand. It fires
    // inside the dialog's own event loop, notes folder and title, and cancels; without that the
    // test would wait for a user.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        shownFolder = dialog->directory().absolutePath();
        shownTitle = dialog->windowTitle();
        dialog->reject();
    });
    EXPECT_EQ(z_Filesystem::xBrowse(nullptr, u"Wählen Sie bitte einen Ordner aus:"_qs, QString()), u"");
    EXPECT_EQ(shownFolder, QDir::homePath());
    EXPECT_EQ(shownTitle, u"Wählen Sie bitte einen Ordner aus:");
}
