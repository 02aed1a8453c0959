/*
 * Exercises reading, writing and deleting of INI entries on real files in the fixture's temporary
 * folder. Most tests lay down exact bytes with Write(), change them through z_INI or
 * IniFile::Update, then compare the whole text, so an unwanted change to a neighbouring line shows
 * up too. The modMain settings calls are checked by round trip. Failures are expected to stay
 * silent in the z_INI calls and to come back as a WriteResult from IniFile::Update.
 */
#include "CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "core/IniFile.h"
#include "core/modMain.h"
#include "core/z_INI.h"

#include <QDir>
#include <QLockFile>
#include <unistd.h>

namespace {

class Ini : public CoreFixture {
protected:
    // The name is the same on each call and the file is truncated, so a second Write() in a test
    // replaces the first. It takes bytes, not text, so that tests can lay down content that is not
    // valid UTF-8. The QFile closes on return, which flushes the content before anyone reads the
    // path.
    QString Write(const QByteArray& content)
    {
        const QString path = folder.filePath(QStringLiteral("fixture.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
};

// [Allgemein] and [allgemein] count as the same section because case is ignored, so the Lang=7 at
// the end is a duplicate that lookups must not reach. Halb has an opening quote without its
// partner, and Leer is present but empty.
const QByteArray Fixture = "; Einstellungen\r\n"
                           "[Allgemein]\r\n"
                           "Lang = 9 \r\n"
                           "Leer=\r\n"
                           "Zitat=\"  a, b  \"\r\n"
                           "Einfach='x'\r\n"
                           "Halb=\"x\r\n"
                           "\r\n"
                           "[Filter]\r\n"
                           "; Liste\r\n"
                           "F0=*.jpg,*.png\r\n"
                           "[allgemein]\r\n"
                           "Lang=7\r\n";

}  // namespace

TEST_F(Ini, ReadsByTheProfileRules)
{
    const QString path = Write(Fixture);
    // Names are trimmed and compared without case, and the first matching section wins, hence 9
    // and not 7 for Lang. A matching pair of quotes is stripped, but the lone quote of Halb stays.
    // An empty value is returned as empty, not as the default. Filter/Lang gives the default
    // because the search ends at the next section header.
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    } const cases[] = {
        {"Allgemein", "Lang", "9"},     {"ALLGEMEIN", "lang", "9"},          {" Allgemein ", " Lang ", "9"},
        {"Allgemein", "Leer", ""},      {"Allgemein", "Zitat", "  a, b  "},  {"Allgemein", "Einfach", "x"},
        {"Allgemein", "Halb", "\"x"},   {"Filter", "F0", "*.jpg,*.png"},     {"Filter", "Lang", "default"},
        {"Fehlt", "Lang", "default"},   {"Allgemein", "Fehlt", "default"},   {"Allgemein", "", "default"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(z_INI::ProfileGetItem(c.section, c.key, "default", path), c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(z_INI::ProfileGetItemW(c.section, c.key, "default", path), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(z_INI::ProfileGetItem("Allgemein", "Lang", "default", folder.filePath("none.ini")), "default");
    EXPECT_EQ(modMain::GetSettings("Allgemein", "Lang", "7"), "7") << "config.ini missing";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Ini, WritesKeepEverythingElseInPlace)
{
    const QString path = Write(Fixture);
    // An existing key is replaced where it stands and keeps the file's spelling: "Lang = 9 "
    // becomes "Lang=16", not "LANG=16".
    z_INI::ProfileSetItem("allgemein", "LANG", "16", path);
    // A new key goes below the last entry of its section and above the blank line that separates
    // it from the next. Its outer blanks would be trimmed on reading, so the value is written in
    // quotes.
    z_INI::ProfileSetItem("Allgemein", "Neu", " 1 ", path);
    z_INI::ProfileSetItem("Filter", "F1", "*.gif", path);
    // A section that does not exist yet is appended at the end of the file with its key.
    z_INI::ProfileSetItem("Fenster", "MainL", "120", path);
    z_INI::ProfileDeleteKey("Allgemein", "einfach", path);
    EXPECT_EQ(Read("fixture.ini"), "; Einstellungen\r\n"
                                   "[Allgemein]\r\n"
                                   "Lang=16\r\n"
                                   "Leer=\r\n"
                                   "Zitat=\"  a, b  \"\r\n"
                                   "Halb=\"x\r\n"
                                   "Neu=\" 1 \"\r\n"
                                   "\r\n"
                                   "[Filter]\r\n"
                                   "; Liste\r\n"
                                   "F0=*.jpg,*.png\r\n"
                                   "F1=*.gif\r\n"
                                   "[allgemein]\r\n"
                                   "Lang=7\r\n"
                                   "[Fenster]\r\n"
                                   "MainL=120\r\n");

    // Deleting takes the header, the comment and the keys up to the next header. The blank line
    // above [Filter] belongs to the section before it and stays.
    z_INI::ProfileDeleteSection("FILTER", path);
    const QString afterDelete = Read("fixture.ini");
    EXPECT_FALSE(afterDelete.contains("F0=")) << afterDelete.toStdString();
    EXPECT_TRUE(afterDelete.startsWith("; Einstellungen\r\n[Allgemein]\r\nLang=16\r\n"));
    EXPECT_TRUE(afterDelete.endsWith("Neu=\" 1 \"\r\n\r\n[allgemein]\r\nLang=7\r\n[Fenster]\r\nMainL=120\r\n"));
}

TEST_F(Ini, ValuesRoundTripWhole)
{
    const QString longValue = QString(5000, u'x') + QStringLiteral("|ende");
    // The trailing backslash must not swallow anything, "=x=y" must be split at the first equals
    // sign of the line alone, and the empty string must not turn into the default. The end mark of
    // the long value reveals a cut.
    const QString values[] = {
        "a,b,c", R"(C:\Daten\Bilder\)", "Ärger mit Größe – 日本語", longValue, "", "=x=y",
    };
    for (const QString& value : values) {
        modMain::StoreSettings("Werte", "V", value);
        EXPECT_EQ(modMain::GetSettings("Werte", "V", "default"), value) << value.left(40).toStdString();
    }
    modMain::StoreSettings("Werte", "V", longValue);
    modMain::StoreSettings("Werte", "W", "1");
    EXPECT_EQ(modMain::GetSettings("Werte", "V", ""), longValue) << "a later write keeps the long value";
}

TEST_F(Ini, FailedWritesAreSilent)
{
    // The parent folder does not exist, and a write must neither create it nor throw.
    const QString missingFolder = folder.filePath("fehlt/config.ini");
    EXPECT_NO_THROW(z_INI::ProfileSetItem("A", "k", "v", missingFolder));
    EXPECT_FALSE(QFile::exists(missingFolder));

    const QString path = folder.filePath("absent.ini");
    z_INI::ProfileDeleteSection("A", path);
    z_INI::ProfileDeleteKey("A", "k", path);
    EXPECT_FALSE(QFile::exists(path)) << "removing from a missing file creates none";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Ini, NeverRewritesAFileItCannotRead)
{
    // Permission bits do not stop root, so the unreadable file below would be readable after all.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads and writes every file";
    const QString locked = Write("[A]\r\nk=alt\r\n");
    // The file can still be written but not read. If the failed read were taken for an empty file,
    // the write would succeed and leave nothing but the new key, losing the old content.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    z_INI::ProfileSetItem("A", "k", "neu", locked);
    // Read permission has to come back before Read() can look at the result.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Read("fixture.ini"), "[A]\r\nk=alt\r\n") << "an unreadable file is never rewritten";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Ini, KeepsTheLineEndsOfTheFile)
{
    // The added line ends in a bare \n like the lines already there, not in \r\n.
    const QString path = Write("[A]\nk=1\n");
    z_INI::ProfileSetItem("A", "j", "2", path);
    EXPECT_EQ(Read("fixture.ini"), "[A]\nk=1\nj=2\n");
    // The byte order mark must not count as part of the first line; otherwise [A] would not be
    // recognised and the lookup would give the empty default.
    const QString bom = Write("\xEF\xBB\xBF[A]\r\nk=1\r\n");
    EXPECT_EQ(z_INI::ProfileGetItemW("A", "k", "", bom), "1");
}

TEST_F(Ini, EveryValueRoundTripsAndNoneOpensAKey)
{
    const QString path = Write("[Ordnerlist]\r\nV0=/home\r\n");
    // Each of these would change or break the file if written as it is: line breaks that open a
    // section, outer blanks or quotes that reading strips, and text that looks like the escaped
    // form already. The lone surrogates 0xDCFF and 0xD800 have no valid UTF-8 encoding, so they
    // too need escaping to survive.
    const QString values[] = {
        "/tmp/a\n[Allgemein]\nLang=25", "/daten/alt ", " führend", "\t", "\"in Anführung\"", "'einfach'",
        "\"halb", "x\r\ny", "\\\"sieht escaped aus\"", "\\\"", "C:\\Daten\\", "a\\nb", "\x01\x7f", "=",
        QStringLiteral("/daten/") + QChar(0xDCFF) + QStringLiteral("x") + QChar(0xD800), "\\u",
    };
    // Counting starts at 1 because V0 is already in the file; the value at index 10, C:\Daten\,
    // therefore becomes V11.
    int n = 1;
    for (const QString& value : values) {
        const QString key = QStringLiteral("V%1").arg(n++);
        z_INI::ProfileSetItem("Ordnerlist", key, value, path);
        EXPECT_EQ(z_INI::ProfileGetItem("Ordnerlist", key, "default", path), value) << value.toStdString();
    }
    const QString text = Read("fixture.ini");
    // The first value contains "[Allgemein]" and "Lang=25" on lines of their own; getting the
    // default shows that they stayed inside the value.
    EXPECT_EQ(z_INI::ProfileGetItem("Allgemein", "Lang", "default", path), "default");
    // The header and V0 make 2 lines, and each value may add exactly one: 16 values give 18 lines.
    EXPECT_EQ(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 2 + std::size(values));
    EXPECT_TRUE(text.contains("V2=\"/daten/alt \"\r\n")) << "outer blanks are quoted, as hand-written files do";
    EXPECT_TRUE(text.contains("V11=C:\\Daten\\\r\n")) << "backslashes stay plain outside the escaped form";
}

TEST_F(Ini, NamesMatchWithoutCaseInEveryScript)
{
    // Case folding has to cover umlauts and Greek letters, not just ASCII: "GRÖSSE" finds "Grösse"
    // and "σίσυφος" finds "Σίσυφος".
    const QString path = Write("[FilterGrösse]\r\nGrösse=5\r\n[Ärger]\r\nΣίσυφος=1\r\n");
    EXPECT_EQ(z_INI::ProfileGetItem("FILTERGRÖSSE", "GRÖSSE", "", path), "5");
    EXPECT_EQ(z_INI::ProfileGetItem("ärger", "σίσυφος", "", path), "1");
    z_INI::ProfileSetItem("filtergrösse", "grÖsse", "6", path);
    EXPECT_EQ(Read("fixture.ini"), "[FilterGrösse]\r\nGrösse=6\r\n[Ärger]\r\nΣίσυφος=1\r\n");
}

TEST_F(Ini, ReadsWindows1252AndWritesUtf8)
{
    // The byte F6 is no valid UTF-8 here, so the text is read as Windows-1252, where 80 is the
    // euro sign, 93 and 94 are curly quotes and DF is ß.
    const QString path = Write("[FilterGr\xF6sse]\r\nTyp=\x80 \x93x\x94 \xDF\r\n");
    EXPECT_EQ(z_INI::ProfileGetItem("FilterGrösse", "Typ", "", path), "€ “x” ß");
    // Adding one key converts the lines the edit did not touch as well, so the file does not end
    // up in two encodings.
    z_INI::ProfileSetItem("FilterGrösse", "Art", "größer", path);
    EXPECT_EQ(Read("fixture.ini"), "[FilterGrösse]\r\nTyp=€ “x” ß\r\nArt=größer\r\n");
}

TEST_F(Ini, ALineCutInsideACharacterCostsOnlyThatLine)
{
    // C3 starts a two-byte character whose second byte is missing. That line alone falls back to
    // Windows-1252 and shows Ã. If the whole file fell back, "jürgen" would come out garbled and
    // the section FilterGrösse would not be found.
    const QString path = Write("[FilterGrösse]\r\nArt=1\r\n[Ordnerlist]\r\nV0=/home/jürgen\r\nV1=/daten/\xC3");
    EXPECT_EQ(z_INI::ProfileGetItem("FilterGrösse", "Art", "", path), "1");
    EXPECT_EQ(z_INI::ProfileGetItem("Ordnerlist", "V0", "", path), "/home/jürgen");
    EXPECT_EQ(z_INI::ProfileGetItem("Ordnerlist", "V1", "", path), "/daten/Ã");
}

TEST_F(Ini, ClearedSectionKeepsItsPlace)
{
    const QString path = Write("[A]\r\nk=1\r\n\r\n[Liste]\r\n; alt\r\nF0=x\r\nF1=y\r\n\r\n[B]\r\nj=2\r\n");
    // ClearSection removes the keys and the comment but keeps the header and the blank line after
    // the section, so the new F0 lands in the old place and not at the end. It returns false for a
    // section that does not exist and does not create it.
    const auto result = IniFile::Update(path, [](IniFile& ini) {
        EXPECT_TRUE(ini.ClearSection("LISTE"));
        EXPECT_FALSE(ini.ClearSection("Fehlt"));
        ini.SetValue("Liste", "F0", "neu");
        return true;
    });
    EXPECT_EQ(result, IniFile::WriteResult::Written);
    EXPECT_EQ(Read("fixture.ini"), "[A]\r\nk=1\r\n\r\n[Liste]\r\nF0=neu\r\n\r\n[B]\r\nj=2\r\n");
}

TEST_F(Ini, BatchedUpdatesWriteOnceAndRespectTheLock)
{
    const QString path = Write("[A]\r\nk=1\r\n");
    // Counts the calls of the callback: the 500 changes are made in one pass over a loaded file,
    // not by 500 separate updates.
    int edits = 0;
    EXPECT_EQ(IniFile::Update(path,
                              [&](IniFile& ini) {
                                  ++edits;
                                  for (int i = 0; i < 500; ++i)
                                      ini.SetValue("B", QStringLiteral("F%1").arg(i), QString::number(i));
                                  return true;
                              }),
              IniFile::WriteResult::Written);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(z_INI::ProfileGetItem("B", "F499", "", path), "499");
    // A callback that returns false asks for no write, and the result tells that apart from a
    // failure.
    EXPECT_EQ(IniFile::Update(path, [](IniFile&) { return false; }), IniFile::WriteResult::Unchanged);

    const QString before = Read("fixture.ini");
    // Writers agree on a lock file named after the INI file plus ".lock"; this test plays the
    // other writer by holding it.
    QLockFile otherWriter(path + ".lock");
    ASSERT_TRUE(otherWriter.tryLock(0));
    const auto locked = IniFile::Update(
        path,
        [](IniFile& ini) {
            ini.SetValue("A", "k", "2");
            return true;
        },
        50);
    EXPECT_EQ(locked, IniFile::WriteResult::Locked);
    EXPECT_EQ(Read("fixture.ini"), before) << "nothing is written past another writer's lock";
    EXPECT_EQ(z_INI::ProfileGetItem("A", "k", "", path), "1") << "reading needs no lock";
}

TEST_F(Ini, UpdatesSayWhyTheyWroteNothing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads and writes every file";
    // Always returns true, so a missing write in the cases below is due to the file and not to the
    // callback.
    const auto setK = [](IniFile& ini) {
        ini.SetValue("A", "k", "neu");
        return true;
    };
    const QString unreadable = Write("[A]\r\nk=alt\r\n");
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    EXPECT_EQ(IniFile::Update(unreadable, setK), IniFile::WriteResult::Unreadable);
    QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QDir(folder.path()).mkdir("nurlesen");
    // The file does not exist, which is no read error; creating it fails because the folder can be
    // entered but not written. Hence NotWritten here and Unreadable above.
    const QString readOnly = folder.filePath("nurlesen/config.ini");
    QFile::setPermissions(folder.filePath("nurlesen"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(IniFile::Update(readOnly, setK), IniFile::WriteResult::NotWritten);
    EXPECT_FALSE(QFile::exists(readOnly));
}
