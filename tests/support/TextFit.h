#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// The visible labels and buttons under a window that are smaller than their text needs in the
// present font: a label or button narrower or lower than its size hint (a word-wrapping label: lower
// than its text at its width). Each entry names the widget, its size and the size it needs.
inline QStringList ClippedTexts(const QWidget* window)
{
    QStringList clipped;
    const auto check = [&](const QWidget* widget, QSize needed) {
        if (widget->isVisible() && (widget->width() < needed.width() || widget->height() < needed.height()))
            clipped << QStringLiteral("%1 \"%2\": %3x%4 < %5x%6")
                           .arg(widget->objectName(),
                                qobject_cast<const QLabel*>(widget) ? qobject_cast<const QLabel*>(widget)->text()
                                                                    : qobject_cast<const QAbstractButton*>(widget)->text())
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(needed.width())
                           .arg(needed.height());
    };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        check(label, label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint());
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        check(button, button->sizeHint());
    return clipped;
}
