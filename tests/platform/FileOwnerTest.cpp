/*
 * Checks the owner names shown for files and the table of the user's special folders. GetFileOwner
 * takes either a path, which it has to look up, or a listed FindData record that already holds the
 * owner's id. The folder tests point HOME and XDG_CONFIG_HOME at a temporary folder, write a
 * user-dirs.dirs there and make some of the folders it names. That has to happen before
 * GetAllSpecialFolders is called, which reads them through the environment.
 */
#include "platform/FileOwner.h"
#include "platform/UserFolders.h"
#include "platform/z_FilesystemShell.h"
#include "platform/z_System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileOwner, OwnFileGivesTheCurrentUserAndMissingGivesNothing)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"owned.txt"_qs);
    QFile(file).open(QIODevice::WriteOnly);

    EXPECT_EQ(modMain::GetFileOwner(file), z_System::GetCurrentUserName());
    EXPECT_EQ(modMain::GetFileOwner(folder.path()), z_System::GetCurrentUserName());
    EXPECT_EQ(modMain::GetFileOwner(folder.filePath(u"missing"_qs)), u"");
    EXPECT_EQ(modMain::GetFileOwner(QString()), u"");
}

TEST(FileOwner, ListedEntryNeedsNoFurtherLookUp)
{
    FindData entry;
    entry.Name = u"x"_qs;
    entry.Attributes = AttrArchive;
    // The record comes with no path to a real file, so "root" can only be found from the id 0.
    entry.Uid = 0;
    EXPECT_EQ(modMain::GetFileOwner(entry), u"root");
    entry.Attributes = 0;  // the entry could not be read
    EXPECT_EQ(modMain::GetFileOwner(entry), u"");
}

namespace {

// The environment belongs to the whole process, so SetUp saves both variables and TearDown writes
// the saved values back before the next test runs.
class SpecialFolderFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_qs)));
        QDir().mkpath(m_home.filePath(u"config"_qs));
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        qputenv("HOME", m_oldHome);
    }
    void WriteUserDirs(const QByteArray& text)
    {
        QFile file(m_home.filePath(u"config/user-dirs.dirs"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString MakeFolder(const QString& name)
    {
        QDir().mkpath(m_home.filePath(name));
        return m_home.filePath(name);
    }

    QTemporaryDir m_home;
    QByteArray m_oldConfig;
    QByteArray m_oldHome;
};

QStringList Keys(const SpecialFolderList& list)
{
    QStringList keys;
    for (const SpecialFolderEntry& entry : list)
        keys.append(entry.Key);
    return keys;
}

}  // namespace

TEST_F(SpecialFolderFixture, TableOrderWithItsKeysLabelsAndPaths)
{
    const QString documents = MakeFolder(u"Dokumente"_qs);
    const QString music = MakeFolder(u"Musik"_qs);
    const QString videos = MakeFolder(u"Videos"_qs);
    const QString pictures = MakeFolder(u"Bilder"_qs);
    WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                  "XDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");

    // The call appends to what the list holds and counts on from the number passed in: 1 entry
    // before and 5 new ones make 6. Four folders give five entries because documents is listed
    // twice, under key 5 as "Eigene Dateien" and under key 12 as "Dokumente".
    SpecialFolderList list{{u"existing"_qs, u"kept"_qs, u"/"_qs}};
    int32_t count = 1;
    modMain::GetAllSpecialFolders(list, count);

    EXPECT_EQ(Keys(list), (QStringList{u"existing"_qs, u"5"_qs, u"12"_qs, u"13"_qs, u"14"_qs, u"39"_qs}));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(list[1].Label, u"Eigene Dateien");
    EXPECT_EQ(list[1].Path, documents);
    EXPECT_EQ(list[2].Label, u"Dokumente");
    EXPECT_EQ(list[3].Path, music);
    EXPECT_EQ(list[4].Path, videos);
    EXPECT_EQ(list[5].Label, u"Eigene Bilder");
    EXPECT_EQ(list[5].Path, pictures);
}

TEST_F(SpecialFolderFixture, DisabledAndMissingFoldersAreLeftOut)
{
    MakeFolder(u"Musik"_qs);
    // Documents switched off (the home folder), videos and pictures not there.
    WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                  "XDG_VIDEOS_DIR=\"$HOME/NoVideos\"\nXDG_PICTURES_DIR=\"$HOME/NoPictures\"\n");

    SpecialFolderList list;
    int32_t count = 0;
    modMain::GetAllSpecialFolders(list, count);

    // Documents pointing at the home folder itself drops both of its keys, 5 and 12; videos and
    // pictures fall out because their folders do not exist.
    EXPECT_EQ(Keys(list), QStringList{u"13"_qs});
    EXPECT_EQ(count, 1);
    // The common music folder has no counterpart here and stays empty, although the user's own
    // music folder was found above.
    EXPECT_EQ(z_Filesystem::xGetSystemFolderPathSH(z_Filesystem::CSIDL_COMMON_MUSIC), u"");
    EXPECT_FALSE(z_Filesystem::xGetSystemFolderPathSH(z_Filesystem::CSIDL_COMMON_APPDATA).isEmpty());
}
