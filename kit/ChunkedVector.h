#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A growable array of trivially copyable records in fixed-size chunks: growing never copies what is
// stored, so a million-row store does not briefly hold its largest arrays twice.
template <class T, unsigned ChunkBits = 14>
class ChunkedVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t ChunkSize = size_t{1} << ChunkBits;

    ChunkedVector() = default;
    // A vector moved from is empty.
    ChunkedVector(ChunkedVector&& other) noexcept { *this = std::move(other); }
    ChunkedVector& operator=(ChunkedVector&& other) noexcept
    {
        m_chunks = std::exchange(other.m_chunks, {});
        m_size = std::exchange(other.m_size, 0);
        m_free = std::exchange(other.m_free, nullptr);
        m_freeEnd = std::exchange(other.m_freeEnd, nullptr);
        return *this;
    }

    T& operator[](size_t index) { return m_chunks[index >> ChunkBits][index & (ChunkSize - 1)]; }
    const T& operator[](size_t index) const { return m_chunks[index >> ChunkBits][index & (ChunkSize - 1)]; }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Inline on its common path, a store through the free place of the last chunk: the store
    // pushes a word per cell field.
    void push_back(const T& value)
    {
        if (m_free == m_freeEnd) [[unlikely]]
            addChunk();
        *m_free++ = value;
        ++m_size;
    }

    void clear()
    {
        m_chunks.clear();
        m_size = 0;
        m_free = m_freeEnd = nullptr;
    }

    size_t bytesReserved() const { return m_chunks.size() * ChunkSize * sizeof(T); }

private:
    [[gnu::noinline]] void addChunk()
    {
        m_chunks.push_back(std::make_unique_for_overwrite<T[]>(ChunkSize));
        m_free = m_chunks.back().get();
        m_freeEnd = m_free + ChunkSize;
    }

    std::vector<std::unique_ptr<T[]>> m_chunks;
    size_t m_size = 0;
    // The unused end of the last chunk.
    T* m_free = nullptr;
    T* m_freeEnd = nullptr;
};
