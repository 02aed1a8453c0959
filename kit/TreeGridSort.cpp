/*
 * Sorts the child list of one parent, or the lists of a whole level, by one or more keys. For each
 * list the key values are first gathered into plain columns, then an array of places is sorted
 * against them, and finally the row ids are put in that order and the rows' positions renewed.
 * Numeric keys compare as doubles; other keys compare as pooled text ids, naturally or without
 * regard to case. The sort is stable, so rows equal in all keys keep their former order.
 */
#include "kit/TreeGridStore.h"

#include <QAnyStringView>
#include <algorithm>
#include <numeric>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char32_t folded(char16_t c)
{
    // ASCII letters are folded by arithmetic, and Qt's case tables serve the rest. Folding works
    // on single UTF-16 units.
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? c + 32 : c;
    return QChar(c).toCaseFolded().unicode();
}

char16_t unit(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

char16_t unit(QLatin1StringView text, qsizetype i)
{
    // Where char is signed, a plain conversion would turn the Latin-1 byte 0xE9 into 0xFFE9; going
    // through uchar keeps it 0x00E9.
    return static_cast<uchar>(text.data()[i]);
}

// Case-blind order in which digit runs compare by their value: "file2" before "file10".
template <class Left, class Right>
int naturalCompare(Left left, Right right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        // Texts sorted side by side mostly share a long start: equal units that are no digits
        // need no folding.
        if (unit(left, i) == unit(right, j) && !isDigit(unit(left, i))) {
            ++i;
            ++j;
            continue;
        }
        // Digits get here even when they are equal, because a run has to be measured from its
        // start. Skipping the shared 1 of "19" and "103" would leave 9 against 03 and put 19 last.
        if (isDigit(unit(left, i)) && isDigit(unit(right, j))) {
            while (i < left.size() && unit(left, i) == u'0')
                ++i;
            while (j < right.size() && unit(right, j) == u'0')
                ++j;
            qsizetype endLeft = i;
            qsizetype endRight = j;
            while (endLeft < left.size() && isDigit(unit(left, endLeft)))
                ++endLeft;
            while (endRight < right.size() && isDigit(unit(right, endRight)))
                ++endRight;
            // With leading zeros gone, the longer run is the larger number: for "file2" and
            // "file10" it is one digit against two, so -1. No run is converted to a number, so
            // long ones cannot overflow.
            if (endLeft - i != endRight - j)
                return endLeft - i < endRight - j ? -1 : 1;
            for (; i < endLeft; ++i, ++j)
                if (unit(left, i) != unit(right, j))
                    return unit(left, i) < unit(right, j) ? -1 : 1;
            // Both indexes now stand behind their runs. Skipped zeros do not count, so "a01" and
            // "a1" compare as equal.
            continue;
        }
        const char32_t a = folded(unit(left, i));
        const char32_t b = folded(unit(right, j));
        if (a != b)
            return a < b ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text runs out first, it sorts first.
    if (i < left.size())
        return 1;
    return j < right.size() ? -1 : 0;
}

// Lists up to this long are sorted by insertion: a level of many small groups sorts thousands of
// lists of a few rows, for which a merge sort's set-up costs more than the sorting.
constexpr size_t InsertionSortLimit = 16;

// Stable: a row moves only past rows that sort strictly after it.
template <class Before>
void insertionSort(std::vector<uint32_t>& order, const Before& before)
{
    for (size_t i = 1; i < order.size(); ++i) {
        const uint32_t moving = order[i];
        size_t j = i;
        for (; j > 0 && before(moving, order[j - 1]); --j)
            order[j] = order[j - 1];
        order[j] = moving;
    }
}

}  // namespace

TreeGridStore::CellView TreeGridStore::sortCell(RowId id, const SortKey& key) const
{
    const Row& row = m_rows[id];
    // The row's own text is not among its cells; it is packed into the same view, with its two
    // halves joined to 64 bits, so callers need not tell the cases apart.
    if (key.key == TextKey)
        return CellView{TextKey, row.textType, (uint64_t{row.textHi} << 32) | row.textLo};
    const int64_t at = findCell(row, key.key);
    // A row without this cell sorts as Empty: 0 for a numeric key, the empty text for others.
    return at < 0 ? CellView{key.key, CellType::Empty, 0} : readCell(static_cast<uint32_t>(at));
}

double TreeGridStore::sortNumber(RowId id, const SortKey& key) const
{
    return decode(sortCell(id, key)).toDouble();
}

// For a text the low word of the bits is already its pool id. Numbers and dates are interned in
// their plain text form, so sorting them as text can add to the pool, which is why this method is
// not const.
uint32_t TreeGridStore::sortText(RowId id, const SortKey& key)
{
    const CellView cell = sortCell(id, key);
    if (cell.type == CellType::Text)
        return static_cast<uint32_t>(cell.bits);
    if (cell.type == CellType::Empty)
        return m_strings.emptyId();
    return m_strings.intern(decode(cell).toText());
}

int TreeGridStore::compareTexts(uint32_t left, uint32_t right, SortKind kind) const
{
    // Equal ids mean equal texts. Different ids may still compare equal, for instance when the
    // texts differ in case alone.
    if (left == right)
        return 0;
    // The nested visits compile the comparison for each pairing of Latin-1 and UTF-16, so neither
    // text is widened or copied.
    return m_strings.visit(left, [&](auto a) {
        return m_strings.visit(right, [&](auto b) {
            if (kind == SortKind::NaturalText)
                return naturalCompare(a, b);
            return QAnyStringView::compare(a, b, Qt::CaseInsensitive);
        });
    });
}

void TreeGridStore::sortChildren(RowId parent, const SortDefinition& definition)
{
    // NoRow stands for the top level. A parent that is not live or has no list gives null, and
    // nothing is sorted.
    ChildList* list = parent == NoRow ? &m_top : (isLive(parent) && m_rows[parent].list != NoList
                                                       ? &m_lists[m_rows[parent].list]
                                                       : nullptr);
    if (!list || definition.empty())
        return;
    resetBegins();
    SortScratch scratch;
    sortList(*list, definition, scratch);
    resetEnds();
}

void TreeGridStore::sortList(ChildList& list, const SortDefinition& definition, SortScratch& scratch)
{
    // Compacting comes before the count is taken, because the columns below are sized and indexed
    // by places in the list.
    compactList(list);
    const size_t count = list.ids.size();
    if (count < 2)
        return;
    // Column k starts at k * count: with 3 rows the second key's values begin at index 3. Both
    // arrays get their full size before pointers into them are taken, as a later resize could move
    // them.
    scratch.numbers.resize(definition.size() * count);
    scratch.texts.resize(definition.size() * count);
    scratch.columns.clear();
    for (size_t k = 0; k < definition.size(); ++k) {
        const SortKey& key = definition[k];
        double* numbers = scratch.numbers.data() + k * count;
        uint32_t* texts = scratch.texts.data() + k * count;
        // Values are fetched once per row here, not in each comparison, which would decode the
        // same cell again and again.
        if (key.kind == SortKind::Numeric) {
            for (size_t i = 0; i < count; ++i)
                numbers[i] = sortNumber(list.ids[i], key);
        } else {
            for (size_t i = 0; i < count; ++i)
                texts[i] = sortText(list.ids[i], key);
        }
        scratch.columns.push_back(SortColumn{numbers, texts, key.kind, key.descending});
    }
    const SortColumn* firstColumn = scratch.columns.data();
    const SortColumn* endColumn = firstColumn + scratch.columns.size();
    // The arguments are places in the unsorted list, not row ids. The first key that differs
    // decides, and descending turns round that key alone, so ties are not reversed.
    const auto before = [this, firstColumn, endColumn](uint32_t a, uint32_t b) {
        for (const SortColumn* column = firstColumn; column != endColumn; ++column) {
            if (column->kind == SortKind::Numeric) {
                const double x = column->numbers[a];
                const double y = column->numbers[b];
                if (x < y)
                    return !column->descending;
                if (y < x)
                    return column->descending;
            } else {
                const int result = compareTexts(column->texts[a], column->texts[b], column->kind);
                if (result != 0)
                    return column->descending ? result > 0 : result < 0;
            }
        }
        // Equal rows must give false in both directions, as std::stable_sort requires of its
        // comparison.
        return false;
    };
    scratch.order.resize(count);
    std::iota(scratch.order.begin(), scratch.order.end(), 0u);
    if (count <= InsertionSortLimit)
        insertionSort(scratch.order, before);
    else
        std::stable_sort(scratch.order.begin(), scratch.order.end(), before);

    // The ids are copied first because the list is overwritten in place. Order 2, 0, 1 over ids 7,
    // 8, 9 gives 9, 7, 8.
    scratch.ids.assign(list.ids.begin(), list.ids.end());
    for (size_t i = 0; i < count; ++i) {
        const RowId id = scratch.ids[scratch.order[i]];
        list.ids[i] = id;
        // A row's position has to match its index in the parent's list, so it is rewritten along
        // with the id.
        m_rows[id].position = static_cast<uint32_t>(i);
    }
    dropIndex(list);
}

void TreeGridStore::sortLevel(int level)
{
    const SortDefinition definition = levelStyle(level).sort;
    if (definition.empty())
        return;
    resetBegins();
    // One scratch serves all lists of the level, so its arrays keep their room from list to list.
    SortScratch scratch;
    if (level == 0) {
        sortList(m_top, definition, scratch);
    } else {
        for (size_t id = 0; id < m_rows.size(); ++id) {
            const Row& row = m_rows[id];
            // Rows of a level are held in the lists of their parents one level up, so sorting
            // level 2 visits the live rows of level 1. Level 0 has no parent rows and uses the top
            // list.
            if (!(row.flags & Dead) && row.level == level - 1 && row.list != NoList)
                sortList(m_lists[row.list], definition, scratch);
        }
    }
    resetEnds();
}
