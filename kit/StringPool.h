#pragma once

#include "kit/ChunkedVector.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

// Texts stored once: equal texts share one id, so a folder path written on every file row of the
// folder costs its characters once. Latin-1 texts are kept at one byte per character. Ids stay
// valid until clear().
class StringPool {
public:
    using Id = uint32_t;

    StringPool();

    Id intern(QStringView text);
    QString text(Id id) const;
    // The text as a view; texts kept as Latin-1 are widened into scratch, which the view then uses.
    QStringView view(Id id, QString& scratch) const;
    // Calls f with the text as a QLatin1StringView or a QStringView, without copying it.
    template <class F>
    decltype(auto) visit(Id id, F&& f) const
    {
        const Entry& e = entry(id);
        if (e.wide())
            return f(QStringView(reinterpret_cast<const char16_t*>(data(e)), e.length()));
        return f(QLatin1StringView(data(e), e.length()));
    }
    uint32_t length(Id id) const { return entry(id).length(); }
    size_t size() const { return m_entries.size(); }
    // The id of the empty text, which every pool holds.
    Id emptyId() const { return 0; }

    void clear();
    size_t bytesReserved() const;

private:
    // 8 bytes per text: block and byte offset packed, length in characters with the wide flag on top.
    struct Entry {
        uint32_t place;
        uint32_t lengthAndWide;
        uint32_t block() const { return place >> OffsetBits; }
        uint32_t offset() const { return place & ((1u << OffsetBits) - 1); }
        uint32_t length() const { return lengthAndWide & 0x7FFFFFFFu; }
        bool wide() const { return (lengthAndWide >> 31) != 0; }
    };

    const char* data(const Entry& entry) const { return m_blocks[entry.block()].get() + entry.offset(); }
    bool equals(const Entry& entry, QStringView text) const;
    char* reserve(size_t bytes, size_t alignment, uint32_t& place);
    void grow();

    static constexpr unsigned OffsetBits = 20;
    static constexpr size_t BlockBytes = size_t{1} << OffsetBits;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<size_t> m_blockSizes;
    size_t m_used = 0;  // bytes used in the last block
    const Entry& entry(Id id) const;

    ChunkedVector<Entry, 14> m_entries;
    // Open addressing: the low word is id + 1 (0 free), the high word the text's hash, so a probe
    // rarely looks beyond its slot and growing never reads a text again.
    std::vector<uint64_t> m_slots;
};
