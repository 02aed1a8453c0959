/*
 * Tests the collection in three ways: short scripts whose result is compared as text, bulk runs
 * for growth and lookup, and random operations mirrored in a simple list. Dump turns the entries
 * into one string, so a single comparison covers order, keys, items and tags.
 * CStringCollectionProbe::Check looks at the hidden tree and slots, which can be damaged while the
 * public results still look right. RunModel applies each operation to the collection and to Model
 * and compares the two after every step, so a failure points to the step that caused it.
 */
#include "CStringCollectionProbe.h"
#include "tests/support/QStringPrinter.h"

#include "core/CStringCollection.h"
#include "core/ZxError.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <random>

namespace {

// The entries in position order as "key=item#tag", joined by "|".
QString Dump(const CStringCollection& c)
{
    QStringList parts;
    // Entries are read by position, so those without a key show up as well, as in "=a#0". The true
    // passed to Tag suppresses its error.
    for (int32_t p = 1; p <= c.Count(); ++p)
        parts << c.Key(p) + u'=' + c.Item(p) + u'#' + QString::number(c.Tag(p, true));
    return parts.join(u'|');
}

// Items are the keys in upper case and tags count from 1, so {"a", "b"} dumps as "a=A#1|b=B#2".
// The difference in case shows whether a test got back an item or a key.
CStringCollection Filled(std::initializer_list<const char*> keys)
{
    CStringCollection c;
    int32_t tag = 1;
    for (const char* key : keys)
        c.Add(QString::fromUtf8(key).toUpper(), QString::fromUtf8(key), tag++);
    return c;
}

}  // namespace

TEST(CStringCollection, Behaviour)
{
    // Each script works on a new collection and returns what it saw as one string, with the parts
    // mostly separated by "|".
    struct Case {
        const char* name;
        std::function<QString(CStringCollection&)> run;
        QString expected;
    } const cases[] = {
        {"new collection is empty",
         [](CStringCollection& c) {
             // Lookups that find nothing give an empty item and the tag -1; nothing is raised,
             // since the raise property is off by default.
             return QString::number(c.Count()) + u'|' + c.Item(1) + u'|' + c.Item("x") + u'|' +
                    (c.ExistKey("x") ? "yes" : "no") + u'|' + QString::number(c.Tag(1, false));
         },
         "0|||no|-1"},
        {"keys are case-blind by default",
         [](CStringCollection& c) {
             c.Add("first", "abc");
             // With RaiseError off, a refused Add returns 0 and the first entry stays as it was.
             const int32_t added = c.Add("second", "ABC", 0, {.RaiseError = false});
             return QString::number(added) + u'|' + c.Item("Abc") + u'|' + QString::number(c.Count());
         },
         "0|first|1"},
        {"compare mode 0 keeps keys apart by case",
         [](CStringCollection& c) {
             c.SetCompareMode(0);
             c.Add("lower", "abc");
             c.Add("upper", "ABC");
             // "Abc" equals neither stored spelling, so the last lookup is empty.
             return c.Item("abc") + u'|' + c.Item("ABC") + u'|' + c.Item("Abc");
         },
         "lower|upper|"},
        {"refused duplicate hands back the existing entry",
         [](CStringCollection& c) {
             c.Add("a", "ka", 11);
             c.Add("b", "kb", 22);
             DuplicateEntry dup;
             // "KB" clashes with "kb", so dup describes the entry already there, with tag 22 at
             // position 2. The rejected tag 33 must not appear in the dump.
             const int32_t added = c.Add("b2", "KB", 33, {.RaiseError = false}, &dup);
             return QString::number(added) + u'|' + QString::number(dup.DuplicateItemTag) + u'|' +
                    QString::number(dup.DuplicateItemIndex) + u'|' + dup.DuplicateItem + u'|' + Dump(c);
         },
         "0|22|2|b|ka=a#11|kb=b#22"},
        {"integer index is a position, digit text a key",
         [](CStringCollection& c) {
             c.Add("one", "2");
             c.Add("two", "x");
             // The argument's type decides: the number 2 is the second position, while the text
             // "2" is the key of the first entry.
             return c.Item(2) + u'|' + c.Item("2") + u'|' + c.Item(QStringLiteral("2"));
         },
         "two|one|one"},
        {"wide integers are positions too",
         [](CStringCollection& c) {
             c.Add("one");
             // The 64-bit value 2^32 names no position and must give an empty result.
             return c.Item(int8_t{1}) + u'|' + c.Item(int64_t{1}) + u'|' + c.Item(int64_t{1} << 32);
         },
         "one|one|"},
        {"keyless entries keep their places beside keyed ones",
         [](CStringCollection& c) {
             c.Add("a");
             c.Add("b");
             // After = 1 puts the keyed entry between a and b. Looking up an empty key finds
             // nothing, although three entries have none.
             c.Add("k", "key", 0, {.After = 1});
             c.Add("c");
             return Dump(c) + u'|' + c.Item("key") + u'|' + c.Item("") + u'|' + (c.ExistKey("") ? "yes" : "no");
         },
         "=a#0|key=k#0|=b#0|=c#0|k||no"},
        {"before position 1 goes first, after the last appends",
         [](CStringCollection& c) {
             c.Add("b", "kb");
             c.Add("c", "kc");
             c.Add("a", "ka", 0, {.Before = 1});
             c.Add("d", "kd", 0, {.After = "kc"});
             // Both anchors name the same place here: before "kb" and after position 1 are both
             // position 2.
             c.Add("x", "kx", 0, {.Before = "kb", .After = 1});
             return Dump(c);
         },
         "ka=a#0|kx=x#0|kb=b#0|kc=c#0|kd=d#0"},
        {"missing anchor without raising adds nothing",
         [](CStringCollection& c) {
             c.Add("a", "ka");
             // Neither anchor exists, so both calls return 0, which gives the "00" in the expected
             // text. The key "kx" must not be left behind in the tree.
             const int32_t before = c.Add("x", "kx", 0, {.Before = "nope", .RaiseError = false});
             const int32_t after = c.Add("y", "", 0, {.After = 5, .RaiseError = false});
             return QString::number(before) + QString::number(after) + u'|' + Dump(c) + u'|' + c.Item("kx");
         },
         "00|ka=a#0|"},
        {"sorted insertion goes behind equal texts",
         [](CStringCollection& c) {
             // The tag records the order of insertion, so the result shows the second b, tag 4,
             // behind the first, tag 1.
             for (const char* text : {"b", "a", "c", "b"})
                 c.Add(text, QString(), c.Count() + 1, {.Sorted = true});
             return Dump(c);
         },
         "=a#2|=b#1|=b#4|=c#3"},
        {"sorted text comparison is case-blind, binary is not",
         [](CStringCollection& c) {
             for (const char* text : {"b", "C", "a", "B"})
                 c.Add(text, QString(), 0, {.Sorted = true});
             // Comparing binary puts capitals before small letters, which gives B, C, a, b. The
             // case-blind order is a, b, B, C, where B follows b because it came later.
             CStringCollection binary;
             for (const char* text : {"b", "C", "a", "B"})
                 binary.Add(text, QString(), 0, {.Sorted = true, .CompareMethod = 0});
             return Dump(c) + u'/' + Dump(binary);
         },
         "=a#0|=b#0|=B#0|=C#0/=B#0|=C#0|=a#0|=b#0"},
        {"removing position 2 of five closes the gap",
         [](CStringCollection& c) {
             c = Filled({"a", "b", "c", "d", "e"});
             // Remove returns the position it emptied, or 0 if nothing matched, hence "20". The
             // entries behind move up and keep their tags.
             const int32_t removed = c.Remove(2);
             const int32_t missing = c.Remove("zz");
             return QString::number(removed) + QString::number(missing) + u'|' + Dump(c) + u'|' +
                    (c.ExistKey("b") ? "b" : "-") + c.Item("e");
         },
         "20|a=A#1|c=C#3|d=D#4|e=E#5|-E"},
        {"remove by key gives its position and frees the key",
         [](CStringCollection& c) {
             c = Filled({"a", "b", "c"});
             const int32_t removed = c.Remove("B");
             // The freed key can be used again at once, and the new entry goes to the end, not
             // into the old place.
             c.Add("again", "b");
             return QString::number(removed) + u'|' + Dump(c);
         },
         "2|a=A#1|c=C#3|b=again#0"},
        {"clear empties and restarts at position 1",
         [](CStringCollection& c) {
             c = Filled({"a", "b"});
             c.SetCompareMode(0);
             // Clear drops the entries but keeps the compare mode. With mode 0 still in force, "n"
             // does not find the key "N", so the expected text ends after the mode.
             const int32_t cleared = c.Clear();
             c.Add("n", "N");
             return QString::number(cleared) + u'|' + Dump(c) + u'|' + QString::number(c.CompareMode()) +
                    c.Item("n");
         },
         "0|N=n#0|0"},
        {"init drops every entry",
         [](CStringCollection& c) {
             c = Filled({"a", "b"});
             c.Init(2, 2.0f);
             for (const char* key : {"x", "y", "z", "w", "v"})
                 c.Add(key, key);
             return Dump(c);
         },
         "x=x#0|y=y#0|z=z#0|w=w#0|v=v#0"},
        {"tag of a missing entry is -1, writes to it do nothing",
         [](CStringCollection& c) {
             c.Add("a", "ka", 5);
             // Writing to a missing entry passes silently while the raise property is off. The
             // next write goes by position and is read back by key in other case.
             c.SetTag("nope", false, 9);
             c.SetTag(1, false, 7);
             return QString::number(c.Tag("nope", false)) + u'|' + QString::number(c.Tag("KA", false));
         },
         "-1|7"},
        {"item and change values write the named entry",
         [](CStringCollection& c) {
             c = Filled({"a", "b"});
             // SetItem leaves the tag alone, so "first" keeps 1, while ChangeValues replaces item
             // and tag together.
             c.SetItem("A", "first");
             c.ChangeValues(2, "second", 42);
             return Dump(c);
         },
         "a=first#1|b=second#42"},
        {"duplicates allowed: every equal key stays in the tree",
         [](CStringCollection& c) {
             c.SetAllowDuplicate(true);
             c.Add("1", "k");
             c.Add("2", "K");
             c.Add("3", "k");
             // Which of the equal entries a lookup returns is left open, so the script checks just
             // that it found one. After two removals the third must still be reachable.
             const QString found = c.Item("k");
             c.Remove("k");
             c.Remove("k");
             return QString::number(found.isEmpty() ? 0 : 1) + u'|' + QString::number(c.Count()) + u'|' +
                    (c.ExistKey("k") ? "yes" : "no");
         },
         "1|1|yes"},
        {"a new key re-places the entry in the tree",
         [](CStringCollection& c) {
             c = Filled({"a", "m", "z"});
             // The second call takes the key "m" away from its entry, which frees it for the third
             // call; in another order the third would be refused. Items, tags and positions stay,
             // and "a" no longer finds anything.
             c.SetKey(1, "zz");
             c.SetKey(2, "");
             c.SetKey(3, "m");
             return Dump(c) + u'|' + c.Item("zz") + c.Item("m") + c.Item("a") + u'|' +
                    QString::fromStdString(CStringCollectionProbe::Check(c));
         },
         "zz=A#1|=M#2|m=Z#3|AZ|"},
    };
    for (const auto& test : cases) {
        CStringCollection c;
        EXPECT_EQ(test.run(c), test.expected) << test.name;
        // The tree is checked as well, because a script can give the right text and still leave
        // bad links behind.
        EXPECT_EQ(CStringCollectionProbe::Check(c), "") << test.name;
    }
}

TEST(CStringCollection, Errors)
{
    // Each call must fail with these exact details. Number 8 means the key is taken, 2 that no
    // entry was found, and 1 that a position given to Key or SetKey is out of range.
    struct Case {
        const char* name;
        std::function<void(CStringCollection&)> run;
        int32_t number;
        QString source;
        QString description;
    } const cases[] = {
        {"taken key, compare mode 1", [](CStringCollection& c) { c.Add("x", "Ab"); }, 8, "CStringCollection.Add",
         "Duplicate KeyA: Ab"},
        {"taken key, compare mode 0",
         [](CStringCollection& c) {
             // The text differs by compare mode: "KeyB" for exact comparison, "KeyA" for the
             // case-blind one.
             c.SetCompareMode(0);
             c.Add("x", "ab");
         },
         8, "CStringCollection.Add", "Duplicate KeyB: ab"},
        {"before names no entry", [](CStringCollection& c) { c.Add("x", "new", 0, {.Before = "gone"}); }, 2,
         "CStringCollection.Add", "Key not found before: gone"},
        {"after names no position", [](CStringCollection& c) { c.Add("x", "new", 0, {.After = 7}); }, 2,
         "CStringCollection.Add", "Key not found after: 7"},
        {"change values of nothing", [](CStringCollection& c) { c.ChangeValues("gone", "x", 1); }, 2, "ChangeValues",
         "Key: gone"},
        {"item read with the raise property",
         [](CStringCollection& c) {
             // Reading an item or a tag, and writing a tag, raise an error once this property is
             // set. SetItem, ChangeValues, Key and SetKey raise without it, as their rows show.
             c.SetRaiseError(true);
             c.Item(9);
         },
         2, "Get Item", "Key: 9"},
        {"item write of nothing", [](CStringCollection& c) { c.SetItem("gone", "x"); }, 2, "Let Item", "Key: gone"},
        {"tag read with the raise property",
         [](CStringCollection& c) {
             c.SetRaiseError(true);
             c.Tag("gone", false);
         },
         2, "Get Tag", "Key: gone"},
        {"tag write with the raise property",
         [](CStringCollection& c) {
             c.SetRaiseError(true);
             c.SetTag(0, false, 5);
         },
         2, "Let Tag", "Key: 0 NewTag: 5"},
        {"key read out of range", [](CStringCollection& c) { c.Key(2); }, 1, "Get Key", "Index: 2"},
        {"key write out of range", [](CStringCollection& c) { c.SetKey(0, "n"); }, 1, "Let Key",
         "Index: 0 NewKey: n"},
        {"key write of a taken key", [](CStringCollection& c) { c.SetKey(1, "AB"); }, 8, "Let Key",
         "Index: 1 NewKey: AB"},
    };
    for (const auto& test : cases) {
        CStringCollection c;
        c.Add("first", "ab", 3);
        // The state before the call is kept so that a failed call can be shown to have changed no
        // entry.
        const QString before = Dump(c);
        try {
            test.run(c);
            // ADD_FAILURE notes the problem and goes on, so the remaining rows still run.
            ADD_FAILURE() << test.name << ": no error";
        } catch (const ZxError& error) {
            EXPECT_EQ(error.Number, test.number) << test.name;
            EXPECT_EQ(error.Source, test.source) << test.name;
            EXPECT_EQ(error.Description, test.description) << test.name;
            EXPECT_GT(error.Line, 0u) << test.name;
        }
        EXPECT_EQ(Dump(c), before) << test.name << ": changed by a failed call";
    }
    EXPECT_EQ(CStringCollection().Tag("x", false), -1) << "no raise without the property";
    CStringCollection raising;
    raising.SetRaiseError(true);
    // The second argument of Tag suppresses the error even with the property set, and the result
    // is -1 again.
    EXPECT_EQ(raising.Tag("x", true), -1) << "DontShowError wins";
    EXPECT_THROW(CStringCollection().Key(1), ZxError);
}

TEST(CStringCollection, GrowsByHalfRoundingToEven)
{
    // The first Add makes room for 100. Each later capacity is 1.5 times the one before, with
    // halves going to the even number: 225 gives 337.5 and so 338, while 507 gives 760.5 and so
    // 760.
    CStringCollection c;
    std::vector<int32_t> capacities;
    // 3849 entries are one more than the capacity of 3848, which forces the last growth to 5772.
    for (int32_t i = 1; i <= 3849; ++i) {
        c.Add(QString::number(i), QStringLiteral("K%1").arg(i), i);
        // A capacity is noted when it differs from the last one, so the list holds the growth
        // steps alone.
        if (capacities.empty() || capacities.back() != CStringCollectionProbe::Capacity(c))
            capacities.push_back(CStringCollectionProbe::Capacity(c));
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{100, 150, 225, 338, 507, 760, 1140, 1710, 2565, 3848, 5772}));
    // A sample of entries is read by key and by position, as both must survive the moves to larger
    // storage. The small "k" also goes through the case-blind comparison.
    for (int32_t i = 1; i <= 3849; i += 37) {
        ASSERT_EQ(c.Item(QStringLiteral("k%1").arg(i)), QString::number(i));
        ASSERT_EQ(c.Key(i), QStringLiteral("K%1").arg(i));
    }
    EXPECT_EQ(CStringCollectionProbe::Check(c), "");
}

TEST(CStringCollection, TenThousandKeysStayFindable)
{
    CStringCollection c;
    // The fixed seed repeats the same order with the same standard library. The checks hold for
    // whatever order the shuffle gives.
    std::mt19937 random(7);
    std::vector<int32_t> order(10000);
    for (int32_t i = 0; i < 10000; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (const int32_t n : order)
        ASSERT_GT(c.Add(QString::number(n), QStringLiteral("Key%1").arg(n), n), 0);
    EXPECT_EQ(CStringCollectionProbe::Check(c), "");
    // Appending makes position p hold order[p - 1]. Reading the tag by key, not by position, sends
    // the lookup through the tree.
    for (int32_t p = 1; p <= c.Count(); ++p)
        ASSERT_EQ(c.Tag(c.Key(p), false), order[p - 1]);
    DuplicateEntry dup;
    EXPECT_EQ(c.Add("again", "KEY123", 0, {.RaiseError = false}, &dup), 0);
    EXPECT_EQ(dup.DuplicateItemTag, 123);
    // The shuffle decides where key 123 ends up, so the reported position is checked by reading
    // the key stored there.
    EXPECT_EQ(c.Key(dup.DuplicateItemIndex), "Key123");
}

namespace {

// The oracle: entries in position order, found by linear scans.
struct ModelEntry {
    QString key;
    // The form used for comparing is kept beside the key, because Key() must return the original
    // spelling.
    QString folded;
    QString item;
    int32_t tag;
};

// sortedOnly makes each Add a sorted one and leaves out key changes.
struct ModelConfig {
    const char* name;
    int32_t compareMode;
    bool allowDuplicate;
    bool sortedOnly;
};

// Kept simple on purpose: a plain vector without tree or stored positions, so it does not share
// the collection's way of working. RunModel edits the entries directly.
class Model {
public:
    explicit Model(const ModelConfig& config) : m_config(config) {}

    // Follows the collection's rule: mode 0 compares keys as written, and mode 1 in lower case.
    QString Folded(const QString& key) const { return m_config.compareMode == 0 ? key : key.toLower(); }

    // Positions (0-based) of the entries with this key.
    std::vector<size_t> WithKey(const QString& key) const
    {
        // An empty key matches nothing, as in the collection. The scan runs upwards, so front() is
        // the entry with the lowest position.
        std::vector<size_t> found;
        if (key.isEmpty())
            return found;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].folded == Folded(key))
                found.push_back(i);
        return found;
    }

    std::vector<ModelEntry> entries;

private:
    ModelConfig m_config;
};

// Each step draws a number from 0 to 9: 0 to 4 add, 5 to 8 remove and 9 changes a key. Adding is a
// little more likely than removing, so the collection tends to grow while entries keep leaving it.
// A failed ASSERT returns from this function, which is why it has to be void.
void RunModel(const ModelConfig& config, uint32_t seed, int steps)
{
    SCOPED_TRACE(config.name);
    std::mt19937 random(seed);
    // Both bounds of the distribution are included, so pick(n) gives 0 to n - 1 and needs n to be
    // at least 1.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // The pool holds pairs that differ in case alone, among them "Ä" and "ä", and the empty key.
    // It is small, so clashes are frequent.
    const QStringList keyPool = {"", "a", "A", "b", "B", "ab", "Ab", "abc", "x", "y", "z", "Ä", "ä", "k1", "k2", "k3",
                                 "k4", "k5", "k6", "k7", "k8", "k9", "q", "Q"};
    const auto randomKey = [&] {
        // About one key in three comes from the pool; the rest are n0 to n399, which clash less
        // often and let the tree grow.
        return pick(3) == 0 ? keyPool[pick(static_cast<int>(keyPool.size()))] : QStringLiteral("n%1").arg(pick(400));
    };

    CStringCollection c;
    // The modes are set before the first entry, so the keys are compared in one way throughout the
    // run.
    c.SetCompareMode(config.compareMode);
    c.SetAllowDuplicate(config.allowDuplicate);
    Model model(config);
    auto& entries = model.entries;

    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        const int action = pick(10);
        const auto count = static_cast<int32_t>(entries.size());
        if (action < 5) {
            const QString key = randomKey();
            // Two digits with a leading zero, such as "i07", make text order equal number order.
            // With 50 possible items, equal ones come up often and test the sorted insertion.
            const QString item = QStringLiteral("i%1").arg(pick(50), 2, 10, QChar(u'0'));
            const auto tag = static_cast<int32_t>(step);
            // Without raising, a refused Add returns 0, and the step can go on to compare the
            // details.
            AddOptions options{.RaiseError = false};
            size_t at = entries.size();
            bool anchorMissing = false;
            // 0 appends, 1 places before an anchor, 2 after one, and 3 sorts. Sorting is not mixed
            // with the others, because the search for the sorted place needs entries that are
            // already in order.
            const int placement = config.sortedOnly ? 3 : pick(3);
            if (placement == 1 || placement == 2) {
                // Anchors by key only where keys are unique, so the oracle knows which entry is meant.
                const bool byKey = !config.allowDuplicate && pick(2) == 0;
                CollectionIndex anchor;
                std::optional<size_t> anchorAt;
                if (byKey) {
                    const QString anchorKey = randomKey();
                    anchor = anchorKey;
                    if (const auto found = model.WithKey(anchorKey); !found.empty())
                        anchorAt = found.front();
                } else {
                    // This gives 0 to count + 1, so the positions just outside both ends are tried
                    // too.
                    const int32_t position = pick(count + 2);
                    anchor = position;
                    if (position >= 1 && position <= count)
                        anchorAt = static_cast<size_t>(position - 1);
                }
                (placement == 1 ? options.Before : options.After) = anchor;
                anchorMissing = !anchorAt;
                // Before takes the anchor's own place and After the next one: with the anchor at
                // index 2, the new entry goes to 2 or 3.
                if (anchorAt)
                    at = *anchorAt + (placement == 1 ? 0 : 1);
            } else if (placement == 3) {
                options.Sorted = true;
                options.CompareMethod = 0;
                // upper_bound finds the first greater item, which places the new one behind its
                // equals. QString's compare respects case here, matching CompareMethod 0.
                at = static_cast<size_t>(std::upper_bound(entries.begin(), entries.end(), item,
                                                          [](const QString& text, const ModelEntry& e) {
                                                              return text.compare(e.item) < 0;
                                                          }) -
                                         entries.begin());
            }
            const auto taken = config.allowDuplicate ? std::vector<size_t>() : model.WithKey(key);
            DuplicateEntry dup;
            const int32_t node = c.Add(item, key, tag, options, &dup);
            // The taken key is tested before the missing anchor. If both apply, Add must still
            // return 0 and fill dup with the existing entry.
            if (!taken.empty()) {
                ASSERT_EQ(node, 0);
                ASSERT_EQ(dup.DuplicateItemIndex, static_cast<int32_t>(taken.front()) + 1);
                ASSERT_EQ(dup.DuplicateItemTag, entries[taken.front()].tag);
                ASSERT_EQ(dup.DuplicateItem, entries[taken.front()].item);
            } else if (anchorMissing) {
                ASSERT_EQ(node, 0);
            } else {
                // A successful Add returns a node number above 0, not a position, so no exact
                // value is expected.
                ASSERT_GT(node, 0);
                entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), ModelEntry{key, model.Folded(key), item, tag});
            }
        } else if (action < 9) {
            // With duplicates, the collection may remove one of several equal entries and the
            // model could not tell which, so that run removes by position.
            const bool byKey = !config.allowDuplicate && pick(2) == 0;
            if (byKey) {
                const QString key = randomKey();
                const auto found = model.WithKey(key);
                const int32_t removed = c.Remove(key);
                // The model counts from 0 and the collection from 1, hence the added 1; 0 stands
                // for nothing removed.
                ASSERT_EQ(removed, found.empty() ? 0 : static_cast<int32_t>(found.front()) + 1);
                if (!found.empty())
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(found.front()));
            } else {
                const int32_t position = pick(count + 2);
                const bool exists = position >= 1 && position <= count;
                ASSERT_EQ(c.Remove(position), exists ? position : 0);
                if (exists)
                    entries.erase(entries.begin() + position - 1);
            }
        } else if (count > 0 && !config.sortedOnly) {
            const int32_t position = pick(count) + 1;
            const QString key = randomKey();
            const auto taken = model.WithKey(key);
            // The entry's own key counts as taken too, so setting it again, even in other case,
            // must raise. An empty key is not taken and moves the entry out of the tree.
            if (!config.allowDuplicate && !taken.empty()) {
                ASSERT_THROW(c.SetKey(position, key), ZxError);
            } else {
                c.SetKey(position, key);
                entries[static_cast<size_t>(position - 1)].key = key;
                entries[static_cast<size_t>(position - 1)].folded = model.Folded(key);
            }
        }

        // The structure is checked first, so a damaged tree is reported as such and not as a wrong
        // lookup further down.
        ASSERT_EQ(CStringCollectionProbe::Check(c), "");
        ASSERT_EQ(c.Count(), static_cast<int32_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto position = static_cast<int32_t>(i + 1);
            ASSERT_EQ(c.Item(position), entries[i].item);
            ASSERT_EQ(c.Key(position), entries[i].key);
            ASSERT_EQ(c.Tag(position, false), entries[i].tag);
        }
        // The whole pool is looked up, whether or not a key is present, so keys that were removed
        // or replaced must be gone as well. The empty key must be reported as missing.
        for (const QString& key : keyPool) {
            const auto found = model.WithKey(key);
            ASSERT_EQ(c.ExistKey(key), !found.empty()) << key.toStdString();
            // Tags are step numbers and so differ between entries. With duplicates, the tag of one
            // of the matching entries is accepted, since the choice among them is left open.
            const int32_t tag = c.Tag(key, false);
            if (found.empty())
                ASSERT_EQ(tag, -1);
            else
                ASSERT_TRUE(std::any_of(found.begin(), found.end(), [&](size_t i) { return entries[i].tag == tag; }));
        }
    }
}

}  // namespace

TEST(CStringCollection, MatchesTheModelWithCaseBlindKeys)
{
    // After the name come the compare mode, whether duplicates are allowed and whether insertion
    // is sorted; the last two numbers are the seed and the steps.
    RunModel({"case-blind keys", 1, false, false}, 1, 2000);
}

TEST(CStringCollection, MatchesTheModelWithExactKeys)
{
    // In mode 0 "a" and "A" are separate keys and can both be present.
    RunModel({"exact keys", 0, false, false}, 2, 2000);
}

TEST(CStringCollection, MatchesTheModelWithDuplicateKeys)
{
    // With duplicates allowed no key is refused, and anchors and removals go by position.
    RunModel({"duplicate keys", 1, true, false}, 3, 2000);
}

TEST(CStringCollection, MatchesTheModelWithSortedInsertion)
{
    // Keys must still be unique here, while the items decide the positions, so key order and
    // position order differ.
    RunModel({"sorted insertion", 1, false, true}, 4, 2000);
}
