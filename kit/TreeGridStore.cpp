/*
 * Stores the rows, cells and looks of a tree-shaped grid and translates between row ids and row
 * numbers. Rows sit in child lists, and each list keeps four running totals (All, Visible, Live,
 * High). An edit changes a row, then applyDelta() carries the difference up through the ancestors'
 * lists, and descend() and rankOf() read those totals to turn a number into a row and back. Cell
 * values are packed into one shared array of 32-bit words, with texts held in a string pool. With
 * redraw off, notices to the listener are gathered up, and setRedraw(true) completes them with a
 * single reset or content notice.
 */
#include "kit/TreeGridStore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// clear() registers the folded form under TextKey, so key() answers this name, in any case, with
// the id that stands for the row's own text.
const QString TreeKeyName = QStringLiteral("__Tree");

}  // namespace

TreeGridStore::TreeGridStore()
{
    // clear() also sets up what an empty store needs: the reserved slot 0 of both palettes and the
    // name of the text key.
    clear();
}

TreeGridStore::~TreeGridStore() = default;

// ---- keys -------------------------------------------------------------------------------------

KeyId TreeGridStore::key(QStringView name)
{
    // Lookup ignores case while m_keyNames keeps the spelling seen first: after key("Size"),
    // key("SIZE") returns the same id and keyName() still gives "Size".
    const QString folded = name.toString().toCaseFolded();
    const auto found = m_keys.constFind(folded);
    if (found != m_keys.constEnd())
        return found.value();
    if (m_keyNames.size() >= NoKey)
        throw std::length_error("TreeGridStore: too many cell keys");
    // The id is the index the name is about to take in m_keyNames, so names may only be appended,
    // never removed or reordered.
    const auto id = static_cast<KeyId>(m_keyNames.size());
    m_keyNames.push_back(name.toString());
    m_keys.insert(folded, id);
    return id;
}

QString TreeGridStore::keyName(KeyId key) const
{
    return key < m_keyNames.size() ? m_keyNames[key] : QString();
}

// ---- rows and lists ---------------------------------------------------------------------------

void TreeGridStore::noSuchRow()
{
    throw std::out_of_range("TreeGridStore: no such row");
}

// A row does not know its list directly: the list belongs to the parent, or is m_top for a
// top-level row. The parent of an existing row has a list because addRow() calls ensureList()
// first.
inline TreeGridStore::ChildList& TreeGridStore::containing(RowId row)
{
    const RowId parent = m_rows[row].parent;
    return parent == NoRow ? m_top : m_lists[m_rows[parent].list];
}

inline const TreeGridStore::ChildList& TreeGridStore::containing(RowId row) const
{
    const RowId parent = m_rows[row].parent;
    return parent == NoRow ? m_top : m_lists[m_rows[parent].list];
}

// Returns null for a row that has never had a list made for it, so callers must test the result.
// NoRow stands for the top level, which has a list from the start.
const TreeGridStore::ChildList* TreeGridStore::listOf(RowId parent) const
{
    if (parent == NoRow)
        return &m_top;
    const Row& row = at(parent);
    return row.list == NoList ? nullptr : &m_lists[row.list];
}

// Lists are made on demand, so a leaf row costs no list. m_dirtyLists and m_indexes refer to lists
// by address, so a list must not move when m_lists grows.
TreeGridStore::ChildList& TreeGridStore::ensureList(RowId parent)
{
    if (parent == NoRow)
        return m_top;
    Row& row = at(parent);
    if (row.list == NoList) {
        row.list = static_cast<uint32_t>(m_lists.size());
        m_lists.emplace_back();
    }
    return m_lists[row.list];
}

void TreeGridStore::clear()
{
    ++m_contentVersion;
    // The listener hears of the reset before anything is dropped. resetEnds() at the bottom
    // completes the pair, or setRedraw(true) does if redraw is off.
    resetBegins();
    m_rows.clear();
    m_cellWords.clear();
    m_garbageWords = 0;
    m_lastWritten = NoRow;
    m_strings.clear();
    m_lists.clear();
    m_top = ChildList{};
    m_dirtyLists.clear();
    m_indexes.clear();
    m_shown.clear();
    // Slot 0 of each palette is a filler, because colour index 0 in a row means that no colour was
    // set.
    m_backPalette.assign(1, 0);
    m_backIndex.clear();
    m_forePalette.assign(1, 0);
    m_foreIndex.clear();
    m_itemData.clear();
    m_pictures.clear();
    m_branch = NoRow;
    m_current = NoRow;
    m_tag.clear();
    // Key names survive a clear, so ids handed out earlier stay valid. The text key is therefore
    // registered only while the table is still empty.
    if (m_keyNames.empty()) {
        m_keyNames.push_back(TreeKeyName);
        m_keys.insert(TreeKeyName.toCaseFolded(), TextKey);
    }
    resetEnds();
}

RowId TreeGridStore::addRow(RowId parent, const CellValue& text)
{
    ++m_contentVersion;
    int level = 0;
    if (parent != NoRow) {
        if (!isLive(parent))
            throw std::invalid_argument("TreeGridStore: the parent row does not exist");
        level = m_rows[parent].level + 1;
        // The level is stored in a uint8_t. The limit also bounds the recursion of markDead(),
        // which goes one call deeper per level.
        if (level > 255)
            throw std::length_error("TreeGridStore: rows nest too deep");
    }
    if (m_rows.size() >= NoRow - 1)
        throw std::length_error("TreeGridStore: too many rows");

    ChildList& list = ensureList(parent);
    // A row is added last below its parent: it shows right after the parent's shown rows.
    bool exact = false;
    if (!m_redraw) {
        resetBegins();
    } else if (m_listener) {
        // -1 means the new row will not be on display, because its parent is collapsed or lies
        // under a collapsed row. Otherwise this is the display row it will take: a parent at
        // display row 2 with a visible weight of 4 (itself and three rows below it) puts the new
        // row at 6.
        int64_t first = -1;
        if (parent == NoRow)
            first = m_top.subtree[Visible];
        else if (m_rows[parent].flags & Expanded)
            if (const int64_t at = displayRowOf(parent); at >= 0)
                first = at + weight(parent, Visible);
        // The listener is told before the totals change and again after applyDelta(), so at the
        // first call the store still describes the old rows.
        exact = first >= 0 && shownInserting(first, 1);
    }
    const auto id = static_cast<RowId>(m_rows.size());
    Row row{};
    row.parent = parent;
    // A position is an index into ids and counts tombstones too. It holds until compactList()
    // renumbers the list.
    row.position = static_cast<uint32_t>(list.ids.size());
    // The row's cells will start at the current end of the words. Together with m_lastWritten
    // below, this lets setCell() append the first cells without searching.
    row.cellBegin = static_cast<uint32_t>(m_cellWords.size());
    row.list = NoList;
    row.level = static_cast<uint8_t>(level);
    encode(text, row.textType, row.textLo, row.textHi);
    list.ids.push_back(id);
    m_rows.push_back(row);
    m_lastWritten = id;
    m_lastWrittenKeys = 0;
    // Each index already built needs a slot for the new position. It starts at zero because
    // applyDelta() adds the weight next; an index not yet built will read the weight from the row
    // itself.
    if (ListIndex* index = indexOf(list))
        for (int tree = All; tree <= High; ++tree)
            if (index->built[tree])
                index->trees[tree].append(0);
    // The new row counts once as a row, once as visible and once as a live child, and is not
    // highlighted.
    applyDelta(id, Delta{1, 1, 1, 0});
    if (exact)
        m_listener->shownRowsInserted();
    if (m_redraw && m_listener)
        m_listener->rowAdded(id);
    return id;
}

// Turns a row and everything below it into tombstones. It leaves the ancestors' totals alone, so
// removeRow() must subtract the row's weights first: weight() returns 0 once Dead is set. Row ids
// are not reused, and the entry stays in m_rows.
void TreeGridStore::markDead(RowId id)
{
    Row& row = m_rows[id];
    if (row.list != NoList) {
        for (const RowId child : m_lists[row.list].ids)
            if (!(m_rows[child].flags & Dead))
                markDead(child);
        // The index has to go first. Resetting the list also resets its indexed flag, and the
        // entry in m_indexes would be left behind under the same address.
        dropIndex(m_lists[row.list]);
        m_lists[row.list] = ChildList{};
    }
    if (m_current == id)
        m_current = NoRow;
    if (m_branch == id)
        m_branch = NoRow;
    // The cell words stay where they are and are only counted as garbage until compactCells()
    // drops them.
    m_garbageWords += rowWords(row);
    m_itemData.remove(id);
    m_pictures.remove(id);
    row.flags = static_cast<uint8_t>((row.flags | Dead) & ~Highlighted);
}

void TreeGridStore::removeRow(RowId id)
{
    ++m_contentVersion;
    if (!isLive(id))
        return;
    bool exact = false;
    if (!m_redraw) {
        resetBegins();
    } else if (m_listener) {
        m_listener->rowRemoving(id);
        // Display row and visible weight are read while the row still counts. A row under a
        // collapsed ancestor has display row -1, and nothing is announced for it.
        if (const int64_t at = displayRowOf(id); at >= 0)
            exact = shownRemoving(at, weight(id, Visible));
    }
    // The whole subtree leaves the totals in one step. Removing an expanded row with three plain
    // leaf children gives -4 for All and Visible but -1 for Live, which counts only direct
    // children.
    Delta delta{};
    delta[All] = -static_cast<int64_t>(weight(id, All));
    delta[Visible] = -static_cast<int64_t>(weight(id, Visible));
    delta[Live] = -1;
    delta[High] = -static_cast<int64_t>(weight(id, High));
    applyDelta(id, delta);
    markDead(id);
    ChildList& list = containing(id);
    // The first tombstone since the last compaction registers the list for compactLists(). With
    // redraw on, a list of 8 ids is compacted at its second tombstone (2 * 4 >= 8), and a list of
    // up to 4 ids at its first.
    if (list.dead++ == 0)
        m_dirtyLists.push_back(&list);
    // Outside a bracket a list is compacted once a quarter of it is tombstones, which keeps single
    // removals O(1) amortised.
    if (m_redraw && list.dead * 4 >= list.ids.size())
        compactList(list);
    if (exact)
        m_listener->shownRowsRemoved();
}

uint32_t TreeGridStore::childCount(RowId parent) const
{
    const ChildList* list = listOf(parent);
    return list ? list->subtree[Live] : 0;
}

// The index counts live children only, so locate() has to step over tombstones. With none in the
// list, the index is the position itself.
RowId TreeGridStore::child(RowId parent, uint32_t index) const
{
    const ChildList* list = listOf(parent);
    if (!list || index >= list->subtree[Live])
        return NoRow;
    uint64_t before = 0;
    return list->ids[locate(*list, index, Live, before)];
}

// Returns the first live row at or after the position. Callers who want the row behind a given one
// pass its position plus one; a position past the end gives NoRow.
RowId TreeGridStore::liveAfter(const ChildList& list, uint32_t position) const
{
    for (size_t i = position; i < list.ids.size(); ++i)
        if (!(m_rows[list.ids[i]].flags & Dead))
            return list.ids[i];
    return NoRow;
}

// Looks strictly before the position: the decrement in the condition makes the scan start at
// position - 1, and position 0 gives NoRow at once.
RowId TreeGridStore::liveBefore(const ChildList& list, uint32_t position) const
{
    for (size_t i = position; i-- > 0;)
        if (!(m_rows[list.ids[i]].flags & Dead))
            return list.ids[i];
    return NoRow;
}

RowId TreeGridStore::firstChild(RowId parent) const
{
    const ChildList* list = listOf(parent);
    return list ? liveAfter(*list, 0) : NoRow;
}

RowId TreeGridStore::lastChild(RowId parent) const
{
    const ChildList* list = listOf(parent);
    return list ? liveBefore(*list, static_cast<uint32_t>(list->ids.size())) : NoRow;
}

RowId TreeGridStore::nextSibling(RowId row) const
{
    if (!isLive(row))
        return NoRow;
    return liveAfter(containing(row), m_rows[row].position + 1);
}

RowId TreeGridStore::previousSibling(RowId row) const
{
    if (!isLive(row))
        return NoRow;
    return liveBefore(containing(row), m_rows[row].position);
}

// Steps through the rows in the same order as the All numbering, so collapsed children are visited
// too. It goes to the first child if there is one, otherwise to the next sibling of the row or of
// the nearest ancestor that has one. NoRow marks the end of the tree.
RowId TreeGridStore::nextInTreeOrder(RowId row) const
{
    const Row& current = m_rows[row];
    if (current.list != NoList && m_lists[current.list].subtree[Live] > 0)
        return liveAfter(m_lists[current.list], 0);
    for (RowId at = row; at != NoRow; at = m_rows[at].parent) {
        const RowId next = liveAfter(containing(at), m_rows[at].position + 1);
        if (next != NoRow)
            return next;
    }
    return NoRow;
}

void TreeGridStore::compactList(ChildList& list)
{
    if (list.dead == 0)
        return;
    // The ids are moved forward within the same array. kept never runs ahead of the id being read,
    // so no id is overwritten before it has been looked at.
    size_t kept = 0;
    for (const RowId id : list.ids) {
        if (m_rows[id].flags & Dead)
            continue;
        m_rows[id].position = static_cast<uint32_t>(kept);
        list.ids[kept++] = id;
    }
    list.ids.truncate(static_cast<uint32_t>(kept));
    list.dead = 0;
    // Positions have shifted, so the index no longer fits and is rebuilt on demand. The subtree
    // totals need no change, because tombstones had already been taken out of them.
    dropIndex(list);
}

void TreeGridStore::compactLists()
{
    // A list may have been compacted or emptied since it was registered. compactList() then finds
    // no tombstones and returns at once.
    for (ChildList* list : m_dirtyLists)
        compactList(*list);
    m_dirtyLists.clear();
}

// ---- numbering --------------------------------------------------------------------------------

uint32_t TreeGridStore::weight(RowId id, Tree tree) const
{
    const Row& row = m_rows[id];
    if (row.flags & Dead)
        return 0;
    const ChildList* list = row.list == NoList ? nullptr : &m_lists[row.list];
    switch (tree) {
    case All:
        return 1 + (list ? list->subtree[All] : 0);
    case Visible:
        return 1 + (list && (row.flags & Expanded) ? list->subtree[Visible] : 0);
    case Live:
        return 1;
    case High:
        return ((row.flags & Highlighted) ? 1 : 0) + (list ? list->subtree[High] : 0);
    }
    return 0;
}

// Tells whether every position in the list weighs exactly 1, so that position and rank are the
// same number. A live row weighs at least 1 in All and Visible, so a total equal to the number of
// live rows leaves no room for a heavier one. High weights can be 0, so High never qualifies.
bool TreeGridStore::uniform(const ChildList& list, Tree tree) const
{
    if (list.dead != 0)
        return false;
    switch (tree) {
    case All:
    case Visible:
        return list.subtree[tree] == list.subtree[Live];
    case Live:
        return true;
    case High:
        return false;
    }
    return false;
}

// Returns null while the list has no index. An index that is returned may still lack some of its
// trees, so callers check built[] for each tree they touch.
TreeGridStore::ListIndex* TreeGridStore::indexOf(const ChildList& list) const
{
    if (!list.indexed)
        return nullptr;
    return m_indexes.at(&list).get();
}

void TreeGridStore::dropIndex(ChildList& list)
{
    if (list.indexed)
        m_indexes.erase(&list);
    list.indexed = false;
}

// Builds the index of one list for one tree on first use. From then on addRow() and applyDelta()
// keep it in step, and it is discarded when positions shift.
const Fenwick& TreeGridStore::ensureIndex(const ChildList& list, Tree tree) const
{
    if (!list.indexed) {
        m_indexes[&list] = std::make_unique<ListIndex>();
        list.indexed = true;
    }
    ListIndex& index = *m_indexes.at(&list);
    if (!index.built[tree]) {
        std::vector<uint32_t> weights(list.ids.size());
        for (size_t i = 0; i < list.ids.size(); ++i)
            weights[i] = weight(list.ids[i], tree);
        index.trees[tree].assign(weights);
        index.built[tree] = true;
    }
    return index.trees[tree];
}

// Sums the weights of the rows before a position, leaving out the row at that position. The
// cheapest way that applies is used: the position itself, a plain loop for a short list, or the
// index.
uint64_t TreeGridStore::prefix(const ChildList& list, uint32_t position, Tree tree) const
{
    if (uniform(list, tree))
        return position;
    if (list.ids.size() <= SmallList) {
        uint64_t sum = 0;
        for (uint32_t i = 0; i < position; ++i)
            sum += weight(list.ids[i], tree);
        return sum;
    }
    return ensureIndex(list, tree).prefix(position);
}

// The inverse of prefix(): finds the position whose weight covers the given unit and reports the
// sum before it. With weights 3, 0, 2, unit 3 gives position 2 and before 3, as the zero-weight
// row is passed over. The unit must be below the list's total for that tree.
uint32_t TreeGridStore::locate(const ChildList& list, uint64_t unit, Tree tree, uint64_t& before) const
{
    if (uniform(list, tree)) {
        before = unit;
        return static_cast<uint32_t>(unit);
    }
    if (list.ids.size() <= SmallList) {
        uint64_t sum = 0;
        for (uint32_t i = 0; i < list.ids.size(); ++i) {
            const uint32_t w = weight(list.ids[i], tree);
            if (unit < sum + w) {
                before = sum;
                return i;
            }
            sum += w;
        }
        // Reached only if the stored total promises more units than the rows' weights add up to.
        throw std::logic_error("TreeGridStore: numbering out of step");
    }
    const Fenwick& index = ensureIndex(list, tree);
    const auto position = static_cast<uint32_t>(index.find(unit));
    before = index.prefix(position);
    return position;
}

// Adds a row's change to the list that holds it, then to each ancestor's list in turn. The change
// for each list must be the difference in the weight of the row found there, which is why parts of
// the delta are zeroed on the way up.
void TreeGridStore::applyDelta(RowId id, Delta delta)
{
    for (RowId row = id;;) {
        ChildList& list = containing(row);
        const uint32_t position = m_rows[row].position;
        // Adding a zero costs less than testing for it.
        for (int tree = All; tree <= High; ++tree)
            list.subtree[tree] = static_cast<uint32_t>(static_cast<int64_t>(list.subtree[tree]) + delta[tree]);
        if (ListIndex* index = indexOf(list))
            for (int tree = All; tree <= High; ++tree)
                if (delta[tree] != 0 && index->built[tree])
                    index->trees[tree].add(position, delta[tree]);
        const RowId parent = m_rows[row].parent;
        if (parent == NoRow)
            return;
        // What happens below a collapsed row does not alter that row's visible weight. A child
        // added under a collapsed parent raises Visible in the parent's own list, but above it
        // only All changes.
        if (!(m_rows[parent].flags & Expanded))
            delta[Visible] = 0;
        // Live counts direct children, so only the first list sees it.
        delta[Live] = 0;
        // Once nothing is left to pass on, the remaining ancestors are unaffected and the walk can
        // stop.
        if (delta[All] == 0 && delta[Visible] == 0 && delta[High] == 0)
            return;
        row = parent;
    }
}

// Finds the row with a given number by going down one list per level. Take a top level of A, with
// children A1 and A2, then B. For number 2 in All, locate() picks A with 0 before it, A itself
// uses one unit, and the remaining unit 1 picks A2.
RowId TreeGridStore::descend(Tree tree, int64_t number) const
{
    if (number < 0 || static_cast<uint64_t>(number) >= m_top.subtree[tree])
        return NoRow;
    const ChildList* list = &m_top;
    auto unit = static_cast<uint64_t>(number);
    for (;;) {
        uint64_t before = 0;
        const RowId row = list->ids[locate(*list, unit, tree, before)];
        unit -= before;
        const Row& r = m_rows[row];
        // A row comes before its children. In High, a row without highlight uses no unit and only
        // leads to the highlighted rows below it.
        const uint64_t own = tree == High ? ((r.flags & Highlighted) ? 1 : 0) : 1;
        if (unit < own)
            return row;
        unit -= own;
        // The unit was within this row's weight but beyond the row itself, so the row must have a
        // list that covers the rest.
        list = &m_lists[r.list];
    }
}

// The inverse of descend(): adds up what comes before the row in its own list and before each
// ancestor in theirs, plus the ancestors themselves. For A2 as the second child of the first top
// row A, that is 1 for A1 and 1 for A, so number 2.
int64_t TreeGridStore::rankOf(RowId id, Tree tree) const
{
    uint64_t rank = 0;
    for (RowId row = id; row != NoRow; row = m_rows[row].parent) {
        rank += prefix(containing(row), m_rows[row].position, tree);
        if (row != id) {
            // One collapsed ancestor is enough to keep the row off the display. The row's own
            // expansion does not matter.
            if (tree == Visible && !(m_rows[row].flags & Expanded))
                return -1;
            rank += tree == High ? ((m_rows[row].flags & Highlighted) ? 1 : 0) : 1;
        }
    }
    return static_cast<int64_t>(rank);
}

// Follows a path such as \A\B from the top level, matching each part against the row texts with
// exact case. The first live match wins at each level. If a part is not found, the numbering in
// force before stays.
bool TreeGridStore::setBranchNumbering(QStringView path)
{
    if (!path.startsWith(u'\\'))
        return false;
    const QList<QStringView> parts = path.mid(1).split(u'\\');
    RowId parent = NoRow;
    QString scratch;
    for (const QStringView part : parts) {
        RowId found = NoRow;
        const ChildList* list = listOf(parent);
        for (size_t i = 0; list && i < list->ids.size() && found == NoRow; ++i) {
            const Row& row = m_rows[list->ids[i]];
            if (!(row.flags & Dead) && textView(row.textType, row.textLo, row.textHi, scratch) == part)
                found = list->ids[i];
        }
        if (found == NoRow)
            return false;
        parent = found;
    }
    // Gives a row without children an empty list, so the branch can be numbered even before it has
    // any rows.
    ensureList(parent);
    m_branch = parent;
    return true;
}

// In branch numbering only the direct children of m_branch have numbers. rowAt() and numberOf()
// follow the same rule; the display row methods ignore the branch.
int64_t TreeGridStore::rowCount() const
{
    if (m_branch != NoRow)
        return childCount(m_branch);
    return m_top.subtree[All];
}

RowId TreeGridStore::rowAt(int64_t number) const
{
    if (m_branch == NoRow)
        return descend(All, number);
    if (number < 0 || number >= rowCount())
        return NoRow;
    return child(m_branch, static_cast<uint32_t>(number));
}

int64_t TreeGridStore::numberOf(RowId row) const
{
    if (!isLive(row))
        return -1;
    if (m_branch == NoRow)
        return rankOf(row, All);
    // Rows outside the branch, the branch row itself and deeper descendants have no number here.
    if (m_rows[row].parent != m_branch)
        return -1;
    return static_cast<int64_t>(prefix(containing(row), m_rows[row].position, Live));
}

int64_t TreeGridStore::displayRowCount() const
{
    return m_top.subtree[Visible];
}

RowId TreeGridStore::displayRowAt(int64_t displayRow) const
{
    return descend(Visible, displayRow);
}

int64_t TreeGridStore::displayRowOf(RowId row) const
{
    return isLive(row) ? rankOf(row, Visible) : -1;
}

// ---- expansion, highlight, current --------------------------------------------------------------

void TreeGridStore::setExpanded(RowId id, bool expand)
{
    Row& row = at(id);
    if (row.flags & Dead || bool(row.flags & Expanded) == expand)
        return;
    // The total of the child list is kept up even while the row is collapsed, so the number of
    // rows to show or hide is known without a walk. It includes nested expanded rows.
    const int64_t hidden = row.list == NoList ? 0 : m_lists[row.list].subtree[Visible];
    bool exact = false;
    if (!m_redraw) {
        // With redraw off, single row ranges are not reported, and the change becomes part of the
        // pending reset.
        resetBegins();
    } else if (m_listener && hidden != 0) {
        if (const int64_t at = displayRowOf(id); at >= 0)
            exact = expand ? shownInserting(at + 1, hidden) : shownRemoving(at + 1, hidden);
    }
    row.flags = static_cast<uint8_t>(expand ? row.flags | Expanded : row.flags & ~Expanded);
    // The change concerns only the visible weight, starting in the list that holds the row. A row
    // at display row 4 with 3 rows to show has announced 3 rows from 5 and now adds 3 to the
    // totals.
    if (hidden != 0)
        applyDelta(id, Delta{0, expand ? hidden : -hidden, 0, 0});
    if (exact) {
        if (expand)
            m_listener->shownRowsInserted();
        else
            m_listener->shownRowsRemoved();
    }
    if (m_redraw && m_listener)
        m_listener->expansionChanged(id);
}

void TreeGridStore::setCurrentRow(RowId row)
{
    if (row != NoRow && !isLive(row))
        throw std::invalid_argument("TreeGridStore: no such row");
    const RowId previous = m_current;
    // Set before the ancestors are expanded, because setExpanded() calls the listener and the new
    // current row should already be in place by then.
    m_current = row;
    // Opens each collapsed ancestor so that the current row is on display. The row's own expansion
    // is left as it is.
    if (row != NoRow)
        for (RowId up = m_rows[row].parent; up != NoRow; up = m_rows[up].parent)
            setExpanded(up, true);
    if (previous != NoRow && previous != row && isLive(previous))
        changed(previous);
    if (row != NoRow)
        changed(row);
}

void TreeGridStore::setHighlighted(RowId id, bool highlight)
{
    Row& row = at(id);
    if (row.flags & Dead || bool(row.flags & Highlighted) == highlight)
        return;
    // The flag must agree with what applyDelta() adds: an index built later reads the flag through
    // weight(), not the delta.
    row.flags = static_cast<uint8_t>(highlight ? row.flags | Highlighted : row.flags & ~Highlighted);
    applyDelta(id, Delta{0, 0, 0, highlight ? 1 : -1});
    changed(id);
}

RowId TreeGridStore::highlightedAt(uint32_t index) const
{
    return descend(High, index);
}

// Sets the flags directly and recounts the High totals once, instead of one applyDelta() walk per
// row.
void TreeGridStore::setAllHighlighted(bool highlight)
{
    for (size_t id = 0; id < m_rows.size(); ++id) {
        Row& row = m_rows[id];
        if (!(row.flags & Dead))
            row.flags = static_cast<uint8_t>(highlight ? row.flags | Highlighted : row.flags & ~Highlighted);
    }
    // Only the highlight weights change: the other indexes of a list stay valid.
    auto recount = [this](ChildList& list) {
        if (ListIndex* index = indexOf(list))
            index->built[High] = false;
        // The sum reads the totals of the children's own lists, so those must have been recounted
        // already. The loop below sees to that, and m_top comes last.
        uint32_t sum = 0;
        for (const RowId child : list.ids)
            sum += weight(child, High);
        list.subtree[High] = sum;
    };
    // Bottom-up: children always have larger ids than their parents.
    for (size_t id = m_rows.size(); id-- > 0;)
        if (m_rows[id].list != NoList)
            recount(m_lists[m_rows[id].list]);
    recount(m_top);
    changed(NoRow);
}

// ---- redraw and notifications -----------------------------------------------------------------

void TreeGridStore::setRedraw(bool on)
{
    // Calls do not nest: a second setRedraw(false) does nothing, and the first setRedraw(true)
    // ends the bracket.
    if (m_redraw == on)
        return;
    m_redraw = on;
    if (!on)
        return;
    // Tombstones gathered in the bracket go before the listener is called, so its queries meet
    // compacted lists.
    compactLists();
    // Both pending flags are cleared even without a listener, or a stale one would show up after a
    // later bracket. A reset makes the content notice needless, so at most one of the two is sent.
    const bool reset = std::exchange(m_pendingReset, false);
    const bool content = std::exchange(m_pendingContent, false);
    if (!m_listener)
        return;
    if (reset)
        m_listener->storeReset();
    else if (content)
        m_listener->allRowsChanged();
}

// NoRow: any row may have changed.
void TreeGridStore::changed(RowId row)
{
    if (!m_redraw)
        m_pendingContent = true;
    else if (m_listener && row == NoRow)
        m_listener->allRowsChanged();
    else if (m_listener)
        m_listener->rowChanged(row);
}

// With redraw on this is the first half of a reset that resetEnds() completes. With redraw off
// only the first call of the bracket notifies, and later ones find m_pendingReset already set. The
// flag is set even if there is no listener.
void TreeGridStore::resetBegins()
{
    if (m_redraw) {
        if (m_listener)
            m_listener->storeResetting();
    } else if (!std::exchange(m_pendingReset, true) && m_listener) {
        m_listener->storeResetting();
    }
}

void TreeGridStore::resetEnds()
{
    if (m_redraw && m_listener)
        m_listener->storeReset();
}

// The result tells the caller whether a matching shownRowsInserted() is due once the totals have
// changed. Callers check m_listener beforehand; shownRemoving() works the same way.
bool TreeGridStore::shownInserting(int64_t first, int64_t count)
{
    if (count <= 0)
        return false;
    m_listener->shownRowsInserting(first, count);
    return true;
}

bool TreeGridStore::shownRemoving(int64_t first, int64_t count)
{
    if (count <= 0)
        return false;
    m_listener->shownRowsRemoving(first, count);
    return true;
}

// ---- values and cells -------------------------------------------------------------------------

inline void TreeGridStore::encode(const CellValue& value, CellType& type, uint32_t& lo, uint32_t& hi)
{
    type = value.type();
    // Every type goes through the same 64 bits, which are then split into two words. A text is
    // stored as its pool id and Empty as zero.
    uint64_t bits = 0;
    switch (type) {
    case CellType::Int:
        bits = static_cast<uint64_t>(value.toInt());
        break;
    case CellType::Date:
        bits = static_cast<uint64_t>(value.dateMs());
        break;
    case CellType::Double:
        bits = std::bit_cast<uint64_t>(value.toDouble());
        break;
    case CellType::Text:
        bits = m_strings.intern(value.textView());
        break;
    case CellType::Empty:
        break;
    }
    lo = static_cast<uint32_t>(bits);
    hi = static_cast<uint32_t>(bits >> 32);
}

// Reverses encode(). For a text only the low word matters, as it holds the pool id.
CellValue TreeGridStore::decode(CellType type, uint32_t lo, uint32_t hi) const
{
    const uint64_t bits = (uint64_t{hi} << 32) | lo;
    switch (type) {
    case CellType::Int:
        return CellValue(static_cast<int64_t>(bits));
    case CellType::Date:
        return CellValue::fromDateMs(static_cast<int64_t>(bits));
    case CellType::Double:
        return CellValue(std::bit_cast<double>(bits));
    case CellType::Text:
        return CellValue(m_strings.text(lo));
    case CellType::Empty:
        break;
    }
    return {};
}

// Pooled texts are read through the pool, while other types are turned into text in scratch. The
// view may point into scratch, so it must be used before scratch is changed or reused.
QStringView TreeGridStore::textView(CellType type, uint32_t lo, uint32_t hi, QString& scratch) const
{
    if (type == CellType::Text)
        return m_strings.view(lo, scratch);
    scratch = decode(type, lo, hi).toText();
    return scratch;
}

CellValue TreeGridStore::text(RowId id) const
{
    const Row& row = at(id);
    return decode(row.textType, row.textLo, row.textHi);
}

void TreeGridStore::setText(RowId id, const CellValue& text)
{
    ++m_contentVersion;
    Row& row = at(id);
    encode(text, row.textType, row.textLo, row.textHi);
    changed(id);
}

TreeGridStore::CellView TreeGridStore::readCell(uint32_t at) const
{
    // A cell is a header word followed by one or two value words. The header holds the key in bits
    // 0 to 15, the type in bits 16 to 19 and, in bit 20, whether there is a second value word.
    const uint32_t header = m_cellWords[at];
    CellView cell{static_cast<KeyId>(header & 0xFFFF), static_cast<CellType>((header >> 16) & 0xF), 0};
    if ((header >> 20) & 1)
        cell.bits = (uint64_t{m_cellWords[at + 2]} << 32) | m_cellWords[at + 1];
    else if (cell.type == CellType::Int)
        cell.bits = static_cast<uint64_t>(int64_t{static_cast<int32_t>(m_cellWords[at + 1])});
    else
        cell.bits = m_cellWords[at + 1];
    return cell;
}

CellValue TreeGridStore::decode(const CellView& cell) const
{
    return decode(cell.type, static_cast<uint32_t>(cell.bits), static_cast<uint32_t>(cell.bits >> 32));
}

// Cells vary in width, so they can only be found by walking from the start of the row and reading
// each header. Returns the header's index in m_cellWords, or -1; the index is void once the row's
// cells move.
int64_t TreeGridStore::findCell(const Row& row, KeyId key) const
{
    uint32_t at = row.cellBegin;
    for (int i = 0; i < row.cellCount; ++i) {
        const uint32_t header = m_cellWords[at];
        if ((header & 0xFFFF) == key)
            return at;
        at += cellWords(header);
    }
    return -1;
}

uint64_t TreeGridStore::keyMask(const Row& row) const
{
    uint64_t mask = 0;
    uint32_t at = row.cellBegin;
    for (int i = 0; i < row.cellCount; ++i) {
        mask |= keyBit(static_cast<KeyId>(m_cellWords[at] & 0xFFFF));
        at += cellWords(m_cellWords[at]);
    }
    return mask;
}

uint32_t TreeGridStore::rowWords(const Row& row) const
{
    uint32_t at = row.cellBegin;
    for (int i = 0; i < row.cellCount; ++i)
        at += cellWords(m_cellWords[at]);
    return at - row.cellBegin;
}

CellValue TreeGridStore::cell(RowId id, KeyId key) const
{
    if (key == TextKey)
        return text(id);
    const int64_t at = findCell(this->at(id), key);
    return at < 0 ? CellValue() : decode(readCell(static_cast<uint32_t>(at)));
}

bool TreeGridStore::hasCell(RowId id, KeyId key) const
{
    if (key == TextKey)
        return at(id).textType != CellType::Empty;
    const int64_t at = findCell(this->at(id), key);
    // An existing cell set to Empty can stay in the row as an Empty cell, so finding one is not
    // enough.
    return at >= 0 && readCell(static_cast<uint32_t>(at)).type != CellType::Empty;
}

// Gives the row text and ordinary cells the same form, so callers need no case for the text key.
// An absent cell looks like an Empty one.
TreeGridStore::CellView TreeGridStore::cellOrText(RowId id, KeyId key) const
{
    if (key == TextKey) {
        const Row& row = at(id);
        return {TextKey, row.textType, (uint64_t{row.textHi} << 32) | row.textLo};
    }
    const int64_t at = findCell(this->at(id), key);
    return at < 0 ? CellView{key, CellType::Empty, 0} : readCell(static_cast<uint32_t>(at));
}

int64_t TreeGridStore::cellTextLength(RowId id, KeyId key) const
{
    const CellView cell = cellOrText(id, key);
    if (cell.type == CellType::Text)
        return m_strings.length(static_cast<uint32_t>(cell.bits));
    return decode(cell).toText().size();
}

QStringView TreeGridStore::cellTextView(RowId id, KeyId key, QString& scratch) const
{
    const CellView cell = cellOrText(id, key);
    return textView(cell.type, static_cast<uint32_t>(cell.bits), static_cast<uint32_t>(cell.bits >> 32), scratch);
}

int64_t TreeGridStore::cellInt(RowId id, KeyId key) const
{
    if (key == TextKey)
        return text(id).toInt();
    const int64_t at = findCell(this->at(id), key);
    if (at < 0)
        return 0;
    const CellView cell = readCell(static_cast<uint32_t>(at));
    // Both types are stored as plain 64-bit integers, so no CellValue is needed. A date yields its
    // milliseconds.
    if (cell.type == CellType::Int || cell.type == CellType::Date)
        return static_cast<int64_t>(cell.bits);
    return decode(cell).toInt();
}

// Expects the row's cells to end exactly at the end of m_cellWords; otherwise the new words would
// not follow the row's other cells. The callers also make sure that the key is not yet in the row
// and that cellCount can still grow.
inline void TreeGridStore::appendCell(RowId id, Row& row, uint32_t header, uint32_t lo, uint32_t hi)
{
    m_cellWords.push_back(header);
    m_cellWords.push_back(lo);
    if (cellWords(header) == 3)
        m_cellWords.push_back(hi);
    ++row.cellCount;
    if (id != m_lastWritten) {
        // The row now ends at the end of the words, so it becomes the one that can be appended to
        // directly. Its mask is built from all its cells, including the one just added.
        m_lastWritten = id;
        m_lastWrittenKeys = keyMask(row);
    } else {
        m_lastWrittenKeys |= keyBit(static_cast<KeyId>(header & 0xFFFF));
    }
    changed(id);
    // Compaction copies all live cells, so it waits for enough waste: more than 65536 garbage
    // words that also make up more than half of the array. With 70000 garbage words, 130000 in all
    // trigger it, and 150000 do not.
    if (m_garbageWords > 65536 && m_garbageWords * 2 > m_cellWords.size())
        compactCells();
}

void TreeGridStore::setCell(RowId id, KeyId key, const CellValue& value)
{
    ++m_contentVersion;
    if (key == TextKey) {
        setText(id, value);
        return;
    }
    if (key == NoKey || key >= m_keyNames.size())
        throw std::invalid_argument("TreeGridStore: unknown cell key");
    Row& row = at(id);
    CellType type = CellType::Empty;
    uint32_t lo = 0;
    uint32_t hi = 0;
    encode(value, type, lo, hi);
    // An integer fits one word if sign extension restores it: -1 does, while 3000000000 would come
    // back negative and needs two. Dates and doubles always take two words, so changing one such
    // value to another never changes the cell's width.
    const bool fitsOneWord = type == CellType::Int ? static_cast<int64_t>((uint64_t{hi} << 32) | lo) ==
                                                         int64_t{static_cast<int32_t>(lo)}
                                                   : hi == 0 && type != CellType::Double && type != CellType::Date;
    const uint32_t header = key | (static_cast<uint32_t>(type) << 16) | (fitsOneWord ? 0u : 1u << 20);

    // The row written last ends at the end of the words, and a key outside its mask is not among
    // its cells: filling a row just added never reads its cells.
    if (id != m_lastWritten || (m_lastWrittenKeys & keyBit(key))) {
        rewriteCell(id, row, header, lo, hi);
        return;
    }
    // The key is not in the row, so clearing it needs no cell.
    if (type == CellType::Empty)
        return;
    if (row.cellCount == 255)
        throw std::length_error("TreeGridStore: too many cells in one row");
    appendCell(id, row, header, lo, hi);
}

void TreeGridStore::rewriteCell(RowId id, Row& row, uint32_t header, uint32_t lo, uint32_t hi)
{
    // One pass over the row finds the cell and the row's width.
    const auto key = static_cast<KeyId>(header & 0xFFFF);
    // If the key is present, this is the index of its header. end finishes just behind the row's
    // last cell.
    int64_t found = -1;
    uint32_t end = row.cellBegin;
    for (int i = 0; i < row.cellCount; ++i) {
        const uint32_t word = m_cellWords[end];
        if ((word & 0xFFFF) == key)
            found = end;
        end += cellWords(word);
    }
    // A value of the same width overwrites the old one in place. An Empty value also lands here if
    // the old cell had one value word, which leaves an Empty cell in the row.
    if (found >= 0 && cellWords(m_cellWords[found]) == cellWords(header)) {
        m_cellWords[found] = header;
        m_cellWords[found + 1] = lo;
        if (cellWords(header) == 3)
            m_cellWords[found + 2] = hi;
        changed(id);
        return;
    }
    if (found < 0 && static_cast<CellType>((header >> 16) & 0xF) == CellType::Empty)
        return;
    // Only a new key adds a cell. Replacing a cell in a row with 255 cells still works, since the
    // old one is taken out before the new one is appended.
    if (found < 0 && row.cellCount == 255)
        throw std::length_error("TreeGridStore: too many cells in one row");

    // The row written last grows in place; any other row moves its cells to the end and leaves the
    // old place as garbage for compactCells(). A cell that changes its width moves to the end of
    // the row's cells.
    if (end != m_cellWords.size() || found >= 0) {
        // begin is taken before any word is copied, so it marks the row's new start. The old cell
        // of the changed key is left out of the copy.
        const auto begin = static_cast<uint32_t>(m_cellWords.size());
        uint32_t at = row.cellBegin;
        for (int i = 0; i < row.cellCount; ++i) {
            const uint32_t size = cellWords(m_cellWords[at]);
            if (at != found)
                for (uint32_t w = 0; w < size; ++w)
                    m_cellWords.push_back(m_cellWords[at + w]);
            at += size;
        }
        // The entire old place becomes garbage, including the cells just copied and the one being
        // replaced.
        m_garbageWords += end - row.cellBegin;
        row.cellBegin = begin;
        if (found >= 0)
            --row.cellCount;
    }
    appendCell(id, row, header, lo, hi);
}

// Copies the cells of live rows, in id order, into a fresh array and points each row at its new
// place. Indexes obtained from findCell() before this call are no longer valid.
void TreeGridStore::compactCells()
{
    ChunkedVector<uint32_t, 16> words;
    for (size_t id = 0; id < m_rows.size(); ++id) {
        Row& row = m_rows[id];
        const auto begin = static_cast<uint32_t>(words.size());
        if (row.flags & Dead) {
            // A dead row keeps its entry in m_rows, but it must not claim words that now belong to
            // other rows.
            row.cellCount = 0;
        } else {
            const uint32_t count = rowWords(row);
            for (uint32_t w = 0; w < count; ++w)
                words.push_back(m_cellWords[row.cellBegin + w]);
        }
        row.cellBegin = begin;
    }
    m_cellWords = std::move(words);
    m_garbageWords = 0;
    // The row written last need not end the new array, so direct appending is switched off. The
    // next setCell() goes through rewriteCell(), which sets it up again.
    m_lastWritten = NoRow;
}

void TreeGridStore::setShownText(RowId row, int column, const QString& text)
{
    ++m_contentVersion;
    at(row);
    if (column < 0)
        throw std::out_of_range("TreeGridStore: no such column");
    if (m_shown.size() <= static_cast<size_t>(column))
        m_shown.resize(column + 1);
    std::vector<uint32_t>& texts = m_shown[column];
    // The column grows to cover all present rows at once, so filling it row by row does not resize
    // it each time.
    if (texts.size() <= row)
        texts.resize(std::max<size_t>(m_rows.size(), row + 1), 0);
    // Ids are stored plus one, which leaves 0 to mean that no text was set. shownText() subtracts
    // the one again, so a stored empty text still differs from none.
    texts[row] = m_strings.intern(text) + 1;
    changed(row);
}

std::optional<QString> TreeGridStore::shownText(RowId row, int column) const
{
    if (column < 0 || static_cast<size_t>(column) >= m_shown.size())
        return std::nullopt;
    const std::vector<uint32_t>& texts = m_shown[column];
    if (row >= texts.size() || texts[row] == 0)
        return std::nullopt;
    return m_strings.text(texts[row] - 1);
}

void TreeGridStore::clearShownTexts(int column)
{
    ++m_contentVersion;
    // Swapping with a temporary releases the memory, which clear() on the vector would keep.
    if (column >= 0 && static_cast<size_t>(column) < m_shown.size())
        std::vector<uint32_t>().swap(m_shown[column]);
    changed(NoRow);
}

QString TreeGridStore::displayText(RowId row, int column, const QLocale& locale) const
{
    // A text set with setShownText() wins over the cell value and is returned without any
    // formatting, even for a column that has no key.
    if (const std::optional<QString> shown = shownText(row, column))
        return *shown;
    const ColumnDef& def = this->column(column);
    if (def.key == NoKey)
        return {};
    if (def.key == TextKey) {
        const CellFormat& levelFormat = levelStyle(level(row)).format;
        // In the tree column the format of the row's level takes precedence, and the column's own
        // format applies only if that one is empty.
        return (levelFormat.isEmpty() ? def.format : levelFormat).format(text(row), locale);
    }
    return def.format.format(cell(row, def.key), locale);
}

// ---- item data, pictures, checks, looks -------------------------------------------------------

int32_t TreeGridStore::itemData(RowId row) const
{
    // m_itemData holds either a number or a pool id for the same row, and ItemIsText says which. A
    // pool id is never returned as a number.
    return (at(row).flags & ItemIsText) ? 0 : m_itemData.value(row, 0);
}

void TreeGridStore::setItemData(RowId row, int32_t value)
{
    Row& r = at(row);
    r.flags = static_cast<uint8_t>(r.flags & ~ItemIsText);
    // Zero is what an absent entry reads as, so it is not stored. Removing the entry also discards
    // a pool id left by setItemText().
    if (value == 0)
        m_itemData.remove(row);
    else
        m_itemData.insert(row, value);
}

QString TreeGridStore::itemText(RowId row) const
{
    return (at(row).flags & ItemIsText) ? m_strings.text(static_cast<uint32_t>(m_itemData.value(row))) : QString();
}

void TreeGridStore::setItemText(RowId row, const QString& text)
{
    Row& r = at(row);
    m_itemData.insert(row, static_cast<int32_t>(m_strings.intern(text)));
    r.flags = static_cast<uint8_t>(r.flags | ItemIsText);
}

int TreeGridStore::picture(RowId row) const
{
    at(row);
    return m_pictures.value(row, -1);
}

void TreeGridStore::setPicture(RowId row, int picture)
{
    ++m_contentVersion;
    at(row);
    // A negative picture means none and is not stored, because picture() returns -1 for an absent
    // entry. Larger numbers are capped at 32767 to fit the int16_t.
    if (picture < 0)
        m_pictures.remove(row);
    else
        m_pictures.insert(row, static_cast<int16_t>(std::min(picture, 32767)));
    changed(row);
}

void TreeGridStore::setCheck(RowId row, int value)
{
    at(row).check = static_cast<uint8_t>(std::clamp(value, 0, 2));
    changed(row);
}

uint16_t TreeGridStore::paletteIndex(std::vector<OleColor>& palette, QHash<OleColor, uint16_t>& lookup, size_t limit,
                                     OleColor colour)
{
    const auto found = lookup.constFind(colour);
    if (found != lookup.constEnd())
        return found.value();
    // The new index equals the present size, so it may be at most limit. With a limit of 0xFF the
    // last colour accepted gets index 255, which makes 255 colours besides the filler in slot 0.
    if (palette.size() > limit)
        throw std::length_error("TreeGridStore: too many colours");
    const auto index = static_cast<uint16_t>(palette.size());
    palette.push_back(colour);
    lookup.insert(colour, index);
    return index;
}

std::optional<OleColor> TreeGridStore::colour(const std::vector<OleColor>& palette, uint16_t index)
{
    if (index == 0)
        return std::nullopt;
    return palette[index];
}

void TreeGridStore::setBackColor(RowId row, OleColor colour)
{
    // Rows store a palette index rather than the colour itself. Foreground colours have the lower
    // limit of 0xFF below because that index is cut to a uint8_t.
    at(row).back = paletteIndex(m_backPalette, m_backIndex, 0xFFFF, colour);
    changed(row);
}

void TreeGridStore::setForeColor(RowId row, OleColor colour)
{
    at(row).fore = static_cast<uint8_t>(paletteIndex(m_forePalette, m_foreIndex, 0xFF, colour));
    changed(row);
}

void TreeGridStore::setBold(RowId row, bool bold)
{
    ++m_contentVersion;
    Row& r = at(row);
    r.flags = static_cast<uint8_t>(bold ? r.flags | Bold : r.flags & ~Bold);
    changed(row);
}

void TreeGridStore::setRowStyle(RowId row, int style)
{
    ++m_contentVersion;
    if (style < 0 || style > MaxNamedStyle)
        throw std::out_of_range("TreeGridStore: row styles are numbered 1 to 7");
    Row& r = at(row);
    // The style number shares the flags byte: the bits from StyleShift up hold the style and those
    // below hold the flags, which the mask keeps. Style 0 is accepted and leaves the row without a
    // named style.
    r.flags = static_cast<uint8_t>((r.flags & ((1u << StyleShift) - 1)) | (style << StyleShift));
    changed(row);
}

NamedStyle& TreeGridStore::namedStyle(int style)
{
    if (style < 1 || style > MaxNamedStyle)
        throw std::out_of_range("TreeGridStore: row styles are numbered 1 to 7");
    if (m_namedStyles.size() < static_cast<size_t>(style))
        m_namedStyles.resize(style);
    // Styles are numbered from 1 but stored from index 0, so style 1 is the first entry. The table
    // grows to the highest style asked for.
    return m_namedStyles[style - 1];
}

LevelStyle& TreeGridStore::levelStyle(int level)
{
    if (level < 0 || level > 255)
        throw std::out_of_range("TreeGridStore: no such level");
    if (m_levels.size() <= static_cast<size_t>(level))
        m_levels.resize(level + 1);
    return m_levels[level];
}

// Reading never grows the table: a level without a style of its own gets the shared default.
const LevelStyle& TreeGridStore::levelStyle(int level) const
{
    static const LevelStyle plain;
    return level >= 0 && static_cast<size_t>(level) < m_levels.size() ? m_levels[level] : plain;
}

void TreeGridStore::setColumnCount(int count)
{
    m_columns.resize(std::max(count, 0));
    // The second column shows the tree text unless it was given another key. A key set before is
    // kept.
    if (m_columns.size() > 1 && m_columns[1].key == NoKey)
        m_columns[1].key = TextKey;
}

// ---- find -------------------------------------------------------------------------------------

int64_t TreeGridStore::find(int64_t from, int64_t to, QStringView text, FindMode mode, KeyId key) const
{
    // The range is clamped to existing rows: -5 to 1000 on ten rows becomes 0 to 9. With no rows
    // the end is -1, so the search ends here.
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, rowCount() - 1);
    if (from > to)
        return -1;
    // Many rows share one pooled text (a folder path), so each text is matched once per find.
    std::vector<int8_t> matched;
    QString scratch;
    auto test = [&](QStringView value) {
        return mode == FindMode::Contains ? value.contains(text, Qt::CaseInsensitive)
                                          : value.compare(text, Qt::CaseInsensitive) == 0;
    };
    auto matches = [&](CellType type, uint32_t lo, uint32_t hi) {
        if (type == CellType::Text && lo < m_strings.size()) {
            // One entry per pooled text: -1 for not yet tested, otherwise 0 or 1. It is filled at
            // the first text met, so a find without texts never allocates it.
            if (matched.empty())
                matched.assign(m_strings.size(), -1);
            if (matched[lo] < 0)
                matched[lo] = test(m_strings.view(lo, scratch));
            return matched[lo] == 1;
        }
        return test(decode(type, lo, hi).toText());
    };
    auto rowMatches = [&](RowId id) {
        const Row& row = m_rows[id];
        if (key == TextKey)
            return matches(row.textType, row.textLo, row.textHi);
        const int64_t at = findCell(row, key);
        // An absent cell is tested like an Empty one instead of being skipped.
        if (at < 0)
            return matches(CellType::Empty, 0, 0);
        const CellView cell = readCell(static_cast<uint32_t>(at));
        return matches(cell.type, static_cast<uint32_t>(cell.bits), static_cast<uint32_t>(cell.bits >> 32));
    };

    if (m_branch != NoRow) {
        for (int64_t number = from; number <= to; ++number)
            if (rowMatches(rowAt(number)))
                return number;
        return -1;
    }
    // Only the start needs a lookup by number. From there nextInTreeOrder() follows the same
    // order, so number and row advance together, through collapsed rows as well.
    RowId row = rowAt(from);
    for (int64_t number = from; number <= to && row != NoRow; ++number, row = nextInTreeOrder(row))
        if (rowMatches(row))
            return number;
    return -1;
}

// Picks candidates by number of characters, not by measured width, and keeps up to count rows for
// each level. The result runs level by level, without a defined order inside a level.
std::vector<RowId> TreeGridStore::widestTextRows(int column, size_t count) const
{
    const ColumnDef& def = this->column(column);
    const std::vector<uint32_t>* shown =
        static_cast<size_t>(column) < m_shown.size() && !m_shown[column].empty() ? &m_shown[column] : nullptr;
    auto length = [&](CellType type, uint64_t bits) -> uint32_t {
        switch (type) {
        case CellType::Text:
            return m_strings.length(static_cast<uint32_t>(bits));
        case CellType::Int: {
            const auto value = static_cast<int64_t>(bits);
            // The start value includes one digit and, for negative numbers, the sign. 1234567
            // gives 7 digits plus 7 / 3 = 2 separators, so 9 characters.
            uint32_t digits = value < 0 ? 2 : 1;
            // The negation is done in unsigned arithmetic, because the smallest int64_t has no
            // positive counterpart.
            for (uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : value; rest >= 10; rest /= 10)
                ++digits;
            return digits + digits / 3;  // digit groups
        }
        case CellType::Double:
            return 16;
        case CellType::Date:
            return 19;
        case CellType::Empty:
            break;
        }
        return 0;
    };
    // A min-heap per level keeps the longest count candidates in one pass.
    using Candidate = std::pair<uint32_t, RowId>;
    std::vector<std::vector<Candidate>> best;
    auto greater = [](const Candidate& a, const Candidate& b) { return a.first > b.first; };
    for (size_t id = 0; id < m_rows.size(); ++id) {
        const Row& row = m_rows[id];
        if (row.flags & Dead)
            continue;
        uint32_t chars = 0;
        // A shown text replaces the cell value on display, so its length counts instead. Stored
        // ids are one too high, with 0 for none.
        if (shown && id < shown->size() && (*shown)[id] != 0) {
            chars = m_strings.length((*shown)[id] - 1);
        } else if (def.key == TextKey) {
            chars = length(row.textType, (uint64_t{row.textHi} << 32) | row.textLo);
        } else if (def.key != NoKey) {
            const int64_t at = findCell(row, def.key);
            if (at >= 0) {
                const CellView cell = readCell(static_cast<uint32_t>(at));
                chars = length(cell.type, cell.bits);
            }
        }
        if (best.size() <= row.level)
            best.resize(row.level + 1);
        std::vector<Candidate>& heap = best[row.level];
        // Until the heap is full every live row gets in, even one without text.
        if (heap.size() < count) {
            heap.emplace_back(chars, static_cast<RowId>(id));
            std::push_heap(heap.begin(), heap.end(), greater);
        } else if (count > 0 && chars > heap.front().first) {
            std::pop_heap(heap.begin(), heap.end(), greater);
            heap.back() = {chars, static_cast<RowId>(id)};
            std::push_heap(heap.begin(), heap.end(), greater);
        }
    }
    std::vector<RowId> rows;
    for (const std::vector<Candidate>& heap : best)
        for (const Candidate& candidate : heap)
            rows.push_back(candidate.second);
    return rows;
}

size_t TreeGridStore::bytesReserved() const
{
    size_t bytes = m_rows.bytesReserved() + m_cellWords.bytesReserved() + m_strings.bytesReserved();
    auto listBytes = [this](const ChildList& list) {
        // Counts capacity rather than size, since the question is how much memory is held. Every
        // tree of an index is included, built or not.
        size_t size = sizeof(ChildList) + list.ids.capacity() * sizeof(RowId);
        if (const ListIndex* index = indexOf(list))
            for (const Fenwick& tree : index->trees)
                size += sizeof(Fenwick) + (tree.size() + 1) * sizeof(uint32_t);
        return size;
    };
    bytes += listBytes(m_top);
    for (const ChildList& list : m_lists)
        bytes += listBytes(list);
    for (const auto& texts : m_shown)
        bytes += texts.capacity() * sizeof(uint32_t);
    return bytes;
}
