#include "kit/TreeGridStore.h"

#include <algorithm>
#include <numeric>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Case-blind order in which digit runs compare by their value: "file2" before "file10".
int naturalCompare(QStringView left, QStringView right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            while (i < left.size() && left[i] == u'0')
                ++i;
            while (j < right.size() && right[j] == u'0')
                ++j;
            qsizetype endLeft = i;
            qsizetype endRight = j;
            while (endLeft < left.size() && isDigit(left[endLeft]))
                ++endLeft;
            while (endRight < right.size() && isDigit(right[endRight]))
                ++endRight;
            if (endLeft - i != endRight - j)
                return endLeft - i < endRight - j ? -1 : 1;
            const int digits = left.mid(i, endLeft - i).compare(right.mid(j, endRight - j));
            if (digits != 0)
                return digits;
            i = endLeft;
            j = endRight;
            continue;
        }
        const char32_t a = left[i].toCaseFolded().unicode();
        const char32_t b = right[j].toCaseFolded().unicode();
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

TreeGridStore::SortValue TreeGridStore::sortValue(RowId id, const SortKey& key)
{
    const Row& row = m_rows[id];
    CellType type = row.textType;
    uint32_t lo = row.textLo;
    uint32_t hi = row.textHi;
    if (key.key != TextKey) {
        const int64_t at = findCell(row, key.key);
        const CellView cell = at < 0 ? CellView{key.key, CellType::Empty, 0} : readCell(static_cast<uint32_t>(at));
        type = cell.type;
        lo = static_cast<uint32_t>(cell.bits);
        hi = static_cast<uint32_t>(cell.bits >> 32);
    }
    if (key.kind == SortKind::Numeric)
        return SortValue{decode(type, lo, hi).toDouble(), 0};
    if (type == CellType::Text)
        return SortValue{0, lo};
    if (type == CellType::Empty)
        return SortValue{0, m_strings.emptyId()};
    return SortValue{0, m_strings.intern(decode(type, lo, hi).toText())};
}

int TreeGridStore::compareTexts(uint32_t left, uint32_t right, SortKind kind, QString& scratchLeft,
                                QString& scratchRight) const
{
    if (left == right)
        return 0;
    const QStringView a = m_strings.view(left, scratchLeft);
    const QStringView b = m_strings.view(right, scratchRight);
    if (kind == SortKind::NaturalText)
        return naturalCompare(a, b);
    return a.compare(b, Qt::CaseInsensitive);
}

void TreeGridStore::sortChildren(RowId parent, const SortDefinition& definition)
{
    ChildList* list = parent == NoRow ? &m_top : (isLive(parent) && m_rows[parent].list != NoList
                                                       ? &m_lists[m_rows[parent].list]
                                                       : nullptr);
    if (!list || definition.empty())
        return;
    compactList(*list);
    const size_t count = list->ids.size();
    if (count > 1) {
        std::vector<std::vector<SortValue>> values(definition.size(), std::vector<SortValue>(count));
        for (size_t k = 0; k < definition.size(); ++k)
            for (size_t i = 0; i < count; ++i)
                values[k][i] = sortValue(list->ids[i], definition[k]);
        std::vector<uint32_t> order(count);
        std::iota(order.begin(), order.end(), 0u);
        QString scratchLeft;
        QString scratchRight;
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            for (size_t k = 0; k < definition.size(); ++k) {
                const SortKey& key = definition[k];
                int result = 0;
                if (key.kind == SortKind::Numeric) {
                    const double x = values[k][a].number;
                    const double y = values[k][b].number;
                    result = x < y ? -1 : (y < x ? 1 : 0);
                } else {
                    result = compareTexts(values[k][a].text, values[k][b].text, key.kind, scratchLeft, scratchRight);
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
        list->ids.swap(sorted);
        list->index.reset();
    }
    structureReset();
}

void TreeGridStore::sortLevel(int level)
{
    const SortDefinition definition = levelStyle(level).sort;
    if (definition.empty())
        return;
    if (level == 0) {
        sortChildren(NoRow, definition);
        return;
    }
    const bool redrawWas = m_redraw;
    m_redraw = false;
    for (size_t id = 0; id < m_rows.size(); ++id) {
        const Row& row = m_rows[id];
        if (!(row.flags & Dead) && row.level == level - 1 && row.list != NoList)
            sortChildren(static_cast<RowId>(id), definition);
    }
    m_redraw = redrawWas;
    structureReset();
}
