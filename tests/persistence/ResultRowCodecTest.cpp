/*
 * Writes the tree of ResultTree to bytes with ResultRowCodec and reads them back intact, damaged
 * and cut short. Encode and Decode wrap the two directions; Decode adds the root row itself, since
 * Read places its rows below a root that the caller supplies. RecordStarts walks the length
 * prefixes without the codec's help, and the damage cases use its offsets to hit a chosen byte of
 * a chosen record. Those positions rest on the row order of ResultTree, so a change there moves
 * them.
 */
#include "persistence/ResultRowCodec.h"
#include "tests/persistence/ResultTreeFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray Encode(TreeGridStore& grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(ResultRowCodec::Write(grid, buffer, {}).outcome, ResultRowCodec::Outcome::Done);
    return buffer.data();
}

ResultRowCodec::Result Decode(const QByteArray& bytes, int64_t records, TreeGridStore& target,
                              const ResultRowCodec::Step& step = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const RowId root = target.addRow(NoRow, QStringLiteral("Suchergebnis"));
    return ResultRowCodec::Read(buffer, records, target, root, step);
}

// The offsets at which the records begin, and the end.
std::vector<qsizetype> RecordStarts(const QByteArray& bytes)
{
    std::vector<qsizetype> starts;
    for (qsizetype at = 0; at + 4 <= bytes.size();) {
        starts.push_back(at);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData() + at);
        // A record is a four-byte little-endian length followed by that many bytes: hex 10 01 00
        // 00 means 16 + 256 = 272, a step of 276. The cast keeps the top byte from being shifted
        // into the sign bit of an int.
        at += 4 + qsizetype(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
    }
    starts.push_back(bytes.size());
    return starts;
}

}  // namespace

TEST(ResultRowCodec, RowsComeBackWithEverythingTheyCarried)
{
    ResultTree source;
    const QByteArray bytes = Encode(source.grid);
    TreeGridStore target;
    const ResultRowCodec::Result read = Decode(bytes, source.grid.rowCount(), target);
    ASSERT_EQ(read.outcome, ResultRowCodec::Outcome::Done) << read.error.toStdString();
    EXPECT_EQ(read.fileRows, 3);
    EXPECT_EQ(read.checkedFiles, 1);

    const std::vector<RowId> expected = RowsInOrder(source.grid);
    const std::vector<RowId> actual = RowsInOrder(target);
    ASSERT_EQ(actual.size(), expected.size());
    // The root is the caller's; the rest must match field by field.
    for (size_t i = 1; i < expected.size(); ++i) {
        const RowId a = actual[i];
        const RowId e = expected[i];
        SCOPED_TRACE(source.grid.text(e).toText().toStdString());
        EXPECT_EQ(target.level(a), source.grid.level(e));
        EXPECT_EQ(target.text(a), source.grid.text(e));
        EXPECT_EQ(target.check(a), source.grid.check(e));
        EXPECT_EQ(target.expanded(a), source.grid.expanded(e));
        EXPECT_EQ(target.bold(a), source.grid.bold(e));
        EXPECT_EQ(target.foreColor(a), source.grid.foreColor(e));
        EXPECT_EQ(target.backColor(a), source.grid.backColor(e));
        // Covers the keys the codec itself lists; a cell under a key missing from that list would
        // go unnoticed here.
        for (const QString& key : ResultRowCodec::CellKeys())
            EXPECT_EQ(target.cell(a, key), source.grid.cell(e, key)) << key.toStdString();
    }
    EXPECT_FALSE(target.expanded(actual[4])) << "the collapsed group stays collapsed";
    // 0xDC80 is half of a surrogate pair, which valid UTF-8 can't express, so a plain conversion
    // to UTF-8 and back would lose it.
    EXPECT_EQ(target.text(actual.back()).toText(), QStringLiteral("Brief") + QChar(0xDC80) + QStringLiteral(".txt"));
}

TEST(ResultRowCodec, DamagedDataIsRefusedWithoutCrashing)
{
    ResultTree source;
    const QByteArray good = Encode(source.grid);
    const int64_t records = source.grid.rowCount();
    const std::vector<qsizetype> starts = RecordStarts(good);
    // The first record stands in the root's place and carries the magic and the version, so there
    // are as many records as rows; the extra entry is the end of the data.
    ASSERT_EQ(static_cast<int64_t>(starts.size()), records + 1);

    auto withByte = [&](qsizetype at, char value) {
        QByteArray bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto withLength = [&](int record, uint32_t length) {
        QByteArray bytes = good;
        // Low byte first, so 4096 becomes hex 00 10 00 00. The bytes of the record itself stay as
        // they are, and just the claim about them changes.
        for (int i = 0; i < 4; ++i)
            bytes[starts[record] + i] = static_cast<char>(length >> (8 * i));
        return bytes;
    };
    // Record 1 is the group "Foto" and record 2 its first file; adding 4 skips the length.
    const qsizetype group = starts[1] + 4;  // level, check, flags of the first group
    const qsizetype file = starts[2] + 4;
    struct Case {
        const char* name;
        QByteArray bytes;
        int64_t records;
    };
    // Each case breaks one rule. Level 0 is the root, 1 a group and 2 a file; a group may carry
    // check 2, as "Foto" does, but a file may not. A length one too large takes in the first byte
    // of the next record, which must be noticed although the file holds enough data.
    const std::vector<Case> cases = {
        {"wrong magic", withByte(4, 'X'), records},
        {"other version", withByte(8, 9), records},
        {"count unlike the sidecar's", good, records + 1},
        {"no records expected", good, 0},
        {"bad level", withByte(group, 3), records},
        {"second root", withByte(group, 0), records},
        {"file before any group", withByte(group, 2), records},
        {"group check 3", withByte(group + 1, 3), records},
        {"file check 2", withByte(file + 1, 2), records},
        {"unknown flag", withByte(group + 2, char(0x40)), records},
        {"huge length", withLength(2, 0x7FFFFFF0u), records},
        {"short record", withLength(2, 3), records},
        {"length beyond the file", withLength(static_cast<int>(records) - 1, 4096), records},
        {"record longer than its cells", withLength(1, uint32_t(starts[2] - starts[1] - 4 + 1)), records},
        {"empty file", QByteArray(), records},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeGridStore target;
        const ResultRowCodec::Result read = Decode(c.bytes, c.records, target);
        EXPECT_EQ(read.outcome, ResultRowCodec::Outcome::Failed);
        EXPECT_FALSE(read.error.isEmpty());
    }
    // Truncated at every record boundary and inside every record.
    for (size_t r = 0; r + 1 < starts.size(); ++r) {
        // Cuts at the boundary, inside the length prefix, halfway and one byte before the end of
        // the record. Even the last cut is a byte short of the whole file, so every one must fail.
        for (const qsizetype cut : {starts[r], starts[r] + 2, (starts[r] + starts[r + 1]) / 2, starts[r + 1] - 1}) {
            SCOPED_TRACE(cut);
            TreeGridStore target;
            EXPECT_EQ(Decode(good.left(cut), records, target).outcome, ResultRowCodec::Outcome::Failed);
        }
    }
}

TEST(ResultRowCodec, TheStepStopsBothLoopsAfterKRows)
{
    ResultTree source;
    for (const int64_t k : {1, 3}) {
        SCOPED_TRACE(k);
        // True asks the loop to stop; the tree has six rows, so both values of k end it early.
        auto stopAt = [k](int64_t done, int64_t) { return done >= k; };
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const ResultRowCodec::Result written = ResultRowCodec::Write(source.grid, buffer, stopAt);
        EXPECT_EQ(written.outcome, ResultRowCodec::Outcome::Stopped);
        EXPECT_EQ(written.rows, k);

        TreeGridStore target;
        const ResultRowCodec::Result read = Decode(Encode(source.grid), source.grid.rowCount(), target, stopAt);
        EXPECT_EQ(read.outcome, ResultRowCodec::Outcome::Stopped);
        EXPECT_EQ(read.rows, k);
        // The root counts as a row: k = 1 leaves it alone in the target, and k = 3 adds "Foto" and
        // its first file.
        EXPECT_EQ(target.rowCount(), k);
    }
}
