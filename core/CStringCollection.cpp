/*
 * Keeps entries in two structures at once, an order array by position and a red-black tree by key
 * hash, both holding node numbers drawn from one pool. Add settles the tree spot and the position
 * before it takes a node, then opens the order slot, links the node and rebalances; Remove undoes
 * these steps in reverse. Position and key arguments go through GetIndex to a node number, where 0
 * means no entry. Node 0 is also the black record that stands for missing children and for the
 * root's parent, so the tree code can read its colour without a check.
 */
#include "core/CStringCollection.h"

#include "core/ZxError.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <optional>

QString CollectionIndex::Text() const
{
    if (const int32_t* position = Position())
        return QString::number(*position);
    if (const QString* key = Key())
        return *key;
    return {};
}

namespace {

QString KeyDescription(const CollectionIndex& index)
{
    return QStringLiteral("Key: ") + index.Text();
}

QString IndexDescription(int32_t index, const QString& newKey)
{
    return QStringLiteral("Index: ") + QString::number(index) + QStringLiteral(" NewKey: ") + newKey;
}

}  // namespace

// Has to pick the same form as ProbeOf, since Order compares the results of both; otherwise a
// stored key would not match itself.
const QString& CStringCollection::CompareKey(const Entry& entry) const
{
    return m_compareMode == 0 ? entry.Key : entry.LoweredKey;
}

// Takes the lowered key from the caller, which also stores it in the entry, so it is computed
// once. The hash ignores the compare mode: "AB" and "ab" share one hash and are told apart only by
// Compared in mode 0.
CStringCollection::Probe CStringCollection::ProbeOf(const QString& key, const QString& loweredKey) const
{
    return Probe{qHash(loweredKey), m_compareMode == 0 ? key : loweredKey};
}

// Negative sends the walk left, positive right. Key texts are compared only when the hashes are
// equal, so different keys that collide still get a definite order.
int CStringCollection::Order(const Probe& probe, int32_t node) const
{
    const size_t hash = m_links[node].Hash;
    if (probe.Hash != hash)
        return probe.Hash < hash ? -1 : 1;
    return probe.Compared.compare(CompareKey(m_entries[node]));
}

// In an empty tree the loop does not run and Parent stays 0, which Link takes as "make this node
// the root".
CStringCollection::TreeSpot CStringCollection::Walk(const Probe& probe, bool stopAtEqual) const
{
    TreeSpot spot;
    for (int32_t x = m_root; x != 0;) {
        const int order = Order(probe, x);
        spot.Parent = x;
        // Without stopAtEqual an equal key counts as greater and the walk goes right, so it runs
        // on to a free child place and a duplicate lands behind the equal keys already there.
        if (order == 0 && stopAtEqual) {
            spot.Equal = x;
            return spot;
        }
        spot.AsLeftChild = order < 0;
        x = spot.AsLeftChild ? m_links[x].Left : m_links[x].Right;
    }
    return spot;
}

int32_t CStringCollection::FindNode(const QString& key) const
{
    // Entries with an empty key are not in the tree, so there is nothing to walk for.
    if (m_count == 0 || key.isEmpty())
        return 0;
    return Walk(ProbeOf(key, key.toLower()), true).Equal;
}

int32_t CStringCollection::GetIndex(const CollectionIndex& index) const
{
    // The range check guards the array access: position 0, which CollectionIndex also makes of
    // integers outside 32 bits, and positions past the count end as "no entry".
    if (const int32_t* position = index.Position())
        return *position >= 1 && *position <= m_count ? m_order[*position] : 0;
    if (const QString* key = index.Key())
        return FindNode(*key);
    return 0;
}

// Each array has room beyond the capacity: one record for node 0, and in m_order one more for the
// slot after the last entry. A capacity of 100 gives 101 records and 102 order slots; zero or a
// negative value counts as 1.
void CStringCollection::Init(int32_t InitialAllocVal, float GrowthFactorVal)
{
    const int32_t capacity = std::max(InitialAllocVal, 1);
    m_growthFactor = GrowthFactorVal;
    m_links.assign(static_cast<size_t>(capacity) + 1, TreeLink{});
    m_entries.assign(static_cast<size_t>(capacity) + 1, Entry{});
    m_order.assign(static_cast<size_t>(capacity) + 2, 0);
    m_pool.Init(capacity, GrowthFactorVal);
    m_root = 0;
    m_count = 0;
}

int32_t CStringCollection::Clear()
{
    // An empty m_links is what makes the next Add call Init again. The growth factor is not reset,
    // so one given to Init earlier still applies then.
    m_links = {};
    m_entries = {};
    m_order = {};
    m_pool = CNode{};
    m_root = 0;
    m_count = 0;
    return 0;
}

// Takes a number from the pool and makes the three arrays reach it. The resize can move the
// records, so no reference into them may be held across this call; node numbers and a TreeSpot
// stay valid.
int32_t CStringCollection::AllocNode()
{
    const int32_t node = m_pool.Alloc();
    const auto top = static_cast<int32_t>(m_links.size()) - 1;
    if (node > top) {
        // The node number is the lower bound, so the new record fits even where the growth factor
        // adds too little.
        const int32_t newTop = std::max(GrownCapacity(top, m_growthFactor), node);
        m_links.resize(static_cast<size_t>(newTop) + 1);
        m_entries.resize(static_cast<size_t>(newTop) + 1);
        m_order.resize(static_cast<size_t>(newTop) + 2, 0);
    }
    return node;
}

// Shifts from the end downwards, so a slot is copied before it is overwritten. With nodes 5, 7, 9
// and node 4 going to position 2, 9 moves to slot 4, 7 to slot 3, and 4 takes slot 2. Appending
// shifts nothing.
void CStringCollection::OpenSlot(int32_t position, int32_t node)
{
    ++m_count;
    for (int32_t slot = m_count; slot > position; --slot) {
        m_order[slot] = m_order[slot - 1];
        m_entries[m_order[slot]].Position = slot;
    }
    m_order[position] = node;
    m_entries[node].Position = position;
}

// Closes the gap from the front upwards and gives each moved entry its new position. The slot left
// over at the end is set to 0 before the count drops.
void CStringCollection::CloseSlot(int32_t position)
{
    for (int32_t slot = position; slot < m_count; ++slot) {
        m_order[slot] = m_order[slot + 1];
        m_entries[m_order[slot]].Position = slot;
    }
    m_order[m_count] = 0;
    --m_count;
}

// Binary search that relies on the items being sorted by the same compare method already, and on
// at least one entry, since it reads position 1 at once. The result lies behind all equal items:
// adding "c" to a, c, c, e gives 4.
int32_t CStringCollection::SortedPosition(const QString& itemText, int32_t compareMethod) const
{
    std::optional<QCollator> collator;
    if (compareMethod != 0) {
        collator.emplace();
        collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    const auto compare = [&](int32_t position) {
        const QString& other = m_entries[m_order[position]].ItemText;
        return collator ? collator->compare(itemText, other) : itemText.compare(other);
    };
    const int32_t h = m_count;
    if (compare(1) < 0)
        return 1;
    if (compare(h) > 0)
        return h + 1;
    // From here on the text is not below the item at lo and not above the one at hi. The search
    // ends on an equal item or when the two are neighbours.
    int32_t lo = 1;
    int32_t hi = h;
    int32_t i = 0;
    for (;;) {
        i = (lo + hi) / 2;
        if (i == lo)
            break;
        const int order = compare(i);
        if (order == 0)
            break;
        (order < 0 ? hi : lo) = i;
    }
    // Steps over the rest of a run of equal items; this also catches an equal item at hi, which
    // the halving never looks at when lo and hi are neighbours.
    while (i < h && compare(i + 1) == 0)
        ++i;
    return i + 1;
}

int32_t CStringCollection::Add(const QString& ItemText, const QString& Key, int32_t Tag, const AddOptions& options,
                               DuplicateEntry* duplicate)
{
    // Storage is missing before the first Add and after Clear.
    if (m_links.empty())
        Init(m_initialCapacity, static_cast<float>(m_growthFactor));

    const bool keyed = !Key.isEmpty();
    const QString lowered = keyed ? Key.toLower() : QString();
    Probe probe;
    TreeSpot spot;
    if (keyed) {
        probe = ProbeOf(Key, lowered);
        // The walk serves both the duplicate check and the later Link. Nothing changes the tree in
        // between, so the spot still holds when the node is linked.
        spot = Walk(probe, !m_allowDuplicate);
        if (spot.Equal != 0) {
            // The details are handed out before the throw, so a caller that catches the error has
            // them too. Both refusals come before AllocNode and leave the entries as they were.
            const Entry& taken = m_entries[spot.Equal];
            if (duplicate)
                *duplicate = DuplicateEntry{taken.Tag, taken.Position, taken.ItemText};
            if (options.RaiseError)
                throw ZxError(8, QStringLiteral("CStringCollection.Add"),
                              (m_compareMode != 0 ? QStringLiteral("Duplicate KeyA: ")
                                                  : QStringLiteral("Duplicate KeyB: ")) +
                                  Key);
            return 0;
        }
    }

    int32_t position = m_count + 1;
    if (!options.Before.IsAbsent() || !options.After.IsAbsent()) {
        const bool before = !options.Before.IsAbsent();
        const CollectionIndex& anchor = before ? options.Before : options.After;
        const int32_t anchorNode = GetIndex(anchor);
        if (anchorNode == 0) {
            if (options.RaiseError)
                throw ZxError(2, QStringLiteral("CStringCollection.Add"),
                              (before ? QStringLiteral("Key not found before: ")
                                      : QStringLiteral("Key not found after: ")) +
                                  anchor.Text());
            return 0;
        }
        // An anchor at position 3 gives 3 for Before, pushing the anchor back, and 4 for After.
        position = m_entries[anchorNode].Position + (before ? 0 : 1);
    } else if (options.Sorted && m_count > 0) {
        position = SortedPosition(ItemText, options.CompareMethod);
    }

    const int32_t node = AllocNode();
    // A new node starts red and without children, as Link and InsertFixup expect. For a keyless
    // entry these fields go unused, because it is not linked.
    m_links[node] = TreeLink{probe.Hash, 0, 0, 0, true};
    m_entries[node] = Entry{0, Tag, Key, lowered, ItemText};
    OpenSlot(position, node);
    if (keyed) {
        Link(node, spot);
        InsertFixup(node);
    }
    return node;
}

// The position has to be read before the entry is wiped. Wiping also drops the texts and sets the
// position to 0, and only then does the number return to the pool.
int32_t CStringCollection::Remove(const CollectionIndex& KeyVal)
{
    const int32_t node = GetIndex(KeyVal);
    if (node == 0)
        return 0;
    const int32_t position = m_entries[node].Position;
    if (!m_entries[node].Key.isEmpty())
        Unlink(node);
    CloseSlot(position);
    m_links[node] = TreeLink{};
    m_entries[node] = Entry{};
    m_pool.Free(node);
    return position;
}

bool CStringCollection::ExistKey(const QString& vKey) const
{
    return FindNode(vKey) != 0;
}

// Throws for a missing entry whatever m_raiseError says, as SetItem does, while Item, Tag and
// SetTag heed that setting.
void CStringCollection::ChangeValues(const CollectionIndex& Key, const QString& Item, int32_t Tag)
{
    const int32_t node = GetIndex(Key);
    if (node == 0)
        throw ZxError(2, QStringLiteral("ChangeValues"), KeyDescription(Key));
    m_entries[node].ItemText = Item;
    m_entries[node].Tag = Tag;
}

QString CStringCollection::Item(const CollectionIndex& vKey) const
{
    const int32_t node = GetIndex(vKey);
    if (node == 0) {
        if (m_raiseError)
            throw ZxError(2, QStringLiteral("Get Item"), KeyDescription(vKey));
        return {};
    }
    return m_entries[node].ItemText;
}

void CStringCollection::SetItem(const CollectionIndex& vKey, const QString& vNewValue)
{
    const int32_t node = GetIndex(vKey);
    if (node == 0)
        throw ZxError(2, QStringLiteral("Let Item"), KeyDescription(vKey));
    m_entries[node].ItemText = vNewValue;
}

// A missing entry gives -1 unless m_raiseError is set and DontShowError is not; only that
// combination throws.
int32_t CStringCollection::Tag(const CollectionIndex& vKey, bool DontShowError) const
{
    const int32_t node = GetIndex(vKey);
    if (node == 0) {
        if (m_raiseError && !DontShowError)
            throw ZxError(2, QStringLiteral("Get Tag"), KeyDescription(vKey));
        return -1;
    }
    return m_entries[node].Tag;
}

// Follows the same rule as Tag, but a miss that does not throw leaves everything unchanged and
// tells the caller nothing.
void CStringCollection::SetTag(const CollectionIndex& vKey, bool DontShowError, int32_t newTag)
{
    const int32_t node = GetIndex(vKey);
    if (node == 0) {
        if (m_raiseError && !DontShowError)
            throw ZxError(2, QStringLiteral("Let Tag"),
                          KeyDescription(vKey) + QStringLiteral(" NewTag: ") + QString::number(newTag));
        return;
    }
    m_entries[node].Tag = newTag;
}

QString CStringCollection::Key(int32_t Index) const
{
    if (Index < 1 || Index > m_count)
        throw ZxError(1, QStringLiteral("Get Key"), QStringLiteral("Index: ") + QString::number(Index));
    return m_entries[m_order[Index]].Key;
}

// The entry is taken out of the tree and linked in again under its new key, so lookups stay sound.
void CStringCollection::SetKey(int32_t Index, const QString& vNewKey)
{
    if (Index < 1 || Index > m_count)
        throw ZxError(1, QStringLiteral("Let Key"), IndexDescription(Index, vNewKey));
    // FindNode returns 0 for an empty key, so several entries may be keyless even while duplicates
    // are refused.
    if (!m_allowDuplicate && FindNode(vNewKey) != 0)
        throw ZxError(8, QStringLiteral("Let Key"), IndexDescription(Index, vNewKey));
    const int32_t node = m_order[Index];
    // Has to come before the hash changes, since a node with a new hash at its old place would
    // break the order that walks depend on.
    if (!m_entries[node].Key.isEmpty())
        Unlink(node);
    const QString lowered = vNewKey.toLower();
    const Probe probe = ProbeOf(vNewKey, lowered);
    m_entries[node].Key = vNewKey;
    m_entries[node].LoweredKey = lowered;
    m_links[node].Hash = probe.Hash;
    if (vNewKey.isEmpty())
        return;
    // The walk comes after Unlink, which may have rotated the tree, and so cannot end at the node
    // being moved.
    const TreeSpot spot = Walk(probe, false);
    // Unlink keeps the old colour, but InsertFixup repairs the tree on the premise that the linked
    // node is red.
    m_links[node].Red = true;
    Link(node, spot);
    InsertFixup(node);
}

// Sets the parent side only: the node's own children must be 0 and its colour red beforehand, and
// InsertFixup has to follow.
void CStringCollection::Link(int32_t node, const TreeSpot& spot)
{
    m_links[node].Parent = spot.Parent;
    if (spot.Parent == 0)
        m_root = node;
    else if (spot.AsLeftChild)
        m_links[spot.Parent].Left = node;
    else
        m_links[spot.Parent].Right = node;
}

// Redirects only the link from above. The children of `from` stay with it, and Unlink attaches
// them where they belong.
void CStringCollection::Transplant(int32_t from, int32_t to)
{
    const int32_t parent = m_links[from].Parent;
    if (parent == 0)
        m_root = to;
    else if (m_links[parent].Left == from)
        m_links[parent].Left = to;
    else
        m_links[parent].Right = to;
    m_links[to].Parent = parent;  // also on the sentinel: DeleteFixup climbs from there
}

// Takes a node out of the tree without moving its entry to another node, so node numbers and
// positions stay put.
void CStringCollection::Unlink(int32_t z)
{
    // y is the node whose place in the tree disappears and x the child that moves into that place,
    // possibly node 0.
    int32_t y = z;
    bool removedRed = m_links[y].Red;
    int32_t x = 0;
    if (m_links[z].Left == 0) {
        x = m_links[z].Right;
        Transplant(z, x);
    } else if (m_links[z].Right == 0) {
        x = m_links[z].Left;
        Transplant(z, x);
    } else {
        // With two children, the next node in tree order stands in for z. It has no left child, so
        // it can be lifted out by moving up its right one.
        y = m_links[z].Right;
        while (m_links[y].Left != 0)
            y = m_links[y].Left;
        removedRed = m_links[y].Red;
        x = m_links[y].Right;
        if (m_links[y].Parent == z) {
            // x stays the right child of y, but as node 0 it does not know its parent yet, and
            // DeleteFixup needs it.
            m_links[x].Parent = y;
        } else {
            Transplant(y, x);
            m_links[y].Right = m_links[z].Right;
            m_links[m_links[y].Right].Parent = y;
        }
        Transplant(z, y);
        m_links[y].Left = m_links[z].Left;
        m_links[m_links[y].Left].Parent = y;
        // y takes the colour of z, so the black count is unchanged there. What matters is the
        // colour y had at its old place.
        m_links[y].Red = m_links[z].Red;
    }
    // Taking out a red node changes no path's black count; taking out a black one leaves the paths
    // through x one short.
    if (!removedRed)
        DeleteFixup(x);
    // Node 0 lent its Parent field for the repair and goes back to its blank state.
    m_links[0].Parent = 0;
    TreeLink& removed = m_links[z];
    removed.Left = removed.Right = removed.Parent = 0;
}

// Lifts the right child y into the place of x, with x as its left child; the tree order stays the
// same. y must be a real node. The test on its left child keeps node 0 from being given a parent.
void CStringCollection::RotateLeft(int32_t x)
{
    const int32_t y = m_links[x].Right;
    m_links[x].Right = m_links[y].Left;
    if (m_links[y].Left != 0)
        m_links[m_links[y].Left].Parent = x;
    const int32_t parent = m_links[x].Parent;
    m_links[y].Parent = parent;
    if (parent == 0)
        m_root = y;
    else if (m_links[parent].Left == x)
        m_links[parent].Left = y;
    else
        m_links[parent].Right = y;
    m_links[y].Left = x;
    m_links[x].Parent = y;
}

void CStringCollection::RotateRight(int32_t x)
{
    const int32_t y = m_links[x].Left;
    m_links[x].Left = m_links[y].Right;
    if (m_links[y].Right != 0)
        m_links[m_links[y].Right].Parent = x;
    const int32_t parent = m_links[x].Parent;
    m_links[y].Parent = parent;
    if (parent == 0)
        m_root = y;
    else if (m_links[parent].Right == x)
        m_links[parent].Right = y;
    else
        m_links[parent].Left = y;
    m_links[y].Right = x;
    m_links[x].Parent = y;
}

// Repairs two reds in a row, from the new node upwards. A red parent is never the root, which is
// black, so a grandparent exists.
void CStringCollection::InsertFixup(int32_t x)
{
    while (x != m_root && m_links[m_links[x].Parent].Red) {
        int32_t parent = m_links[x].Parent;
        const int32_t grand = m_links[parent].Parent;
        if (parent == m_links[grand].Left) {
            const int32_t uncle = m_links[grand].Right;
            // With a red uncle recolouring is enough, but the grandparent turns red and may now
            // clash with its own parent, so the loop goes on from there.
            if (m_links[uncle].Red) {
                m_links[parent].Red = false;
                m_links[uncle].Red = false;
                m_links[grand].Red = true;
                x = grand;
                continue;
            }
            // An inner child is first turned outwards, so that one rotation of the grandparent
            // finishes. x and its parent swap roles, hence the second read of the parent.
            if (x == m_links[parent].Right) {
                x = parent;
                RotateLeft(x);
                parent = m_links[x].Parent;
            }
            m_links[parent].Red = false;
            m_links[grand].Red = true;
            RotateRight(grand);
        } else {
            const int32_t uncle = m_links[grand].Left;
            if (m_links[uncle].Red) {
                m_links[parent].Red = false;
                m_links[uncle].Red = false;
                m_links[grand].Red = true;
                x = grand;
                continue;
            }
            if (x == m_links[parent].Left) {
                x = parent;
                RotateRight(x);
                parent = m_links[x].Parent;
            }
            // Hashes 10, 20, 30 added in turn end here: 20 turns black, 10 red, and the left
            // rotation makes 20 the root over 10 and 30.
            m_links[parent].Red = false;
            m_links[grand].Red = true;
            RotateLeft(grand);
        }
    }
    // The climb can leave the root red; turning it black adds one to every path alike.
    m_links[m_root].Red = false;
}

// The paths through x lack one black node. Each round either mends this with a rotation near x or
// hands the shortage to the parent. The sibling w is a real node, since its side holds at least
// one black node more.
void CStringCollection::DeleteFixup(int32_t x)
{
    while (x != m_root && !m_links[x].Red) {
        const int32_t parent = m_links[x].Parent;
        if (x == m_links[parent].Left) {
            int32_t w = m_links[parent].Right;
            // A red sibling is rotated above the parent, which gives x a black sibling for the
            // cases below.
            if (m_links[w].Red) {
                m_links[w].Red = false;
                m_links[parent].Red = true;
                RotateLeft(parent);
                w = m_links[parent].Right;
            }
            // No red child to borrow: turning the sibling red makes both sides equally short, so
            // the parent is next.
            if (!m_links[m_links[w].Left].Red && !m_links[m_links[w].Right].Red) {
                m_links[w].Red = true;
                x = parent;
                continue;
            }
            // Only the inner child is red, so it is rotated outwards for the last step to use.
            if (!m_links[m_links[w].Right].Red) {
                m_links[m_links[w].Left].Red = false;
                m_links[w].Red = true;
                RotateRight(w);
                w = m_links[parent].Right;
            }
            // The sibling takes over the parent's place and colour, and the parent comes down as
            // the extra black on the side of x.
            m_links[w].Red = m_links[parent].Red;
            m_links[parent].Red = false;
            m_links[m_links[w].Right].Red = false;
            RotateLeft(parent);
        } else {
            int32_t w = m_links[parent].Left;
            if (m_links[w].Red) {
                m_links[w].Red = false;
                m_links[parent].Red = true;
                RotateRight(parent);
                w = m_links[parent].Left;
            }
            if (!m_links[m_links[w].Right].Red && !m_links[m_links[w].Left].Red) {
                m_links[w].Red = true;
                x = parent;
                continue;
            }
            if (!m_links[m_links[w].Left].Red) {
                m_links[m_links[w].Right].Red = false;
                m_links[w].Red = true;
                RotateLeft(w);
                w = m_links[parent].Left;
            }
            m_links[w].Red = m_links[parent].Red;
            m_links[parent].Red = false;
            m_links[m_links[w].Left].Red = false;
            RotateRight(parent);
        }
        // The shortage is gone, and the root as x ends the loop.
        x = m_root;
    }
    // A red x makes up for the missing black by turning black itself.
    m_links[x].Red = false;
}
