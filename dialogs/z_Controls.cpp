/*
 * Answers three questions about standard controls: which list row is nearest to a point, whether
 * that row's text needs a tooltip, and which button of a group is checked. The overloads without a
 * point translate the mouse position into viewport coordinates and call the others. The index
 * results start at -1, which stays when nothing is found.
 */
#include "dialogs/z_Controls.h"

#include "core/Trap.h"

#include <QAbstractButton>
#include <QCursor>
#include <QFontMetrics>
#include <QListWidget>
#include <algorithm>

namespace z_Controls {

namespace {

constexpr char Module[] = "z_Controls";

}  // namespace

int32_t GetListboxItem(const QListWidget* list)
{
    return GetListboxItem(list, list->viewport()->mapFromGlobal(QCursor::pos()));
}

int32_t GetListboxItem(const QListWidget* list, QPoint viewportPoint)
{
    int32_t result = -1;
    ZxTrap("GetListboxItem", Module, [&] {
        const int count = list->count();
        if (count == 0)
            return;
        const QModelIndex hit = list->indexAt(viewportPoint);
        if (hit.isValid()) {
            result = hit.row();
            return;
        }
        const QRect first = list->visualItemRect(list->item(0));
        const QRect last = list->visualItemRect(list->item(count - 1));
        // Moves the point into the rows' height and probes just inside their left edge. With three
        // rows of 20 pixels from 0, a y of 95 becomes 59 and hits row 2.
        const int y = std::clamp(viewportPoint.y(), first.top(), last.bottom());
        const QModelIndex nearest = list->indexAt(QPoint(first.left() + 1, y));
        result = nearest.isValid() ? nearest.row() : (viewportPoint.y() < first.top() ? 0 : count - 1);
    });
    return result;
}

void ListboxShowToolTipText(QListWidget* list)
{
    ListboxShowToolTipText(list, list->viewport()->mapFromGlobal(QCursor::pos()));
}

void ListboxShowToolTipText(QListWidget* list, QPoint viewportPoint)
{
    int32_t index = -1;
    ZxTrap("ListboxShowToolTipText", Module, [&] {
        index = GetListboxItem(list, viewportPoint);
        if (index < 0)
            return;
        const QString text = list->item(index)->text();
        const int width = QFontMetrics(list->window()->font()).horizontalAdvance(text);
        // Equal widths already count as too wide. A text that fits clears the tooltip left by an
        // earlier row.
        list->setToolTip(width >= list->viewport()->width() ? text : QString());
    }, list->objectName(), index);
}

int16_t GetOptionButtonSelectedIndex(const std::vector<QAbstractButton*>& buttons)
{
    int16_t result = -1;
    ZxTrap("GetOptionButtonSelectedIndex", Module, [&] {
        // Null entries are skipped but keep their place, so {null, unchecked, checked} gives 2.
        const auto checked = std::find_if(buttons.begin(), buttons.end(),
                                          [](const QAbstractButton* button) { return button && button->isChecked(); });
        if (checked != buttons.end())
            result = static_cast<int16_t>(checked - buttons.begin());
    });
    return result;
}

}  // namespace z_Controls
