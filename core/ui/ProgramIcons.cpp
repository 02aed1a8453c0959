#include "core/ui/ProgramIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <utility>

namespace {

// Picture numbers and their files under ":/icons": a freedesktop icon name (16/ and 32/ PNG files)
// or one of our own SVG drawings.
constexpr std::pair<int, const char*> Pictures[] = {
    {3, "system-log-out"},
    {4, "help-browser"},
    {6, "image-x-generic"},
    {17, "text-x-generic"},
    {18, "edit-find"},
    {19, "folder"},
    {21, "text-x-generic-template"},
    {22, "folder-saved-search"},
    {26, "system-search"},
    {29, "preferences-system"},
    {30, "dialog-information"},
    {36, "preferences-desktop-locale"},
    {38, "document-open"},
    {40, "document-properties"},
    {41, "x-office-address-book"},
    {53, "emblem-favorite"},
    {81, "flag-de.svg"},
    {82, "flag-en.svg"},
    {83, "flag-nl.svg"},
    {84, "flag-it.svg"},
    {85, "flag-sv.svg"},
};

QPixmap renderSvg(QSvgRenderer& svg, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
}

QIcon svgIcon(const QString& path, std::initializer_list<int> sizes)
{
    QSvgRenderer svg(path);
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(renderSvg(svg, size));
    return icon;
}

QIcon pictureIcon(const QString& name)
{
    if (name.endsWith(QLatin1String(".svg")))
        return svgIcon(QStringLiteral(":/icons/") + name, {IconStore::SmallSize, IconStore::LargeSize});
    QIcon icon;
    for (int size : {IconStore::SmallSize, IconStore::LargeSize})
        icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name), QSize(size, size));
    return icon;
}

}  // namespace

namespace ProgramIcons {

QIcon AppIcon()
{
    return svgIcon(QStringLiteral(":/icons/Zorvex.svg"), {16, 24, 32, 48, 64, 128, 256});
}

const IconStore& imagelist32()
{
    static const IconStore store = [] {
        IconStore built;
        for (const auto& [number, name] : Pictures)
            built.add(number, pictureIcon(QString::fromLatin1(name)));
        return built;
    }();
    return store;
}

}  // namespace ProgramIcons
