/*
 * Pins the text form of a saved result's sidecar through Format and Parse. One filled sample is
 * compared with its exact bytes, sent through both methods and back, then damaged one line at a
 * time to see Parse refuse it. Line positions matter throughout, since the folder count on the
 * fourth line decides where the later values stand.
 */
#include "persistence/SavedResultSidecar.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The sample keeps within the bounds that are tested below, with 17 checked of 1234 files, so a
// later refusal comes from the one changed line.
SavedResultSidecar Sample(QStringList folders)
{
    SavedResultSidecar sidecar;
    sidecar.DuplicateFiles = 1234;
    sidecar.SelectedFiles = 17;
    sidecar.GroupMode = 3;
    sidecar.SourceFolders = std::move(folders);
    sidecar.Summary = QStringLiteral("Duplikate: 1234 (12%) (1,50 GB)");
    sidecar.Criteria = {0, 0, 1, 1, 0, 0, 0};
    sidecar.DuplicateBytes = 1610612736;
    sidecar.SelectedBytes = 5000000;
    sidecar.RecordCount = 1735;
    return sidecar;
}

}  // namespace

TEST(SavedResultSidecar, IsWrittenLineByLineForNoneAndFiveFolders)
{
    EXPECT_EQ(Sample({}).Format(), QByteArray("1234\r\n17\r\n3\r\n0\r\n"
                                              "\"Duplikate: 1234 (12%) (1,50 GB)\"\r\n\"0011000\"\r\n"
                                              "1610612736\r\n5000000\r\n1735\r\n"));
    const QByteArray five = Sample({QStringLiteral("/home/anna"), QStringLiteral("/media/Sicherung 2"),
                                    QStringLiteral("/srv/a\"b"), QStringLiteral("/tmp/zwei\nZeilen"),
                                    QStringLiteral("/daten/Ä\\x")})
                                .Format();
    // Quotes, backslashes and line feeds in a folder name are escaped, so a name cannot break the
    // line structure. Ä goes out as its two UTF-8 bytes C3 84.
    EXPECT_EQ(five, QByteArray("1234\r\n17\r\n3\r\n5\r\n"
                               "\"/home/anna\"\r\n\"/media/Sicherung 2\"\r\n\"/srv/a\\\"b\"\r\n"
                               "\"/tmp/zwei\\nZeilen\"\r\n\"/daten/\xC3\x84\\\\x\"\r\n"
                               "\"Duplikate: 1234 (12%) (1,50 GB)\"\r\n\"0011000\"\r\n"
                               "1610612736\r\n5000000\r\n1735\r\n"));
    // Four lines before the folders, five folders and five lines after them make 14.
    EXPECT_EQ(five.count("\r\n"), 14);
}

TEST(SavedResultSidecar, ReadsBackWhatItWrote)
{
    // A lone low surrogate has no valid UTF-8 form, so a plain conversion would lose it; the round
    // trip has to bring it back.
    for (const QStringList& folders : {QStringList{},
                                       QStringList{QStringLiteral("/a\"b\\c\r\nd"), QString(QChar(0xDC81)) + u'x'}}) {
        const SavedResultSidecar written = Sample(folders);
        QString error;
        const std::optional<SavedResultSidecar> read = SavedResultSidecar::Parse(written.Format(), error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(*read, written);
    }
    // Lines ended by LF alone read the same.
    QString error;
    EXPECT_TRUE(SavedResultSidecar::Parse(Sample({}).Format().replace("\r\n", "\n"), error));
}

TEST(SavedResultSidecar, RefusesValuesOutOfBounds)
{
    const QByteArray good = Sample({QStringLiteral("/home")}).Format();
    auto withLine = [&](int line, const QByteArray& value) {
        QList<QByteArray> lines = good.split('\n');
        lines[line] = value + '\r';
        return lines.join('\n');
    };
    // The folder count 7 would need 4 + 7 + 5 = 16 lines where 10 exist.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"ends early", good.left(good.indexOf("\"0011000\""))},
        {"negative files", withLine(0, "-1")},
        {"files not a number", withLine(0, "12abc")},
        {"files beyond 32 bits", withLine(0, "4294967296")},
        {"more checked than files", withLine(1, "1235")},
        {"group mode 8", withLine(2, "8")},
        {"folder count beyond the lines", withLine(3, "7")},
        {"folder count huge", withLine(3, "100000000")},
        {"unquoted folder", withLine(4, "/home")},
        {"unknown escape", withLine(4, "\"/ho\\qme\"")},
        {"bare quote inside", withLine(4, "\"/ho\"me\"")},
        {"escaped closing quote", withLine(4, "\"/home\\\"")},
        {"invalid UTF-8", withLine(4, "\"/ho\xFFme\"")},
        {"six criteria", withLine(6, "\"001100\"")},
        {"criterion 2", withLine(6, "\"0021000\"")},
        {"size without digits", withLine(7, "abc")},
        {"checked size above the total", withLine(8, "1610612737")},
        {"no rows", withLine(9, "0")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(SavedResultSidecar::Parse(bytes, error));
        EXPECT_FALSE(error.isEmpty());
    }
}
