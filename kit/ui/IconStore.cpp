/*
 * Maps picture numbers to icons; lookups return cheap shared copies.
 */
#include "kit/ui/IconStore.h"

void IconStore::add(int number, const QIcon& icon)
{
    if (number != NoIcon)
        m_icons.insert(number, icon);
}

QIcon IconStore::icon(int number) const
{
    return m_icons.value(number);
}
