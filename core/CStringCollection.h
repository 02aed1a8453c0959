#pragma once

#include "core/CNode.h"

#include <QString>
#include <concepts>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

// An index argument: an integer is a 1-based position, a text is a key, a default-constructed
// index is absent. Floating-point values are refused, since they would silently become positions.
class CollectionIndex {
public:
    CollectionIndex() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    CollectionIndex(T position)
        : m_value(std::in_range<int32_t>(position) ? static_cast<int32_t>(position) : 0)
    {
    }
    CollectionIndex(const QString& key) : m_value(key) {}
    CollectionIndex(const char* key) : m_value(QString::fromUtf8(key)) {}
    template <std::floating_point T>
    CollectionIndex(T) = delete;

    bool IsAbsent() const { return std::holds_alternative<std::monostate>(m_value); }
    const int32_t* Position() const { return std::get_if<int32_t>(&m_value); }
    const QString* Key() const { return std::get_if<QString>(&m_value); }
    // The index as given, for error descriptions.
    QString Text() const;

private:
    std::variant<std::monostate, int32_t, QString> m_value;
};

// Where and how Add places an entry. Before wins over After; Sorted places by item text, compared
// by code unit (CompareMethod 0) or case-blind in the user's locale (any other value).
struct AddOptions {
    CollectionIndex Before{};
    CollectionIndex After{};
    bool RaiseError = true;
    bool Sorted = false;
    int32_t CompareMethod = 1;
};

// What Add hands back when it refuses a key that is taken: the existing entry's tag, 1-based
// position and item text.
struct DuplicateEntry {
    int32_t DuplicateItemTag = 0;
    int32_t DuplicateItemIndex = 0;
    QString DuplicateItem;
};

// An ordered collection of (key, item text, 32-bit tag) entries, reached by 1-based position or by
// key. Keys are found through a red-black tree over a node array; an order array maps positions to
// nodes and every node knows its own position, so position and key lookups are cheap both ways.
// An entry with an empty key has a position only. Errors are thrown as ZxError: 1 position out of
// range, 2 entry missing, 8 key taken.
//
// The tree is ordered by the hash of the lower-cased key first and by the key itself only among
// equal hashes: a walk then reads the node records alone and touches key texts once at its end,
// which keeps lookups in a million entries fast. Nothing outside sees the tree's order.
class CStringCollection {
public:
    bool AllowDuplicate() const { return m_allowDuplicate; }
    void SetAllowDuplicate(bool allow) { m_allowDuplicate = allow; }

    void ChangeValues(const CollectionIndex& Key, const QString& Item, int32_t Tag);

    // The new entry's node number (greater than 0), or 0 when nothing was added. A taken key fills
    // `duplicate` and throws error 8 when options.RaiseError is set; an anchor that names no entry
    // throws error 2 likewise. The RaiseError property plays no part here.
    int32_t Add(const QString& ItemText, const QString& Key = QString(), int32_t Tag = 0,
                const AddOptions& options = {}, DuplicateEntry* duplicate = nullptr);
    // The position the removed entry had, 0 when no entry matched.
    int32_t Remove(const CollectionIndex& KeyVal);
    // Drops every entry and makes empty storage for InitialAllocVal nodes growing by GrowthFactorVal.
    void Init(int32_t InitialAllocVal, float GrowthFactorVal);
    int32_t Clear();
    bool ExistKey(const QString& vKey) const;

    QString Item(const CollectionIndex& vKey) const;
    void SetItem(const CollectionIndex& vKey, const QString& vNewValue);
    int32_t Tag(const CollectionIndex& vKey, bool DontShowError) const;
    void SetTag(const CollectionIndex& vKey, bool DontShowError, int32_t newTag);
    QString Key(int32_t Index) const;
    // Gives the entry a new key and places it again in the tree; an empty key makes it keyless.
    void SetKey(int32_t Index, const QString& vNewKey);

    int32_t Count() const { return m_count; }
    int32_t CompareMode() const { return m_compareMode; }
    void SetCompareMode(int32_t NewMode) { m_compareMode = NewMode; }
    bool RaiseError() const { return m_raiseError; }
    void SetRaiseError(bool raise) { m_raiseError = raise; }

private:
    friend struct CStringCollectionProbe;  // the tests' invariant checker

    // The tree's part of a node, kept apart from the texts so that a walk reads compact records.
    struct TreeLink {
        size_t Hash = 0;  // of the entry's LoweredKey, in both compare modes
        int32_t Left = 0;
        int32_t Right = 0;
        int32_t Parent = 0;
        bool Red = false;
    };
    struct Entry {
        int32_t Position = 0;  // order slot, 0 while the node is free
        int32_t Tag = 0;
        QString Key;
        QString LoweredKey;  // shares Key's data when Key is lower case already
        QString ItemText;
    };
    // A key as the tree compares it: its form under CompareMode and the hash of its lowered form.
    struct Probe {
        size_t Hash = 0;
        QString Compared;
    };
    // Where a key walk from the root ended.
    struct TreeSpot {
        int32_t Parent = 0;
        bool AsLeftChild = false;
        int32_t Equal = 0;  // the node with an equal key where the walk stopped, else 0
    };

    const QString& CompareKey(const Entry& entry) const;
    Probe ProbeOf(const QString& key, const QString& loweredKey) const;
    int Order(const Probe& probe, int32_t node) const;
    int32_t FindNode(const QString& key) const;
    int32_t GetIndex(const CollectionIndex& index) const;
    TreeSpot Walk(const Probe& probe, bool stopAtEqual) const;
    int32_t SortedPosition(const QString& itemText, int32_t compareMethod) const;
    int32_t AllocNode();
    void OpenSlot(int32_t position, int32_t node);
    void CloseSlot(int32_t position);
    void Link(int32_t node, const TreeSpot& spot);
    void Unlink(int32_t node);
    void Transplant(int32_t from, int32_t to);
    void RotateLeft(int32_t x);
    void RotateRight(int32_t x);
    void InsertFixup(int32_t x);
    void DeleteFixup(int32_t x);

    bool m_allowDuplicate = false;
    double m_growthFactor = 1.5;
    int32_t m_initialCapacity = 100;
    // Node records by node number, node 0 the sentinel; both empty until the first Add or Init.
    std::vector<TreeLink> m_links;
    std::vector<Entry> m_entries;
    int32_t m_root = 0;
    CNode m_pool;
    int32_t m_count = 0;
    std::vector<int32_t> m_order;  // slot p holds the node at position p; slot Count + 1 always exists
    int32_t m_compareMode = 1;
    bool m_raiseError = false;
};
