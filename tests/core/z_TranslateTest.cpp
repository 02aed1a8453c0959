/*
 * Compares the program's source text with the language files in the repository, without running
 * the program code that shows the texts. One helper reads a language file into a map by text
 * number, another searches the sources for numbers and notes where they stand, and a third
 * extracts placeholders. The first test goes from the code to eng.lng; the second measures each
 * language file against eng.lng. The search sees numbers written as literals, so one that is
 * computed at run time escapes it.
 */
#include "core/TextRecords.h"
#include "core/z_Translate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

// The language files must keep up with the code: every text number that the code passes to TL or
// sets in a Tag needs an English record, and every language file must carry the placeholders of the
// German text it translates.

namespace {

const QString RepoRoot = QStringLiteral(ZORVEX_SOURCE_ROOT);

struct Record {
    QString German;
    QString Translation;
};

// A number that occurs twice keeps its last record. If the file cannot be read, the test is marked
// as failed but goes on with whatever the map holds.
std::map<int32_t, Record> ReadLanguageFile(const QString& name)
{
    std::map<int32_t, Record> records;
    const bool read = ReadTextRecords(RepoRoot + "/lang/" + name,
                                      [&](int32_t textId, const QString& german, const QString& translation) {
                                          records[textId] = {german, translation};
                                      });
    EXPECT_TRUE(read) << name.toStdString();
    return records;
}

// Every text number used in the program's sources, with one place that uses it.
std::map<int32_t, QString> TextNumbersInCode()
{
    // Matches a call with a literal number and a comma, such as TL(3767, "Suche starten"), and
    // captures 3767. A negative number or a variable does not match.
    static const QRegularExpression tlCall(QStringLiteral(R"(\bTLv?\s*\(\s*(\d+)\s*,)"));
    // Captures any literal set as a tag, with or without a QString wrapper around it. This also
    // finds the bare numbers of menu items, which have no T.
    static const QRegularExpression tagValue(QStringLiteral(
        R"re((?:TagProperty|"Tag")\s*,\s*(?:QStringLiteral\s*\(\s*|QString::fromUtf8\s*\(\s*|QString\s*\(\s*)?u?"([^"]*)")re"));
    // Tags handed to a helper that sets the property: any literal of the caption-T-tooltip form.
    static const QRegularExpression tagLiteral(QStringLiteral(R"re("(\d+T(?:\d+|-)|-T\d+)")re"));
    // Top-level folders that are left out. The tests have to be among them, since they use numbers
    // such as 4999 that are meant to have no record.
    static const QStringList notProgram{"build", "tests", "bench", "lang", "scripts", "cmake", "docs"};

    std::map<int32_t, QString> used;
    for (const QString& folder : QDir(RepoRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.startsWith(u'.') || notProgram.contains(folder))
            continue;
        QDirIterator files(RepoRoot + u'/' + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            const QString place = QDir(RepoRoot).relativeFilePath(file.fileName());
            auto use = [&](const QString& number, qsizetype offset) {
                bool ok = false;
                const int32_t textId = number.trimmed().toInt(&ok);
                if (ok && textId > 0)
                    used.emplace(textId, place + u':' + QString::number(text.left(offset).count(u'\n') + 1));
            };
            for (const QRegularExpressionMatch& m : tlCall.globalMatch(text))
                use(m.captured(1), m.capturedStart());
            // One tag can match both patterns and be listed twice, which changes nothing because
            // the number is stored once.
            QList<QRegularExpressionMatch> tags;
            for (const QRegularExpressionMatch& m : tagValue.globalMatch(text))
                tags << m;
            for (const QRegularExpressionMatch& m : tagLiteral.globalMatch(text))
                tags << m;
            for (const QRegularExpressionMatch& m : tags) {
                const QString tag = m.captured(1);
                // "3953T3954" splits at index 4 into 3953 and 3954. Without a T, as in "3604", the
                // whole tag is taken as one number.
                const qsizetype split = tag.indexOf(u'T');
                use(split < 0 ? tag : tag.left(split), m.capturedStart());
                if (split >= 0)
                    use(tag.mid(split + 1), m.capturedStart());
            }
        }
    }
    return used;
}

// The result is sorted because a translation may use the placeholders in another order. Repeats
// are kept, so "%1 / %1" gives two entries and a translation with a single %1 does not match it.
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    QStringList found;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

TEST(TextTables, EveryTextNumberInTheCodeHasAnEnglishRecord)
{
    const std::map<int32_t, Record> english = ReadLanguageFile(QStringLiteral("eng.lng"));
    const std::map<int32_t, QString> used = TextNumbersInCode();
    // If the search found nothing, the loop below would pass without checking anything.
    ASSERT_FALSE(used.empty());
    for (const auto& [textId, place] : used) {
        const auto record = english.find(textId);
        EXPECT_TRUE(record != english.end() && !record->second.Translation.isEmpty())
            << "text " << textId << " (" << place.toStdString() << ") has no English record in lang/eng.lng";
    }
}

TEST(TextTables, EveryLanguageFileTranslatesTheSameNumbersWithTheirPlaceholders)
{
    const std::map<int32_t, Record> english = ReadLanguageFile(QStringLiteral("eng.lng"));
    // English is in the list as well, so its own translations are checked for empty texts and
    // placeholders.
    for (const int16_t languageId : {z_Translate::LangEnglish, z_Translate::LangItalian, z_Translate::LangDutch,
                                     z_Translate::LangRussian, z_Translate::LangSwedish}) {
        const QString name = z_Translate::LanguageFileName(languageId);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QFile::exists(RepoRoot + "/lang/" + name));
        const std::map<int32_t, Record> records = ReadLanguageFile(name);
        // The same size, together with the lookup of every number below, means that both files
        // hold exactly the same numbers.
        EXPECT_EQ(records.size(), english.size());
        for (const auto& [textId, record] : records) {
            const auto englishRecord = english.find(textId);
            // This has to stop the test, because the next line reads through the iterator.
            ASSERT_NE(englishRecord, english.end()) << "text " << textId << " is not in eng.lng";
            EXPECT_EQ(record.German, englishRecord->second.German) << "text " << textId;
            EXPECT_FALSE(record.Translation.isEmpty()) << "text " << textId;
            EXPECT_EQ(Placeholders(record.Translation), Placeholders(record.German)) << "text " << textId;
        }
    }
}

}  // namespace
