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
    return static_cast<uchar>(text.data()[i]);
}

// Case-blind order in which digit runs compare by their value: "file2" before "file10".
template <class Left, class Right>
int naturalCompare(Left left, Right right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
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
            if (endLeft - i != endRight - j)
                return endLeft - i < endRight - j ? -1 : 1;
            for (; i < endLeft; ++i, ++j)
                if (unit(left, i) != unit(right, j))
                    return unit(left, i) < unit(right, j) ? -1 : 1;
            continue;
        }
        const char32_t a = folded(unit(left, i));
        const char32_t b = folded(unit(right, j));
        if (a != b)
            return a < b ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < left.size())
        return 1;
    return j < right.size() ? -1 : 0;
}

}  // namespace

TreeGridStore::CellView TreeGridStore::sortCell(RowId id, const SortKey& key) const
{
    const Row& row = m_rows[id];
    if (key.key == TextKey)
        return CellView{TextKey, row.textType, (uint64_t{row.textHi} << 32) | row.textLo};
    const int64_t at = findCell(row, key.key);
    return at < 0 ? CellView{key.key, CellType::Empty, 0} : readCell(static_cast<uint32_t>(at));
}

double TreeGridStore::sortNumber(RowId id, const SortKey& key) const
{
    return decode(sortCell(id, key)).toDouble();
}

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
    if (left == right)
        return 0;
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
    ChildList* list = parent == NoRow ? &m_top : (isLive(parent) && m_rows[parent].list != NoList
                                                       ? &m_lists[m_rows[parent].list]
                                                       : nullptr);
    if (!list || definition.empty())
        return;
    resetBegins();
    sortList(*list, definition);
    resetEnds();
}

void TreeGridStore::sortList(ChildList& target, const SortDefinition& definition)
{
    ChildList* list = &target;
    compactList(*list);
    const size_t count = list->ids.size();
    if (count > 1) {
        std::vector<std::vector<double>> numbers(definition.size());
        std::vector<std::vector<uint32_t>> texts(definition.size());
        for (size_t k = 0; k < definition.size(); ++k) {
            if (definition[k].kind == SortKind::Numeric) {
                numbers[k].resize(count);
                for (size_t i = 0; i < count; ++i)
                    numbers[k][i] = sortNumber(list->ids[i], definition[k]);
            } else {
                texts[k].resize(count);
                for (size_t i = 0; i < count; ++i)
                    texts[k][i] = sortText(list->ids[i], definition[k]);
            }
        }
        std::vector<uint32_t> order(count);
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            for (size_t k = 0; k < definition.size(); ++k) {
                const SortKey& key = definition[k];
                int result = 0;
                if (key.kind == SortKind::Numeric) {
                    const double x = numbers[k][a];
                    const double y = numbers[k][b];
                    result = x < y ? -1 : (y < x ? 1 : 0);
                } else {
                    result = compareTexts(texts[k][a], texts[k][b], key.kind);
                }
                if (result != 0)
                    return key.descending ? result > 0 : result < 0;
            }
            return false;
        });
        std::vector<RowId> sorted(count);
        for (size_t i = 0; i < count; ++i) {
            sorted[i] = list->ids[order[i]];
            m_rows[sorted[i]].position = static_cast<uint32_t>(i);
        }
        for (size_t i = 0; i < count; ++i)
            list->ids[i] = sorted[i];
        dropIndex(*list);
    }
}

void TreeGridStore::sortLevel(int level)
{
    const SortDefinition definition = levelStyle(level).sort;
    if (definition.empty())
        return;
    resetBegins();
    if (level == 0) {
        sortList(m_top, definition);
    } else {
        for (size_t id = 0; id < m_rows.size(); ++id) {
            const Row& row = m_rows[id];
            if (!(row.flags & Dead) && row.level == level - 1 && row.list != NoList)
                sortList(m_lists[row.list], definition);
        }
    }
    resetEnds();
}
