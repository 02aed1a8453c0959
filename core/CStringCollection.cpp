#include "core/CStringCollection.h"

#include "core/ZxError.h"

#include <QCollator>
#include <algorithm>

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

const QString& CStringCollection::CompareKey(const Node& node) const
{
    return m_compareMode == 0 ? node.Key : node.LoweredKey;
}

QString CStringCollection::PreparedKey(const QString& key) const
{
    return m_compareMode == 0 ? key : key.toLower();
}

CStringCollection::TreeSpot CStringCollection::Walk(const QString& preparedKey, bool stopAtEqual) const
{
    TreeSpot spot;
    for (int32_t x = m_root; x != 0;) {
        const Node& node = m_nodes[x];
        const int order = preparedKey.compare(CompareKey(node));
        spot.Parent = x;
        if (order == 0 && stopAtEqual) {
            spot.Equal = x;
            return spot;
        }
        spot.AsLeftChild = order < 0;
        x = spot.AsLeftChild ? node.Left : node.Right;
    }
    return spot;
}

int32_t CStringCollection::FindNode(const QString& key) const
{
    if (m_count == 0 || key.isEmpty())
        return 0;
    return Walk(PreparedKey(key), true).Equal;
}

int32_t CStringCollection::GetIndex(const CollectionIndex& index) const
{
    if (const int32_t* position = index.Position())
        return *position >= 1 && *position <= m_count ? m_order[*position] : 0;
    if (const QString* key = index.Key())
        return FindNode(*key);
    return 0;
}

void CStringCollection::Init(int32_t InitialAllocVal, float GrowthFactorVal)
{
    const int32_t capacity = std::max(InitialAllocVal, 1);
    m_growthFactor = GrowthFactorVal;
    m_nodes.assign(static_cast<size_t>(capacity) + 1, Node{});
    m_order.assign(static_cast<size_t>(capacity) + 2, 0);
    m_pool.Init(capacity, GrowthFactorVal);
    m_root = 0;
    m_count = 0;
}

int32_t CStringCollection::Clear()
{
    m_nodes = {};
    m_order = {};
    m_pool = CNode{};
    m_root = 0;
    m_count = 0;
    return 0;
}

int32_t CStringCollection::AllocNode()
{
    const int32_t node = m_pool.Alloc();
    const auto top = static_cast<int32_t>(m_nodes.size()) - 1;
    if (node > top) {
        const int32_t newTop = std::max(GrownCapacity(top, m_growthFactor), node);
        m_nodes.resize(static_cast<size_t>(newTop) + 1);
        m_order.resize(static_cast<size_t>(newTop) + 2, 0);
    }
    return node;
}

void CStringCollection::OpenSlot(int32_t position, int32_t node)
{
    ++m_count;
    for (int32_t slot = m_count; slot > position; --slot) {
        m_order[slot] = m_order[slot - 1];
        m_nodes[m_order[slot]].Position = slot;
    }
    m_order[position] = node;
    m_nodes[node].Position = position;
}

void CStringCollection::CloseSlot(int32_t position)
{
    for (int32_t slot = position; slot < m_count; ++slot) {
        m_order[slot] = m_order[slot + 1];
        m_nodes[m_order[slot]].Position = slot;
    }
    m_order[m_count] = 0;
    --m_count;
}

int32_t CStringCollection::SortedPosition(const QString& itemText, int32_t compareMethod) const
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto compare = [&](int32_t position) {
        const QString& other = m_nodes[m_order[position]].ItemText;
        return compareMethod == 0 ? itemText.compare(other) : collator.compare(itemText, other);
    };
    const int32_t h = m_count;
    if (compare(1) < 0)
        return 1;
    if (compare(h) > 0)
        return h + 1;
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
    while (i < h && compare(i + 1) == 0)
        ++i;
    return i + 1;
}

int32_t CStringCollection::Add(const QString& ItemText, const QString& Key, int32_t Tag, const AddOptions& options,
                               DuplicateEntry* duplicate)
{
    if (m_nodes.empty())
        Init(m_initialCapacity, static_cast<float>(m_growthFactor));

    const bool keyed = !Key.isEmpty();
    const QString lowered = keyed ? Key.toLower() : QString();
    TreeSpot spot;
    if (keyed) {
        spot = Walk(m_compareMode == 0 ? Key : lowered, !m_allowDuplicate);
        if (spot.Equal != 0) {
            const Node& taken = m_nodes[spot.Equal];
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
        position = m_nodes[anchorNode].Position + (before ? 0 : 1);
    } else if (options.Sorted && m_count > 0) {
        position = SortedPosition(ItemText, options.CompareMethod);
    }

    const int32_t node = AllocNode();
    m_nodes[node] = Node{0, 0, 0, 0, Tag, true, Key, lowered, ItemText};
    OpenSlot(position, node);
    if (keyed) {
        Link(node, spot);
        InsertFixup(node);
    }
    return node;
}

int32_t CStringCollection::Remove(const CollectionIndex& KeyVal)
{
    const int32_t node = GetIndex(KeyVal);
    if (node == 0)
        return 0;
    const int32_t position = m_nodes[node].Position;
    if (!m_nodes[node].Key.isEmpty())
        Unlink(node);
    CloseSlot(position);
    m_nodes[node] = Node{};
    m_pool.Free(node);
    return position;
}

bool CStringCollection::ExistKey(const QString& vKey) const
{
    return FindNode(vKey) != 0;
}

void CStringCollection::ChangeValues(const CollectionIndex& Key, const QString& Item, int32_t Tag)
{
    const int32_t node = GetIndex(Key);
    if (node == 0)
        throw ZxError(2, QStringLiteral("ChangeValues"), KeyDescription(Key));
    m_nodes[node].ItemText = Item;
    m_nodes[node].Tag = Tag;
}

QString CStringCollection::Item(const CollectionIndex& vKey) const
{
    const int32_t node = GetIndex(vKey);
    if (node == 0) {
        if (m_raiseError)
            throw ZxError(2, QStringLiteral("Get Item"), KeyDescription(vKey));
        return {};
    }
    return m_nodes[node].ItemText;
}

void CStringCollection::SetItem(const CollectionIndex& vKey, const QString& vNewValue)
{
    const int32_t node = GetIndex(vKey);
    if (node == 0)
        throw ZxError(2, QStringLiteral("Let Item"), KeyDescription(vKey));
    m_nodes[node].ItemText = vNewValue;
}

int32_t CStringCollection::Tag(const CollectionIndex& vKey, bool DontShowError) const
{
    const int32_t node = GetIndex(vKey);
    if (node == 0) {
        if (m_raiseError && !DontShowError)
            throw ZxError(2, QStringLiteral("Get Tag"), KeyDescription(vKey));
        return -1;
    }
    return m_nodes[node].Tag;
}

void CStringCollection::SetTag(const CollectionIndex& vKey, bool DontShowError, int32_t newTag)
{
    const int32_t node = GetIndex(vKey);
    if (node == 0) {
        if (m_raiseError && !DontShowError)
            throw ZxError(2, QStringLiteral("Let Tag"),
                          KeyDescription(vKey) + QStringLiteral(" NewTag: ") + QString::number(newTag));
        return;
    }
    m_nodes[node].Tag = newTag;
}

QString CStringCollection::Key(int32_t Index) const
{
    if (Index < 1 || Index > m_count)
        throw ZxError(1, QStringLiteral("Get Key"), QStringLiteral("Index: ") + QString::number(Index));
    return m_nodes[m_order[Index]].Key;
}

// The entry is taken out of the tree and linked in again under its new key, so lookups stay sound.
void CStringCollection::SetKey(int32_t Index, const QString& vNewKey)
{
    if (Index < 1 || Index > m_count)
        throw ZxError(1, QStringLiteral("Let Key"), IndexDescription(Index, vNewKey));
    if (!m_allowDuplicate && FindNode(vNewKey) != 0)
        throw ZxError(8, QStringLiteral("Let Key"), IndexDescription(Index, vNewKey));
    const int32_t node = m_order[Index];
    if (!m_nodes[node].Key.isEmpty())
        Unlink(node);
    m_nodes[node].Key = vNewKey;
    m_nodes[node].LoweredKey = vNewKey.toLower();
    if (vNewKey.isEmpty())
        return;
    const TreeSpot spot = Walk(CompareKey(m_nodes[node]), false);
    m_nodes[node].Red = true;
    Link(node, spot);
    InsertFixup(node);
}

void CStringCollection::Link(int32_t node, const TreeSpot& spot)
{
    m_nodes[node].Parent = spot.Parent;
    if (spot.Parent == 0)
        m_root = node;
    else if (spot.AsLeftChild)
        m_nodes[spot.Parent].Left = node;
    else
        m_nodes[spot.Parent].Right = node;
}

void CStringCollection::Transplant(int32_t from, int32_t to)
{
    const int32_t parent = m_nodes[from].Parent;
    if (parent == 0)
        m_root = to;
    else if (m_nodes[parent].Left == from)
        m_nodes[parent].Left = to;
    else
        m_nodes[parent].Right = to;
    m_nodes[to].Parent = parent;  // also on the sentinel: DeleteFixup climbs from there
}

// Takes a node out of the tree without moving its entry to another node, so node numbers and
// positions stay put.
void CStringCollection::Unlink(int32_t z)
{
    int32_t y = z;
    bool removedRed = m_nodes[y].Red;
    int32_t x = 0;
    if (m_nodes[z].Left == 0) {
        x = m_nodes[z].Right;
        Transplant(z, x);
    } else if (m_nodes[z].Right == 0) {
        x = m_nodes[z].Left;
        Transplant(z, x);
    } else {
        y = m_nodes[z].Right;
        while (m_nodes[y].Left != 0)
            y = m_nodes[y].Left;
        removedRed = m_nodes[y].Red;
        x = m_nodes[y].Right;
        if (m_nodes[y].Parent == z) {
            m_nodes[x].Parent = y;
        } else {
            Transplant(y, x);
            m_nodes[y].Right = m_nodes[z].Right;
            m_nodes[m_nodes[y].Right].Parent = y;
        }
        Transplant(z, y);
        m_nodes[y].Left = m_nodes[z].Left;
        m_nodes[m_nodes[y].Left].Parent = y;
        m_nodes[y].Red = m_nodes[z].Red;
    }
    if (!removedRed)
        DeleteFixup(x);
    m_nodes[0].Parent = 0;
    Node& removed = m_nodes[z];
    removed.Left = removed.Right = removed.Parent = 0;
}

void CStringCollection::RotateLeft(int32_t x)
{
    const int32_t y = m_nodes[x].Right;
    m_nodes[x].Right = m_nodes[y].Left;
    if (m_nodes[y].Left != 0)
        m_nodes[m_nodes[y].Left].Parent = x;
    const int32_t parent = m_nodes[x].Parent;
    m_nodes[y].Parent = parent;
    if (parent == 0)
        m_root = y;
    else if (m_nodes[parent].Left == x)
        m_nodes[parent].Left = y;
    else
        m_nodes[parent].Right = y;
    m_nodes[y].Left = x;
    m_nodes[x].Parent = y;
}

void CStringCollection::RotateRight(int32_t x)
{
    const int32_t y = m_nodes[x].Left;
    m_nodes[x].Left = m_nodes[y].Right;
    if (m_nodes[y].Right != 0)
        m_nodes[m_nodes[y].Right].Parent = x;
    const int32_t parent = m_nodes[x].Parent;
    m_nodes[y].Parent = parent;
    if (parent == 0)
        m_root = y;
    else if (m_nodes[parent].Right == x)
        m_nodes[parent].Right = y;
    else
        m_nodes[parent].Left = y;
    m_nodes[y].Right = x;
    m_nodes[x].Parent = y;
}

void CStringCollection::InsertFixup(int32_t x)
{
    while (x != m_root && m_nodes[m_nodes[x].Parent].Red) {
        int32_t parent = m_nodes[x].Parent;
        const int32_t grand = m_nodes[parent].Parent;
        if (parent == m_nodes[grand].Left) {
            const int32_t uncle = m_nodes[grand].Right;
            if (m_nodes[uncle].Red) {
                m_nodes[parent].Red = false;
                m_nodes[uncle].Red = false;
                m_nodes[grand].Red = true;
                x = grand;
                continue;
            }
            if (x == m_nodes[parent].Right) {
                x = parent;
                RotateLeft(x);
                parent = m_nodes[x].Parent;
            }
            m_nodes[parent].Red = false;
            m_nodes[grand].Red = true;
            RotateRight(grand);
        } else {
            const int32_t uncle = m_nodes[grand].Left;
            if (m_nodes[uncle].Red) {
                m_nodes[parent].Red = false;
                m_nodes[uncle].Red = false;
                m_nodes[grand].Red = true;
                x = grand;
                continue;
            }
            if (x == m_nodes[parent].Left) {
                x = parent;
                RotateRight(x);
                parent = m_nodes[x].Parent;
            }
            m_nodes[parent].Red = false;
            m_nodes[grand].Red = true;
            RotateLeft(grand);
        }
    }
    m_nodes[m_root].Red = false;
}

void CStringCollection::DeleteFixup(int32_t x)
{
    while (x != m_root && !m_nodes[x].Red) {
        const int32_t parent = m_nodes[x].Parent;
        if (x == m_nodes[parent].Left) {
            int32_t w = m_nodes[parent].Right;
            if (m_nodes[w].Red) {
                m_nodes[w].Red = false;
                m_nodes[parent].Red = true;
                RotateLeft(parent);
                w = m_nodes[parent].Right;
            }
            if (!m_nodes[m_nodes[w].Left].Red && !m_nodes[m_nodes[w].Right].Red) {
                m_nodes[w].Red = true;
                x = parent;
                continue;
            }
            if (!m_nodes[m_nodes[w].Right].Red) {
                m_nodes[m_nodes[w].Left].Red = false;
                m_nodes[w].Red = true;
                RotateRight(w);
                w = m_nodes[parent].Right;
            }
            m_nodes[w].Red = m_nodes[parent].Red;
            m_nodes[parent].Red = false;
            m_nodes[m_nodes[w].Right].Red = false;
            RotateLeft(parent);
        } else {
            int32_t w = m_nodes[parent].Left;
            if (m_nodes[w].Red) {
                m_nodes[w].Red = false;
                m_nodes[parent].Red = true;
                RotateRight(parent);
                w = m_nodes[parent].Left;
            }
            if (!m_nodes[m_nodes[w].Right].Red && !m_nodes[m_nodes[w].Left].Red) {
                m_nodes[w].Red = true;
                x = parent;
                continue;
            }
            if (!m_nodes[m_nodes[w].Left].Red) {
                m_nodes[m_nodes[w].Right].Red = false;
                m_nodes[w].Red = true;
                RotateLeft(w);
                w = m_nodes[parent].Left;
            }
            m_nodes[w].Red = m_nodes[parent].Red;
            m_nodes[parent].Red = false;
            m_nodes[m_nodes[w].Left].Red = false;
            RotateRight(parent);
        }
        x = m_root;
    }
    m_nodes[x].Red = false;
}
