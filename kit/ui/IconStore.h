#pragma once

#include <QHash>
#include <QIcon>

// Pictures by number, as command controls name them. Each icon carries its small (16 px) and its
// large (32 px) image, so one store serves bars of either size; a bar's icon size picks the image.
class IconStore {
public:
    // The number that names no picture.
    static constexpr int NoIcon = 9999;
    static constexpr int SmallSize = 16;
    static constexpr int LargeSize = 32;

    // Replaces what the number held before. NoIcon is never stored.
    void add(int number, const QIcon& icon);
    // The icon of the number; a null icon for NoIcon and for numbers without a picture.
    QIcon icon(int number) const;
    bool contains(int number) const { return m_icons.contains(number); }
    int count() const { return int(m_icons.size()); }

private:
    QHash<int, QIcon> m_icons;
};
