/*
 * Saves a grid row to a data stream and rebuilds it below a given anchor row. Writing and reading
 * must name the same fields in the same order and widths, since the stream carries no field names
 * except the cells' keys. Reading takes in the entire record and checks it before it adds a row,
 * then applies the fields through the store's setters. Child rows are not part of a record; the
 * saved level tells where the row belongs.
 */
#include "kit/TreeGridStore.h"

#include <QDataStream>

// One record per row: a version byte, then level, text, check, flags, looks, item data and the
// cells by key name. Values are a type byte followed by their payload.

namespace {

constexpr quint8 RecordVersion = 1;
constexpr quint8 SavedExpanded = 1;
constexpr quint8 SavedBold = 2;
constexpr quint8 SavedItemIsText = 4;

void writeValue(QDataStream& out, const CellValue& value)
{
    // The type byte is the CellType number itself, so renumbering that enum would change the
    // meaning of saved records.
    out << static_cast<quint8>(value.type());
    switch (value.type()) {
    case CellType::Int:
        out << static_cast<qint64>(value.toInt());
        break;
    case CellType::Double:
        out << value.toDouble();
        break;
    case CellType::Date:
        out << static_cast<qint64>(value.dateMs());
        break;
    case CellType::Text:
        out << value.toText();
        break;
    case CellType::Empty:
        break;
    }
}

// False means an unknown type byte. A payload cut short still returns true with a zero or empty
// value, so the caller must check the stream's status as well.
bool readValue(QDataStream& in, CellValue& value)
{
    quint8 type = 0;
    in >> type;
    switch (static_cast<CellType>(type)) {
    case CellType::Empty:
        value = CellValue();
        return true;
    case CellType::Int: {
        qint64 number = 0;
        in >> number;
        value = CellValue(int64_t{number});
        return true;
    }
    case CellType::Double: {
        double number = 0;
        in >> number;
        value = CellValue(number);
        return true;
    }
    case CellType::Date: {
        qint64 msecs = 0;
        in >> msecs;
        value = CellValue::fromDateMs(msecs);
        return true;
    }
    case CellType::Text: {
        QString text;
        in >> text;
        value = CellValue(text);
        return true;
    }
    }
    return false;
}

void writeColour(QDataStream& out, std::optional<OleColor> colour)
{
    // The colour word is written even when there is no colour, which keeps the layout fixed for
    // the reader; the first byte tells an absent colour from colour 0.
    out << static_cast<quint8>(colour.has_value()) << static_cast<quint32>(colour.value_or(0));
}

}  // namespace

void TreeGridStore::writeRow(QDataStream& out, RowId id) const
{
    const Row& row = at(id);
    out << RecordVersion << static_cast<quint8>(row.level);
    writeValue(out, text(id));
    // The record has its own flag bits, so it does not depend on the values of the flags in
    // memory.
    quint8 flags = 0;
    if (row.flags & Expanded)
        flags |= SavedExpanded;
    if (row.flags & Bold)
        flags |= SavedBold;
    if (row.flags & ItemIsText)
        flags |= SavedItemIsText;
    out << static_cast<quint8>(row.check) << flags;
    writeColour(out, backColor(id));
    writeColour(out, foreColor(id));
    out << static_cast<qint16>(picture(id)) << static_cast<quint8>(rowStyle(id));
    if (row.flags & ItemIsText)
        out << itemText(id);
    else
        out << static_cast<qint32>(itemData(id));
    out << static_cast<quint16>(row.cellCount);
    uint32_t at = row.cellBegin;
    for (int i = 0; i < row.cellCount; ++i) {
        const CellView cell = readCell(at);
        // Cells are saved by key name, and the reader looks each name up with key(), so the
        // numbers of the keys may differ between the two stores.
        out << m_keyNames[cell.key];
        writeValue(out, decode(cell));
        // Cells take differing numbers of words, so the step comes from the cell's own first word.
        at += cellWords(m_cellWords[at]);
    }
}

RowId TreeGridStore::readRowBelow(QDataStream& in, RowId anchor)
{
    // Marks the stream as corrupt, which lets a caller tell a bad record from a NoRow returned
    // with the stream still in order.
    auto corrupt = [&in] {
        in.setStatus(QDataStream::ReadCorruptData);
        return NoRow;
    };
    quint8 version = 0;
    quint8 level = 0;
    in >> version >> level;
    if (in.status() != QDataStream::Ok || version != RecordVersion)
        return corrupt();
    CellValue rowText;
    quint8 check = 0;
    quint8 flags = 0;
    quint8 hasBack = 0;
    quint8 hasFore = 0;
    quint32 back = 0;
    quint32 fore = 0;
    qint16 picture = -1;
    quint8 style = 0;
    if (!readValue(in, rowText))
        return corrupt();
    in >> check >> flags >> hasBack >> back >> hasFore >> fore >> picture >> style;
    QString item;
    qint32 itemNumber = 0;
    if (flags & SavedItemIsText)
        in >> item;
    else
        in >> itemNumber;
    quint16 cellCount = 0;
    in >> cellCount;
    // Cells are gathered here first, so a record that breaks off halfway leaves the grid
    // unchanged.
    std::vector<std::pair<QString, CellValue>> cells(cellCount);
    for (auto& [name, value] : cells) {
        in >> name;
        if (!readValue(in, value))
            return corrupt();
    }
    // Reads past the end give zeros and set the status, so this one check covers the fields since
    // the version.
    if (in.status() != QDataStream::Ok)
        return NoRow;

    // Without an anchor the level counts as -1, so level 0 is accepted. A record no deeper than
    // the anchor does not belong below it: it is consumed, but no row is added.
    const int anchorLevel = anchor == NoRow ? -1 : this->level(anchor);
    if (level <= anchorLevel)
        return NoRow;
    RowId parent = anchor;
    // Walks down last children to the level just above the record's. From an anchor at level 0, a
    // record of level 2 takes one step, to the anchor's last child. A missing level in between
    // makes the record corrupt.
    for (int at = anchorLevel; at < level - 1; ++at) {
        parent = lastChild(parent);
        if (parent == NoRow)
            return corrupt();
    }

    const RowId id = addRow(parent, rowText);
    setCheck(id, check);
    setBold(id, flags & SavedBold);
    if (hasBack)
        setBackColor(id, back);
    if (hasFore)
        setForeColor(id, fore);
    setPicture(id, picture);
    // The byte can hold up to 255, so it is capped at the highest named style.
    setRowStyle(id, std::min<int>(style, MaxNamedStyle));
    if (flags & SavedItemIsText)
        setItemText(id, item);
    else
        setItemData(id, itemNumber);
    for (const auto& [name, value] : cells)
        setCell(id, key(name), value);
    setExpanded(id, flags & SavedExpanded);
    return id;
}
