#include "search/CandidateCollection.h"
#include "search/FlatTable.h"

#include "core/ZxError.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

Candidate HeadOfSize(int64_t size)
{
    Candidate head;
    head.RealSize = size;
    return head;
}

TEST(CandidateCollection, KeysAndVariantChainsSurviveGrowth)
{
    CandidateCollection collection;
    const int keys = 20000;
    for (int i = 0; i < keys; ++i) {
        const std::string key = "key-" + std::to_string(i);
        ASSERT_EQ(collection.Find(key), CandidateCollection::None);
        collection.AddKey(key, HeadOfSize(i));
        if (i % 3 == 0)
            collection.AddVariant(collection.Find(key), HeadOfSize(-i));
    }
    EXPECT_EQ(collection.KeyCount(), static_cast<size_t>(keys));
    for (int i = 0; i < keys; ++i) {
        const uint32_t first = collection.Find("key-" + std::to_string(i));
        ASSERT_NE(first, CandidateCollection::None);
        EXPECT_EQ(collection[first].RealSize, i);
        const uint32_t next = collection[first].NextVariant;
        ASSERT_EQ(next == CandidateCollection::None, i % 3 != 0);
        if (next != CandidateCollection::None) {
            EXPECT_EQ(collection[next].RealSize, -i);
        }
    }
    EXPECT_EQ(collection.Find("key-"), CandidateCollection::None);
}

TEST(CandidateCollection, KeysAreBytesIncludingNul)
{
    CandidateCollection collection;
    collection.Reserve(10);
    const std::string a("ab\0c", 4);
    const std::string b("a\0bc", 4);
    collection.AddKey(a, HeadOfSize(1));
    EXPECT_EQ(collection.Find(b), CandidateCollection::None);
    collection.AddKey(b, HeadOfSize(2));
    EXPECT_EQ(collection[collection.Find(a)].RealSize, 1);
    EXPECT_EQ(collection[collection.Find(b)].RealSize, 2);
}

// Texts of every length stay readable while the pool grows: short ones fill chunks up to their end,
// one longer than a chunk gets its own, and the empty text needs none.
TEST(TextPool, EveryTextStaysIntactAcrossChunks)
{
    TextPool pool;
    std::vector<std::pair<TextPool::Ref, std::string>> stored;
    const auto add = [&](std::string text) { stored.emplace_back(pool.Add(text).value(), std::move(text)); };
    add("");
    for (int i = 0; i < 40000; ++i)
        add(std::string(static_cast<size_t>(1 + i % 97), static_cast<char>('a' + i % 26)) + std::to_string(i));
    add(std::string(3 * 1024 * 1024 + 5, 'L'));
    add("after the long one");
    for (const auto& [ref, text] : stored)
        ASSERT_EQ(pool.View(ref), text);
    EXPECT_EQ(pool.Add(std::string(16 * 1024 * 1024, 'x')).error(), 6);
}

// Keys whose hashes all land on a few slots, so probes run long and wrap past the table's end.
struct CrowdedKey {
    uint32_t Value = 0;
    bool operator==(const CrowdedKey&) const = default;
    friend uint64_t FlatHash(const CrowdedKey& key) { return key.Value % 3 == 0 ? ~uint64_t{0} : 0; }
};

TEST(FlatTable, KeepsEveryKeyThroughGrowthAndCrowdedProbes)
{
    FlatTable<uint32_t, uint32_t> numbers;
    FlatTable<CrowdedKey, uint32_t> crowded;
    for (uint32_t i = 1; i <= 30000; ++i) {
        const auto [value, inserted] = numbers.Insert(i * 7919);
        ASSERT_TRUE(inserted);
        *value = i;
        if (i <= 2000)
            *crowded.Insert({i}).first = i;
    }
    EXPECT_FALSE(numbers.Insert(7919).second);
    for (uint32_t i = 1; i <= 30000; ++i)
        ASSERT_EQ(*numbers.Find(i * 7919), i);
    for (uint32_t i = 1; i <= 2000; ++i)
        ASSERT_EQ(*crowded.Find({i}), i);
    EXPECT_EQ(numbers.Find(1), nullptr);
    EXPECT_EQ(crowded.Find({2001}), nullptr);
}

// Erasing in crowded probe runs, which wrap around the table's end too, must leave every other key
// findable: a gap left in a run would end the look-ups of the keys behind it.
TEST(FlatTable, ErasedKeysAreGoneAndTheOthersStayFindable)
{
    FlatTable<CrowdedKey, uint32_t> crowded;
    FlatTable<uint32_t, uint32_t> numbers;
    for (uint32_t i = 1; i <= 3000; ++i) {
        *crowded.Insert({i}).first = i;
        *numbers.Insert(i * 7919).first = i;
    }
    for (uint32_t i = 1; i <= 3000; i += 2) {
        ASSERT_TRUE(crowded.Erase({i}));
        ASSERT_TRUE(numbers.Erase(i * 7919));
    }
    EXPECT_FALSE(crowded.Erase({1}));
    EXPECT_FALSE(numbers.Erase(7919));
    for (uint32_t i = 1; i <= 3000; ++i) {
        const bool kept = i % 2 == 0;
        ASSERT_EQ(crowded.Find({i}) != nullptr, kept) << i;
        ASSERT_EQ(numbers.Find(i * 7919) != nullptr, kept) << i;
        if (kept) {
            ASSERT_EQ(*crowded.Find({i}), i);
            ASSERT_EQ(*numbers.Find(i * 7919), i);
        }
    }
    // An erased key comes back as new.
    EXPECT_TRUE(crowded.Insert({1}).second);
}

TEST(FolderTable, InternsEachFolderOnce)
{
    FolderTable folders;
    const uint32_t a = folders.Intern("/a");
    EXPECT_EQ(folders.Intern("/a"), a);
    const uint32_t b = folders.Intern("/b");
    EXPECT_NE(a, b);
    EXPECT_EQ(folders.Intern("/a"), a);
    EXPECT_EQ(folders.View(b), "/b");
}

}  // namespace
