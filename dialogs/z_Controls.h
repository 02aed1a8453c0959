#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

class QAbstractButton;
class QListWidget;

// Helpers for the standard controls of the forms.
namespace z_Controls {

// The row nearest to the mouse pointer (or to a point in the list's viewport): a point below the
// last row gives the last row, above the first the first; -1 for an empty list.
int32_t GetListboxItem(const QListWidget* list);
int32_t GetListboxItem(const QListWidget* list, QPoint viewportPoint);

// The list's tooltip becomes the text of the row under the pointer when that text is at least as wide
// as the list's client area, else "".
void ListboxShowToolTipText(QListWidget* list);
void ListboxShowToolTipText(QListWidget* list, QPoint viewportPoint);

// The index of the first checked button of an option group; -1 when none is checked or on an error,
// which every caller must refuse rather than read as a choice.
int16_t GetOptionButtonSelectedIndex(const std::vector<QAbstractButton*>& buttons);

}  // namespace z_Controls
