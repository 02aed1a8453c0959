/*
 * Saves the rows of a tree grid as a stream of length-prefixed binary records and rebuilds them
 * from it. Write walks the tree depth first and fills a RecordWriter, which goes to the device in
 * large pieces; Read takes whole records from RecordReader and decodes each through a bounded
 * Cursor. The first record carries the header, the table of cell keys and the root row, and each
 * later one carries a single row. No parent is stored: the level byte and the record order give
 * the tree back, so both sides must agree on field order and on groups preceding their files.
 */
#include "persistence/ResultRowCodec.h"

#include <QIODevice>
#include <bit>
#include <cstring>
#include <vector>

namespace {

constexpr char Magic[4] = {'Z', 'S', 'R', '2'};
// Read refuses any other number, so a changed record layout needs a new one to keep it from being
// misread.
constexpr uint8_t Version = 1;
// No row of a result comes near this: 16 cells of a few path lengths each.
constexpr uint32_t MaxRecordBytes = 1u << 20;
// Checked by Read only; the longest name in CellKeys has 9 bytes.
constexpr uint32_t MaxKeyBytes = 64;
// Write empties its buffer once a finished row has brought it to this size, so the device sees
// few, large writes.
constexpr qsizetype FlushBytes = 1 << 20;
constexpr qsizetype ReadChunkBytes = 256 << 10;
// Root, group and file rows; nothing lies deeper.
constexpr int FileLevel = 2;

// Stored in the file, so the bit values must stay as they are. FlagFore and FlagBack also tell the
// reader whether a four-byte colour follows. A new flag must be added to KnownFlags, the sum of
// the others (1 + 2 + 4 + 8), or readRowHead refuses the row.
enum RowFlag : uint8_t { FlagExpanded = 1, FlagBold = 2, FlagFore = 4, FlagBack = 8, KnownFlags = 15 };

// ---- writing ----------------------------------------------------------------------------------

class RecordWriter {
public:
    // A record starts while less than FlushBytes is in use, which leaves about MaxRecordBytes for
    // it before the buffer has to grow.
    RecordWriter() { m_buffer.resize(FlushBytes + MaxRecordBytes); }

    void begin()
    {
        // Leaves four bytes for the length, which only end() knows. There is one m_start, so
        // records cannot be nested.
        m_start = m_size;
        m_size += 4;
    }
    // False for a record too long for any reader to take.
    bool end()
    {
        // The length does not count its own four bytes. The limit is the one RecordReader::next
        // applies, so an oversized record fails while saving instead of when it is loaded.
        const qsizetype length = m_size - m_start - 4;
        putU32(m_buffer.data() + m_start, static_cast<uint32_t>(length));
        return length <= MaxRecordBytes;
    }
    void u8(uint8_t value) { *room(1) = static_cast<char>(value); }
    void u16(uint16_t value)
    {
        char* at = room(2);
        at[0] = static_cast<char>(value);
        at[1] = static_cast<char>(value >> 8);
    }
    void u32(uint32_t value) { putU32(room(4), value); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
    // Ten bytes are reserved because 64 bits need up to ten groups of seven, and the unused ones
    // are handed back at the end, 8 of them for 300.
    void varint(uint64_t value)
    {
        char* at = room(10);
        qsizetype used = 0;
        while (value >= 0x80) {
            at[used++] = static_cast<char>(value | 0x80);
            value >>= 7;
        }
        at[used++] = static_cast<char>(value);
        m_size -= 10 - used;
    }
    // Moves the sign to the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. The right shift yields all ones for a negative value, which flips the
    // doubled number: -3 gives -6, then 5.
    void signedVarint(int64_t value) { varint((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63)); }
    void bytes(const char* data, qsizetype size) { std::memcpy(room(size), data, static_cast<size_t>(size)); }

    // UTF-8, with a lone surrogate kept as its own three-byte form, so that every text comes back
    // exactly as it was (names that were no valid UTF-8 on disk carry such units).
    void text(QStringView text)
    {
        const qsizetype size = text.size();
        // The length goes first; a text of up to 42 units fits a one-byte length in any case.
        const qsizetype most = size * 3;
        // The size of the length field is settled before encoding, from the worst case of three
        // bytes a unit, so the text never has to be moved. 100 ASCII units could take 300 bytes
        // and so get a two-byte length, written as E4 00.
        const int lengthBytes = most < 0x80 ? 1 : most < 0x4000 ? 2 : most < 0x200000 ? 3 : 5;
        char* const start = room(lengthBytes + most);
        char* out = start + lengthBytes;
        const char16_t* in = text.utf16();
        for (qsizetype i = 0; i < size; ++i) {
            const char32_t unit = in[i];
            if (unit < 0x80) {
                *out++ = static_cast<char>(unit);
            } else if (unit < 0x800) {
                *out++ = static_cast<char>(0xC0 | (unit >> 6));
                *out++ = static_cast<char>(0x80 | (unit & 0x3F));
            } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
                // A surrogate pair becomes one four-byte sequence, and ++i steps over its second
                // half: D83D DE00 is U+1F600, stored as F0 9F 98 80. The pair takes two units, so
                // three bytes a unit still cover it.
                const char32_t point = QChar::surrogateToUcs4(static_cast<char16_t>(unit), in[++i]);
                *out++ = static_cast<char>(0xF0 | (point >> 18));
                *out++ = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (point & 0x3F));
            } else {
                *out++ = static_cast<char>(0xE0 | (unit >> 12));
                *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (unit & 0x3F));
            }
        }
        // The length in exactly lengthBytes bytes: continuation bits pad a short number.
        uint64_t length = static_cast<uint64_t>(out - start - lengthBytes);
        for (int i = 0; i < lengthBytes; ++i, length >>= 7)
            start[i] = static_cast<char>((length & 0x7F) | (i + 1 < lengthBytes ? 0x80 : 0));
        // Gives back the part of the worst-case room that the text did not use.
        m_size = out - m_buffer.data();
    }

    void value(const CellValue& value)
    {
        // The numeric value of CellType goes into the file, so renumbering that enum would change
        // the meaning of saved results.
        u8(static_cast<uint8_t>(value.type()));
        switch (value.type()) {
        case CellType::Empty:
            break;
        case CellType::Int:
            signedVarint(value.toInt());
            break;
        case CellType::Double: {
            // Stored as its raw bits, low half first, so the number comes back without any
            // rounding.
            const auto bits = std::bit_cast<uint64_t>(value.toDouble());
            u32(static_cast<uint32_t>(bits));
            u32(static_cast<uint32_t>(bits >> 32));
            break;
        }
        case CellType::Date:
            signedVarint(value.dateMs());
            break;
        case CellType::Text:
            text(value.toText());
            break;
        }
    }

    qsizetype size() const { return m_size; }
    bool flushTo(QIODevice& out)
    {
        // A write that takes fewer bytes than offered counts as a failure. The buffer is emptied
        // either way but keeps its memory; m_start then no longer points at a record, so this
        // belongs between end() and the next begin().
        const bool ok = m_size == 0 || out.write(m_buffer.constData(), m_size) == m_size;
        m_size = 0;
        return ok;
    }

private:
    // Room for size more bytes; the buffer grows only for a record larger than any result row.
    char* room(qsizetype size)
    {
        if (m_size + size > m_buffer.size())
            m_buffer.resize(std::max(m_buffer.size() * 2, m_size + size));
        // Taken after the resize, which may move the data. For the same reason a pointer from an
        // earlier call must not be used once room() has been called again.
        char* at = m_buffer.data() + m_size;
        m_size += size;
        return at;
    }
    // Lowest byte first whatever the machine's own byte order, matching Cursor::u32 and
    // RecordReader::next.
    static void putU32(char* at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<char>(value >> (8 * i));
    }

    QByteArray m_buffer;
    // The bytes in use; m_buffer.size() is only the space available.
    qsizetype m_size = 0;
    // An offset and not a pointer, so it stays valid when the buffer grows in the middle of a
    // record.
    qsizetype m_start = 0;
};

// ---- reading ----------------------------------------------------------------------------------

// A bounded view of one record's body; every read checks what is left.
class Cursor {
public:
    // Does not own the bytes: they lie in the RecordReader's buffer and hold only until its next
    // record is fetched.
    Cursor(const char* data, size_t size) : m_at(reinterpret_cast<const uint8_t*>(data)), m_end(m_at + size) {}

    bool atEnd() const { return m_at == m_end; }
    bool u8(uint8_t& value)
    {
        if (m_at == m_end)
            return false;
        value = *m_at++;
        return true;
    }
    bool u16(uint16_t& value)
    {
        if (m_end - m_at < 2)
            return false;
        value = static_cast<uint16_t>(m_at[0] | (m_at[1] << 8));
        m_at += 2;
        return true;
    }
    bool u32(uint32_t& value)
    {
        if (m_end - m_at < 4)
            return false;
        value = uint32_t{m_at[0]} | (uint32_t{m_at[1]} << 8) | (uint32_t{m_at[2]} << 16) | (uint32_t{m_at[3]} << 24);
        m_at += 4;
        return true;
    }
    bool varint(uint64_t& value)
    {
        value = 0;
        for (unsigned shift = 0; shift < 64; shift += 7) {
            uint8_t byte = 0;
            if (!u8(byte))
                return false;
            // The tenth byte has room for bit 63 alone; a larger value would overflow 64 bits or
            // ask for an eleventh byte.
            if (shift == 63 && byte > 1)
                return false;
            value |= uint64_t{byte & 0x7Fu} << shift;
            // Zero groups at the end are accepted, which the padded lengths of RecordWriter::text
            // need: E4 00 reads as 100.
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    bool signedVarint(int64_t& value)
    {
        uint64_t raw = 0;
        if (!varint(raw))
            return false;
        // Undoes the sign folding: for 5 the shift gives 2, the odd bit gives all ones, and the
        // two combine to -3.
        value = static_cast<int64_t>((raw >> 1) ^ (~(raw & 1) + 1));
        return true;
    }
    bool bytes(size_t size, const uint8_t*& data)
    {
        // Compares with the bytes left instead of advancing the pointer first, so a huge size
        // cannot carry it past the end. The caller gets a pointer into the record, not a copy.
        if (static_cast<size_t>(m_end - m_at) < size)
            return false;
        data = m_at;
        m_at += size;
        return true;
    }

    // The reverse of RecordWriter::text; false on any sequence the writer cannot have made. The text
    // is decoded into the caller's string, whose buffer serves the next text again.
    bool text(QString& text)
    {
        uint64_t length = 0;
        const uint8_t* in = nullptr;
        // The limit is tested on the 64-bit number, before the cast to size_t could cut it down.
        if (!varint(length) || length > MaxRecordBytes || !bytes(static_cast<size_t>(length), in))
            return false;
        const uint8_t* const end = in + length;
        // Most texts are ASCII: one pass that vectorises tells, and Qt widens them in place.
        uint8_t high = 0;
        for (const uint8_t* at = in; at != end; ++at)
            high |= *at;
        if (high < 0x80) {
            text = QLatin1StringView(reinterpret_cast<const char*>(in), static_cast<qsizetype>(length));
            return true;
        }
        // Enough for any text, because no sequence yields more units than it has bytes: one to
        // three bytes give one unit, four give two. The surplus is cut off after the loop.
        text.resize(static_cast<qsizetype>(length));
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        char16_t* const begin = out;
        while (in != end) {
            const uint8_t lead = *in++;
            auto continuation = [&](char32_t& point) {
                if (in == end || (*in & 0xC0) != 0x80)
                    return false;
                point = (point << 6) | (*in++ & 0x3Fu);
                return true;
            };
            char32_t point = 0;
            if (lead < 0x80) {
                *out++ = lead;
            } else if (lead >= 0xC2 && lead < 0xE0) {
                // Leads C0 and C1 are left out, as they could only spell ASCII in a longer form.
                // Example: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9.
                point = lead & 0x1Fu;
                if (!continuation(point))
                    return false;
                *out++ = static_cast<char16_t>(point);
            } else if (lead >= 0xE0 && lead < 0xF0) {
                point = lead & 0x0Fu;
                // Values below 0x800 have a shorter form and are refused. Surrogates pass, unlike
                // in strict UTF-8, because the writer stores lone ones this way.
                if (!continuation(point) || !continuation(point) || point < 0x800)
                    return false;
                *out++ = static_cast<char16_t>(point);
            } else if (lead >= 0xF0 && lead < 0xF5) {
                point = lead & 0x07u;
                // Below 0x10000 a shorter form exists; above 0x10FFFF no surrogate pair can
                // express the value.
                if (!continuation(point) || !continuation(point) || !continuation(point) || point < 0x10000 ||
                    point > 0x10FFFF)
                    return false;
                *out++ = QChar::highSurrogate(point);
                *out++ = QChar::lowSurrogate(point);
            } else {
                // A continuation byte without a lead, or a lead that no valid sequence starts
                // with.
                return false;
            }
        }
        text.truncate(out - begin);
        return true;
    }

    // A value; a text is decoded into scratch and shared with the value, so the value must be gone
    // (or reassigned here) before scratch decodes the next text.
    bool value(CellValue& value, QString& scratch)
    {
        // Lets go of the text shared with scratch before the next one is decoded; writing to a
        // QString that is still shared would make it detach into a new buffer.
        value = CellValue();
        uint8_t type = 0;
        if (!u8(type))
            return false;
        switch (static_cast<CellType>(type)) {
        case CellType::Empty:
            value = CellValue();
            return true;
        case CellType::Int: {
            int64_t number = 0;
            if (!signedVarint(number))
                return false;
            value = CellValue(number);
            return true;
        }
        case CellType::Double: {
            uint32_t lo = 0;
            uint32_t hi = 0;
            if (!u32(lo) || !u32(hi))
                return false;
            value = CellValue(std::bit_cast<double>((uint64_t{hi} << 32) | lo));
            return true;
        }
        case CellType::Date: {
            int64_t msecs = 0;
            if (!signedVarint(msecs))
                return false;
            value = CellValue::fromDateMs(msecs);
            return true;
        }
        case CellType::Text:
            if (!text(scratch))
                return false;
            value = CellValue(scratch);
            return true;
        }
        // Reached by a type byte that matches no CellType.
        return false;
    }

private:
    const uint8_t* m_at;
    const uint8_t* m_end;
};

// Hands out whole records from a device, reading it in large chunks.
class RecordReader {
public:
    explicit RecordReader(QIODevice& in) : m_in(in) {}

    // The body of the next record; false with error set when the data ends or the length is absurd.
    bool next(const char*& body, uint32_t& length, QString& error)
    {
        if (!ensure(4)) {
            error = QStringLiteral("the file ends before the record");
            return false;
        }
        // Computed after ensure(), which may move the buffer; body below is set after the second
        // ensure() for the same reason.
        const auto* at = reinterpret_cast<const uint8_t*>(m_buffer.constData() + m_at);
        length = uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
        if (length > MaxRecordBytes) {
            error = QStringLiteral("a record length of %1 bytes").arg(length);
            return false;
        }
        if (!ensure(4 + qsizetype{length})) {
            error = QStringLiteral("the file ends inside a record");
            return false;
        }
        // Points into the buffer, so it is valid only until the next call.
        body = m_buffer.constData() + m_at + 4;
        m_at += 4 + qsizetype{length};
        return true;
    }

private:
    bool ensure(qsizetype size)
    {
        if (m_buffer.size() - m_at >= size)
            return true;
        // Drops the records already handed out and moves the unread rest to the front, so the
        // buffer does not grow with the file.
        m_buffer.remove(0, m_at);
        m_at = 0;
        // Asks for a whole chunk even when a few bytes are missing: with 100 bytes left and 504
        // needed it reads 262144, not 404. The device may therefore end up beyond the last record
        // used.
        const qsizetype want = std::max<qsizetype>(size - m_buffer.size(), ReadChunkBytes);
        // Loops because a device may deliver less than asked for; the resize after each read trims
        // the buffer to what came. End of data and a read error both end in false.
        while (m_buffer.size() < size) {
            const qsizetype had = m_buffer.size();
            m_buffer.resize(had + want);
            const qint64 got = m_in.read(m_buffer.data() + had, want);
            m_buffer.resize(had + std::max<qint64>(got, 0));
            if (got <= 0)
                return false;
        }
        return true;
    }

    QIODevice& m_in;
    QByteArray m_buffer;
    qsizetype m_at = 0;
};

// The fields that start a row, in file order. Read uses one instance for all rows, so fore and
// back may still hold an earlier row's colours and count only when their flag is set.
struct RowHead {
    uint8_t level = 0;
    uint8_t check = 0;
    uint8_t flags = 0;
    uint32_t fore = 0;
    uint32_t back = 0;
    CellValue text;
};

bool readRowHead(Cursor& cursor, RowHead& row, QString& scratch, QString& error)
{
    if (!cursor.u8(row.level) || !cursor.u8(row.check) || !cursor.u8(row.flags)) {
        error = QStringLiteral("a short record");
        return false;
    }
    if (row.level > FileLevel || row.flags & ~KnownFlags) {
        error = QStringLiteral("a row of level %1, flags %2").arg(row.level).arg(row.flags);
        return false;
    }
    // Files allow 0 or 1, the root and groups up to 2. Read adds up the values of the files to
    // count the checked ones, so a 2 there would count one file twice.
    if (row.check > (row.level == FileLevel ? 1 : 2)) {
        error = QStringLiteral("a check value of %1 on level %2").arg(row.check).arg(row.level);
        return false;
    }
    // Evaluated left to right, which is the order in the file: fore colour, back colour, text. A
    // colour whose flag is clear takes no bytes and is not read.
    if (((row.flags & FlagFore) && !cursor.u32(row.fore)) || ((row.flags & FlagBack) && !cursor.u32(row.back)) ||
        !cursor.value(row.text, scratch)) {
        error = QStringLiteral("a short record or a bad row text");
        return false;
    }
    return true;
}

// Reads the cells that end a record and hands each to apply(key index, value).
template <class Apply>
bool readCells(Cursor& cursor, size_t keyCount, QString& scratch, QString& error, Apply&& apply)
{
    uint8_t cellCount = 0;
    if (!cursor.u8(cellCount) || cellCount > keyCount) {
        error = QStringLiteral("a bad cell count");
        return false;
    }
    CellValue value;
    for (uint8_t i = 0; i < cellCount; ++i) {
        uint8_t key = 0;
        // The index is checked before apply sees it, so the caller may use it on its key table
        // directly.
        if (!cursor.u8(key) || key >= keyCount || !cursor.value(value, scratch)) {
            error = QStringLiteral("a bad cell");
            return false;
        }
        apply(key, value);
    }
    // The cells must fill the record exactly; leftover bytes mean that writer and reader disagree
    // about its layout.
    if (!cursor.atEnd()) {
        error = QStringLiteral("bytes after the last cell of a record");
        return false;
    }
    return true;
}

}  // namespace

namespace ResultRowCodec {

// Cells are saved under their position in this list, and the names go into the header. Read
// resolves them from there, so reordering the list leaves saved files readable. Count and position
// are one byte each.
const QStringList& CellKeys()
{
    static const QStringList keys = {
        QStringLiteral("anz"),    QStringLiteral("Sel"),     QStringLiteral("size"),  QStringLiteral("sizeG"),
        QStringLiteral("date"),   QStringLiteral("dateE"),   QStringLiteral("attr"),  QStringLiteral("attr2"),
        QStringLiteral("path"),   QStringLiteral("pathA"),   QStringLiteral("archiv"), QStringLiteral("tmppath"),
        QStringLiteral("owner"),  QStringLiteral("hardlinks"), QStringLiteral("id")};
    return keys;
}

Result Write(TreeGridStore& store, QIODevice& out, const Step& step)
{
    Result result;
    const QStringList& names = CellKeys();
    // The place of each store key in the key table; cells of other keys are no result cells.
    std::vector<int16_t> slotOf;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Key ids belong to the store, positions to the file, and slotOf leads from one to the
        // other: if "size" had the id 7, slotOf[7] would be 2. Gaps hold -1.
        const KeyId key = store.key(names[i]);
        if (key >= slotOf.size())
            slotOf.resize(key + 1, -1);
        slotOf[key] = static_cast<int16_t>(i);
    }

    const RowId top = store.firstChild(NoRow);
    const int64_t total = store.rowCount();
    RecordWriter writer;
    std::vector<std::pair<uint8_t, CellValue>> cells;

    auto writeRow = [&](RowId row) {
        const int level = store.level(row);
        // Read knows no deeper level, so such a row makes the whole save fail instead of being
        // dropped.
        if (level > FileLevel)
            return false;
        uint8_t flags = 0;
        const std::optional<OleColor> fore = store.foreColor(row);
        const std::optional<OleColor> back = store.backColor(row);
        if (store.expanded(row))
            flags |= FlagExpanded;
        if (store.bold(row))
            flags |= FlagBold;
        if (fore)
            flags |= FlagFore;
        if (back)
            flags |= FlagBack;
        writer.u8(static_cast<uint8_t>(level));
        writer.u8(static_cast<uint8_t>(store.check(row)));
        writer.u8(flags);
        if (fore)
            writer.u32(*fore);
        if (back)
            writer.u32(*back);
        writer.value(store.text(row));
        // The count goes first, so the cells are gathered before they are written.
        cells.clear();
        store.forEachCell(row, [&](KeyId key, CellValue&& value) {
            if (key < slotOf.size() && slotOf[key] >= 0)
                cells.emplace_back(static_cast<uint8_t>(slotOf[key]), std::move(value));
        });
        writer.u8(static_cast<uint8_t>(cells.size()));
        for (const auto& [index, value] : cells) {
            writer.u8(index);
            writer.value(value);
        }
        return writer.end();
    };

    // Runs after each complete record. The buffer is flushed only here and at the very end, so no
    // record is cut while its length is still open. A true result from step stops the save, and
    // what is still in the buffer is not written.
    auto finishRow = [&]() -> bool {
        ++result.rows;
        if (writer.size() >= FlushBytes && !writer.flushTo(out)) {
            result.outcome = Outcome::Failed;
            return false;
        }
        if (step && step(result.rows, total)) {
            result.outcome = Outcome::Stopped;
            return false;
        }
        return true;
    };

    // An empty store writes nothing at all, not even a header.
    if (top == NoRow)
        return result;

    // Header and root row share this record: writeRow(top) appends to it and closes it. That keeps
    // the number of records equal to the number of rows.
    writer.begin();
    writer.bytes(Magic, sizeof Magic);
    writer.u16(Version);
    // Includes the root row. Read compares it with the count its caller expects.
    writer.u32(static_cast<uint32_t>(total));
    writer.u8(static_cast<uint8_t>(names.size()));
    for (const QString& name : names) {
        const QByteArray bytes = name.toUtf8();
        writer.u8(static_cast<uint8_t>(bytes.size()));
        writer.bytes(bytes.constData(), bytes.size());
    }
    if (!writeRow(top)) {
        result.outcome = Outcome::Failed;
        return result;
    }
    if (!finishRow())
        return result;

    // Depth first below the top row: a group, then its files.
    RowId row = store.firstChild(top);
    while (row != NoRow) {
        writer.begin();
        if (!writeRow(row)) {
            result.outcome = Outcome::Failed;
            return result;
        }
        if (!finishRow())
            return result;
        if (const RowId child = store.firstChild(row); child != NoRow) {
            row = child;
            continue;
        }
        // Climbs from the last file of a group until a sibling is found. Groups A with a1 and a2,
        // and B, come out as A, a1, a2, B. Stopping at top keeps the walk inside its subtree.
        while (row != NoRow && row != top && store.nextSibling(row) == NoRow)
            row = store.parent(row);
        row = (row == NoRow || row == top) ? NoRow : store.nextSibling(row);
    }
    // Writes the remainder that never reached FlushBytes.
    if (!writer.flushTo(out))
        result.outcome = Outcome::Failed;
    return result;
}

Result Read(QIODevice& in, int64_t records, TreeGridStore& store, RowId root, const Step& step)
{
    Result result;
    auto fail = [&result](QString error) {
        result.outcome = Outcome::Failed;
        result.error = std::move(error);
        return result;
    };
    if (records < 1)
        return fail(QStringLiteral("a record count of %1").arg(records));

    RecordReader reader(in);
    const char* body = nullptr;
    uint32_t length = 0;
    QString error;
    if (!reader.next(body, length, error))
        return fail(error);

    Cursor header(body, length);
    const uint8_t* magic = nullptr;
    uint16_t version = 0;
    uint32_t count = 0;
    uint8_t keyCount = 0;
    if (!header.bytes(sizeof Magic, magic) || std::memcmp(magic, Magic, sizeof Magic) != 0)
        return fail(QStringLiteral("no saved search result"));
    if (!header.u16(version) || version != Version)
        return fail(QStringLiteral("format version %1").arg(version));
    if (!header.u32(count) || count != records)
        return fail(QStringLiteral("%1 records where %2 were expected").arg(count).arg(records));
    if (!header.u8(keyCount))
        return fail(QStringLiteral("a short root record"));
    // Maps the positions used in the file to the key ids of this store, which need not be those of
    // the store that was saved.
    std::vector<KeyId> keys;
    keys.reserve(keyCount);
    for (uint8_t i = 0; i < keyCount; ++i) {
        uint8_t size = 0;
        const uint8_t* name = nullptr;
        if (!header.u8(size) || size == 0 || size > MaxKeyBytes || !header.bytes(size, name))
            return fail(QStringLiteral("a bad cell key"));
        const QString key = QString::fromUtf8(reinterpret_cast<const char*>(name), size);
        // The row text has its own field; a key naming it would overwrite the text.
        if (store.key(key) == TextKey)
            return fail(QStringLiteral("a bad cell key"));
        keys.push_back(store.key(key));
    }
    RowHead row;
    QString scratch;
    // The root row is decoded and checked but not applied: its cells go to an empty function, and
    // the row passed in as root stays as the caller made it.
    if (!readRowHead(header, row, scratch, error) ||
        !readCells(header, keys.size(), scratch, error, [](uint8_t, const CellValue&) {}))
        return fail(error);
    if (row.level != 0)
        return fail(QStringLiteral("a root record of level %1").arg(row.level));
    result.rows = 1;
    if (step && step(result.rows, records)) {
        result.outcome = Outcome::Stopped;
        return result;
    }

    // A record is applied while it is read: on a failure the caller clears the whole store anyway.
    RowId group = NoRow;
    // The record count ends the loop, not the end of the data, so running out of records earlier
    // is an error.
    while (result.rows < records) {
        if (!reader.next(body, length, error))
            return fail(error);
        Cursor cursor(body, length);
        if (!readRowHead(cursor, row, scratch, error))
            return fail(error);
        RowId parent = root;
        if (row.level == 0)
            return fail(QStringLiteral("a second root record"));
        if (row.level == FileLevel) {
            if (group == NoRow)
                return fail(QStringLiteral("a file row before the first group"));
            // A file belongs to the group read last, which is why the order of the records
            // matters.
            parent = group;
        }
        const RowId id = store.addRow(parent, row.text);
        // Releases the text shared with scratch, so that the cells below can decode into the same
        // buffer.
        row.text = CellValue();
        if (row.level == 1) {
            group = id;
        } else {
            ++result.fileRows;
            result.checkedFiles += row.check;
        }
        // Setters are called only for what the record carries; everything else stays as addRow
        // left it.
        if (row.check != 0)
            store.setCheck(id, row.check);
        if (row.flags & FlagBold)
            store.setBold(id, true);
        if (row.flags & FlagFore)
            store.setForeColor(id, row.fore);
        if (row.flags & FlagBack)
            store.setBackColor(id, row.back);
        if (!readCells(cursor, keys.size(), scratch, error,
                       [&](uint8_t key, const CellValue& value) { store.setCell(id, keys[key], value); }))
            return fail(error);
        if (row.flags & FlagExpanded)
            store.setExpanded(id, true);
        ++result.rows;
        // Stopping keeps the rows added so far in the store, and result.rows tells how many
        // records were taken, the root included.
        if (step && step(result.rows, records)) {
            result.outcome = Outcome::Stopped;
            return result;
        }
    }
    return result;
}

}  // namespace ResultRowCodec
