#pragma once

#include "kit/CellFormat.h"
#include "kit/CellValue.h"
#include "kit/ChunkedVector.h"
#include "kit/Fenwick.h"
#include "kit/RowIdList.h"
#include "kit/StringPool.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QDataStream;

// Identity of a row: valid while the row lives, never reused before clear().
using RowId = uint32_t;
inline constexpr RowId NoRow = 0xFFFFFFFFu;

// A cell key, interned per store and compared without regard to case.
using KeyId = uint16_t;
// The row's own text; the key "__Tree" names it.
inline constexpr KeyId TextKey = 0;
// A key no cell has: a column bound to it shows only shown texts.
inline constexpr KeyId NoKey = 0xFFFFu;

// A colour as the settings and the result rows keep it: 0x00BBGGRR.
using OleColor = uint32_t;

// 0 and 1 compare texts without regard to case, 1 in natural order (digit runs by value);
// 2 compares numbers (dates by their time).
enum class SortKind : uint8_t { Text = 0, NaturalText = 1, Numeric = 2 };
struct SortKey {
    KeyId key = TextKey;
    SortKind kind = SortKind::NaturalText;
    bool descending = false;
};
using SortDefinition = std::vector<SortKey>;

// Contains is the grid's match mode 3: part of the text, without regard to case.
enum class FindMode { Equals, Contains };

struct ColumnDef {
    KeyId key = NoKey;
    QString title;
    QString tooltip;
    bool visible = true;
    int width = 0;
    CellFormat format;
    int alignment = 0;
    int marginLeft = 0;
    int marginRight = 0;
    // The column shows the cell of its key as a check box (0 or 1).
    bool checkBox = false;
};

struct LevelStyle {
    bool bold = false;
    std::optional<OleColor> back;
    std::optional<OleColor> fore;
    double fontSize = 0;  // 0: the grid's font size
    CellFormat format;    // of the row text
    std::array<int, 3> checkPictures{-1, -1, -1};  // unchecked, checked, partly
    SortDefinition sort;
};

// A named row style; rows refer to it by number, so changing it changes them all.
struct NamedStyle {
    double fontSize = 0;
    bool bold = false;
};

// Told about changes so a view can follow. Outside a redraw bracket every change is told exactly:
// shown rows that appear or go are announced before the store changes and confirmed after, so a
// flat view can keep its row count in step. Inside a bracket the first structural change announces a
// reset (storeResetting) and nothing else is told until redraw is on again, which ends it (storeReset);
// a bracket that only changed contents ends with allRowsChanged instead.
class TreeGridListener {
public:
    virtual ~TreeGridListener() = default;
    virtual void rowAdded(RowId) {}
    virtual void rowRemoving(RowId) {}
    virtual void rowChanged(RowId) {}
    virtual void expansionChanged(RowId) {}
    // The shown rows [first, first + count) in display order are about to appear or to go.
    virtual void shownRowsInserting(int64_t /*first*/, int64_t /*count*/) {}
    virtual void shownRowsInserted() {}
    virtual void shownRowsRemoving(int64_t /*first*/, int64_t /*count*/) {}
    virtual void shownRowsRemoved() {}
    virtual void storeResetting() {}
    virtual void storeReset() {}
    virtual void allRowsChanged() {}
};

// The store behind a tree grid: rows with stable ids, cells by key, check states, looks, numbering,
// expansion, highlight and current row, sort, find and row records. It holds a million rows in
// about 150 to 200 bytes each; numbers are worked out on demand in O(log n), so adding rows never
// pays for them. Removed rows stay as tombstones until the redraw bracket closes, so a bottom-up
// loop of removals moves nothing in memory. Everything runs on one thread.
class TreeGridStore {
public:
    TreeGridStore();
    TreeGridStore(const TreeGridStore&) = delete;
    TreeGridStore& operator=(const TreeGridStore&) = delete;
    ~TreeGridStore();

    // Keys
    KeyId key(QStringView name);
    QString keyName(KeyId key) const;

    // Structure. parent NoRow adds a top-level row.
    RowId addRow(RowId parent, const CellValue& text = {});
    void removeRow(RowId row);
    void clear();
    bool isLive(RowId row) const { return row < m_rows.size() && !(m_rows[row].flags & Dead); }
    RowId lastAdded() const { return m_rows.empty() ? NoRow : static_cast<RowId>(m_rows.size() - 1); }
    RowId parent(RowId row) const { return at(row).parent; }
    int level(RowId row) const { return at(row).level; }
    // parent NoRow: the top-level rows.
    uint32_t childCount(RowId parent) const;
    RowId child(RowId parent, uint32_t index) const;
    RowId firstChild(RowId parent) const;
    RowId lastChild(RowId parent) const;
    RowId nextSibling(RowId row) const;
    RowId previousSibling(RowId row) const;

    // Numbering: by default every row in tree order, expanded or not; a branch numbering lists only
    // the children of the row named by a path of row texts ("\" and the text of each row from the
    // top), so "\" + the root's text lists the groups.
    void setDefaultNumbering() { m_branch = NoRow; }
    bool setBranchNumbering(QStringView path);
    bool isBranchNumbering() const { return m_branch != NoRow; }
    int64_t rowCount() const;
    RowId rowAt(int64_t number) const;
    int64_t numberOf(RowId row) const;
    // The rows a flat view shows: the top-level rows and the children of expanded rows.
    int64_t displayRowCount() const;
    RowId displayRowAt(int64_t displayRow) const;
    int64_t displayRowOf(RowId row) const;

    // Content
    CellValue text(RowId row) const;
    void setText(RowId row, const CellValue& text);
    CellValue cell(RowId row, KeyId key) const;
    CellValue cell(RowId row, QStringView key) { return cell(row, this->key(key)); }
    void setCell(RowId row, KeyId key, const CellValue& value);
    void setCell(RowId row, QStringView key, const CellValue& value) { setCell(row, this->key(key), value); }
    bool hasCell(RowId row, KeyId key) const;
    // Calls f(key, value) for every cell the row has, empty ones left out, in one pass over the row.
    template <class F>
    void forEachCell(RowId row, F&& f) const
    {
        const Row& r = at(row);
        uint32_t word = r.cellBegin;
        for (int i = 0; i < r.cellCount; ++i) {
            const CellView view = readCell(word);
            if (view.type != CellType::Empty)
                f(view.key, decode(view));
            word += cellWords(m_cellWords[word]);
        }
    }
    // The cell as a whole number without building a value: empty 0.
    int64_t cellInt(RowId row, KeyId key) const;
    // The length of the cell's plain text form (UTF-16 units); a text's length is read without
    // building the text. Empty 0.
    int64_t cellTextLength(RowId row, KeyId key) const;
    // The cell's plain text form as a view into the pool, or into scratch where it must be built or
    // widened; valid until the next change of the store or of scratch. Saves building a QString per
    // row in long loops.
    QStringView cellTextView(RowId row, KeyId key, QString& scratch) const;
    // A text that the column shows for the row instead of its cell, until cleared.
    void setShownText(RowId row, int column, const QString& text);
    std::optional<QString> shownText(RowId row, int column) const;
    void clearShownTexts(int column);
    QString displayText(RowId row, int column, const QLocale& locale = QLocale()) const;

    int32_t itemData(RowId row) const;
    void setItemData(RowId row, int32_t value);
    QString itemText(RowId row) const;
    void setItemText(RowId row, const QString& text);
    int picture(RowId row) const;
    void setPicture(RowId row, int picture);
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // Checks and looks
    int check(RowId row) const { return at(row).check; }
    void setCheck(RowId row, int value);
    std::optional<OleColor> backColor(RowId row) const { return colour(m_backPalette, at(row).back); }
    std::optional<OleColor> foreColor(RowId row) const { return colour(m_forePalette, at(row).fore); }
    void setBackColor(RowId row, OleColor colour);
    void setForeColor(RowId row, OleColor colour);
    bool bold(RowId row) const { return at(row).flags & Bold; }
    void setBold(RowId row, bool bold);
    int rowStyle(RowId row) const { return at(row).flags >> StyleShift; }
    void setRowStyle(RowId row, int style);
    NamedStyle& namedStyle(int style);
    LevelStyle& levelStyle(int level);
    const LevelStyle& levelStyle(int level) const;

    // Columns, numbered from 0 as the grid does.
    void setColumnCount(int count);
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    ColumnDef& column(int number) { return m_columns.at(number); }
    const ColumnDef& column(int number) const { return m_columns.at(number); }

    // Expansion
    bool expanded(RowId row) const { return at(row).flags & Expanded; }
    void setExpanded(RowId row, bool expanded);

    // Highlight (the multi-selection, in default numbering order) and the current row.
    RowId currentRow() const { return m_current; }
    // Makes the row current and expands its ancestors so that it can be shown; NoRow for none.
    void setCurrentRow(RowId row);
    bool highlighted(RowId row) const { return at(row).flags & Highlighted; }
    void setHighlighted(RowId row, bool highlighted);
    uint32_t highlightedCount() const { return m_top.subtree[High]; }
    RowId highlightedAt(uint32_t index) const;
    void setAllHighlighted(bool highlighted);

    // Sort: the children of one parent, or of every row of the level above, by the level's
    // definition. Stable; rows with equal keys keep their order.
    void sortChildren(RowId parent, const SortDefinition& definition);
    void sortLevel(int level);

    // The number of the first row from `from` to `to` (current numbering) whose text, or cell of
    // key, matches; -1 when none.
    int64_t find(int64_t from, int64_t to, QStringView text, FindMode mode, KeyId key = TextKey) const;

    // The rows whose shown text in column is longest, by character count, up to count per level:
    // fitting a column measures only these. Numbers count their digits, dates the date form.
    std::vector<RowId> widestTextRows(int column, size_t count) const;

    // Redraw bracket: while off, nothing is reported; on again, tombstones are compacted and one
    // reset is reported when anything changed.
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }
    void setListener(TreeGridListener* listener) { m_listener = listener; }

    // Row records: everything of a row (level, text, check, expansion, looks, item data, cells).
    void writeRow(QDataStream& out, RowId row) const;
    // Reads one record and adds its row at its saved level below anchor (NoRow: from the top): as a
    // child of the last row one level up on anchor's last-child path. A record not deeper than
    // anchor is read but not added. NoRow when nothing was added; a bad record sets the stream's
    // status to ReadCorruptData.
    RowId readRowBelow(QDataStream& in, RowId anchor);

    size_t bytesReserved() const;
    // Grows with every change that can change a shown text or its width (texts, cells, rows, bold,
    // styles, pictures), not with expansion, checks, colours or the highlight.
    uint64_t contentVersion() const { return m_contentVersion; }

private:
    enum Flag : uint8_t { Dead = 1, Expanded = 2, Highlighted = 4, Bold = 8, ItemIsText = 16 };
    static constexpr unsigned StyleShift = 5;
    static constexpr int MaxNamedStyle = 7;
    // The four weightings of the numbering: every row, the rows shown, the live children and the
    // highlighted rows.
    enum Tree { All = 0, Visible = 1, Live = 2, High = 3 };
    static constexpr uint32_t NoList = 0xFFFFFFFFu;
    static constexpr size_t SmallList = 32;

    // 32 bytes per row: the text payload, family links, the place of its cells and its looks.
    struct Row {
        uint32_t textLo;
        uint32_t textHi;
        RowId parent;
        uint32_t position;   // in the parent's child list, tombstones included
        uint32_t cellBegin;  // first word of the row's cells
        uint32_t list;       // own child list or NoList
        uint16_t back;       // back-colour palette index, 0 none
        uint8_t fore;        // fore-colour palette index, 0 none
        uint8_t cellCount;
        CellType textType;
        uint8_t level;
        uint8_t check;
        uint8_t flags;       // Flag bits, the named style number in the top three
    };
    static_assert(sizeof(Row) == 32);

    // A cell is a header word (key, type, width) and one or two payload words: whole numbers that
    // fit 32 bits and text ids take one, everything else two. A row's cells lie together.
    struct CellView {
        KeyId key;
        CellType type;
        uint64_t bits;
    };
    static uint32_t cellWords(uint32_t header) { return 2 + ((header >> 20) & 1); }
    CellView readCell(uint32_t at) const;
    // The cell of key, or the row text for TextKey; type Empty when the row has no such cell.
    CellView cellOrText(RowId row, KeyId key) const;

    // Built per tree on first use, then kept up to date until the list is reordered or compacted.
    struct ListIndex {
        std::array<Fenwick, 4> trees;
        std::array<bool, 4> built{false, false, false, false};
    };
    // 40 bytes per row with children; the few indexed lists keep their index beside them.
    struct ChildList {
        RowIdList ids;
        uint32_t dead = 0;
        // Sums of the children's weights per tree; subtree[Live] counts the live children.
        std::array<uint32_t, 4> subtree{0, 0, 0, 0};
        mutable bool indexed = false;
    };
    using Delta = std::array<int64_t, 4>;

    // Inline, as nearly every call reads a row: only the throw is out of line.
    const Row& at(RowId row) const
    {
        if (row >= m_rows.size()) [[unlikely]]
            noSuchRow();
        return m_rows[row];
    }
    Row& at(RowId row)
    {
        if (row >= m_rows.size()) [[unlikely]]
            noSuchRow();
        return m_rows[row];
    }
    [[noreturn]] static void noSuchRow();
    ChildList& containing(RowId row);
    const ChildList& containing(RowId row) const;
    const ChildList* listOf(RowId parent) const;
    ChildList& ensureList(RowId parent);

    uint32_t weight(RowId row, Tree tree) const;
    bool uniform(const ChildList& list, Tree tree) const;
    const Fenwick& ensureIndex(const ChildList& list, Tree tree) const;
    ListIndex* indexOf(const ChildList& list) const;
    void dropIndex(ChildList& list);
    uint64_t prefix(const ChildList& list, uint32_t position, Tree tree) const;
    uint32_t locate(const ChildList& list, uint64_t unit, Tree tree, uint64_t& before) const;
    void applyDelta(RowId row, Delta delta);
    RowId descend(Tree tree, int64_t number) const;
    int64_t rankOf(RowId row, Tree tree) const;
    RowId liveAfter(const ChildList& list, uint32_t position) const;
    RowId liveBefore(const ChildList& list, uint32_t position) const;
    RowId nextInTreeOrder(RowId row) const;
    void markDead(RowId row);
    void compactList(ChildList& list);
    void compactLists();

    void encode(const CellValue& value, CellType& type, uint32_t& lo, uint32_t& hi);
    CellValue decode(CellType type, uint32_t lo, uint32_t hi) const;
    CellValue decode(const CellView& cell) const;
    // Word index of the cell of key in the row, or -1.
    int64_t findCell(const Row& row, KeyId key) const;
    // setCell of a row other than the one written last, or of a key it may hold: finds the cell,
    // writes it in place or moves the row's cells to the end.
    void rewriteCell(RowId id, Row& row, uint32_t header, uint32_t lo, uint32_t hi);
    // Adds the cell at the end of the words, where the row's cells end.
    void appendCell(RowId id, Row& row, uint32_t header, uint32_t lo, uint32_t hi);
    uint32_t rowWords(const Row& row) const;
    // One bit per key, shared by keys 64 apart: a clear bit proves the row lacks the key.
    static uint64_t keyBit(KeyId key) { return uint64_t{1} << (key & 63); }
    uint64_t keyMask(const Row& row) const;
    void compactCells();
    static uint16_t paletteIndex(std::vector<OleColor>& palette, QHash<OleColor, uint16_t>& lookup, size_t limit,
                                 OleColor colour);
    static std::optional<OleColor> colour(const std::vector<OleColor>& palette, uint16_t index);
    QStringView textView(CellType type, uint32_t lo, uint32_t hi, QString& scratch) const;

    void changed(RowId row);
    // Around a change of many rows at once: outside a bracket a reset, inside the bracket's one.
    void resetBegins();
    void resetEnds();
    // Around a change of the shown rows [first, first + count): exact outside a bracket.
    bool shownInserting(int64_t first, int64_t count);
    bool shownRemoving(int64_t first, int64_t count);
    // One key's values in the scratch, as the comparison of two rows reads them.
    struct SortColumn {
        const double* numbers;  // of a numeric key, by the row's position in the list
        const uint32_t* texts;  // of a text key, the same
        SortKind kind;
        bool descending;
    };
    // Each row's sort keys, read once per list, and the order being sorted. A level sort keeps one
    // for all its lists, so that sorting many short lists allocates nothing per list.
    struct SortScratch {
        std::vector<double> numbers;  // key k of the row at position i: [k * count + i]
        std::vector<uint32_t> texts;  // the same for text keys
        std::vector<SortColumn> columns;
        std::vector<uint32_t> order;
        std::vector<RowId> ids;
    };
    void sortList(ChildList& list, const SortDefinition& definition, SortScratch& scratch);

    // Sort support (TreeGridSort.cpp)
    // Numeric keys sort by number, text keys by pooled text id.
    double sortNumber(RowId row, const SortKey& key) const;
    uint32_t sortText(RowId row, const SortKey& key);
    CellView sortCell(RowId row, const SortKey& key) const;
    int compareTexts(uint32_t left, uint32_t right, SortKind kind) const;

    ChunkedVector<Row> m_rows;
    ChunkedVector<uint32_t, 16> m_cellWords;
    size_t m_garbageWords = 0;
    // The row whose cells end at the end of m_cellWords, with the keyBit of each of its cells, so
    // that filling a row just added does not read its cells once per cell. NoRow: not known.
    RowId m_lastWritten = NoRow;
    uint64_t m_lastWrittenKeys = 0;
    StringPool m_strings;
    std::deque<ChildList> m_lists;
    ChildList m_top;
    std::vector<ChildList*> m_dirtyLists;
    mutable std::unordered_map<const ChildList*, std::unique_ptr<ListIndex>> m_indexes;
    std::vector<std::vector<uint32_t>> m_shown;  // per column: text id + 1 per row, 0 none

    std::vector<QString> m_keyNames;
    QHash<QString, KeyId> m_keys;
    std::vector<OleColor> m_backPalette;
    QHash<OleColor, uint16_t> m_backIndex;
    std::vector<OleColor> m_forePalette;
    QHash<OleColor, uint16_t> m_foreIndex;
    // Few rows carry item data or a picture, so they are kept beside the rows.
    QHash<RowId, int32_t> m_itemData;
    QHash<RowId, int16_t> m_pictures;

    std::vector<ColumnDef> m_columns;
    std::vector<LevelStyle> m_levels;
    std::vector<NamedStyle> m_namedStyles;
    QString m_tag;

    RowId m_branch = NoRow;
    RowId m_current = NoRow;
    bool m_redraw = true;
    bool m_pendingReset = false;
    bool m_pendingContent = false;
    uint64_t m_contentVersion = 0;
    TreeGridListener* m_listener = nullptr;
};
