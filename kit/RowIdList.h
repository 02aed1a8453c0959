#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// A vector of 32-bit row ids in 16 bytes: the child list of every group row pays for it, so it
// keeps its size and capacity in 32 bits.
class RowIdList {
public:
    RowIdList() = default;
    RowIdList(const RowIdList&) = delete;
    RowIdList& operator=(const RowIdList&) = delete;
    RowIdList(RowIdList&& other) noexcept { swap(other); }
    RowIdList& operator=(RowIdList&& other) noexcept
    {
        RowIdList(std::move(other)).swap(*this);
        return *this;
    }
    ~RowIdList() { std::free(m_data); }

    uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t& operator[](size_t index) { return m_data[index]; }
    uint32_t operator[](size_t index) const { return m_data[index]; }
    const uint32_t* begin() const { return m_data; }
    const uint32_t* end() const { return m_data + m_size; }
    uint32_t front() const { return m_data[0]; }
    uint32_t back() const { return m_data[m_size - 1]; }

    void push_back(uint32_t id)
    {
        if (m_size == m_capacity)
            reallocate(m_capacity < 4 ? 4 : m_capacity + m_capacity / 2);
        m_data[m_size++] = id;
    }

    // Keeps the first count ids and gives back the rest of the storage.
    void truncate(uint32_t count)
    {
        m_size = count < m_size ? count : m_size;
        reallocate(m_size);
    }

    void swap(RowIdList& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    void reallocate(uint32_t capacity)
    {
        if (capacity == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_capacity = 0;
            return;
        }
        auto* data = static_cast<uint32_t*>(std::realloc(m_data, size_t{capacity} * sizeof(uint32_t)));
        if (!data)
            throw std::bad_alloc();
        m_data = data;
        m_capacity = capacity;
    }

    uint32_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};
