/*
 * Builds the program's icon and two stores of numbered command pictures from image files in the Qt
 * resources. Each table row goes through pictureIcon, which renders a drawing or loads ready-made
 * bitmaps and adds a badge where one is given, and addPictures files the result under the row's
 * number. The stores are function-local statics, filled on the first call and shared from then on.
 * QPixmap needs a running QGuiApplication, so none of the public functions may be called before it
 * exists.
 */
#include "core/ui/ProgramIcons.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSvgRenderer>

#include <utility>

namespace {

// A picture: a freedesktop icon name (16/ and 32/ PNG files) or one of our own SVG drawings, with an
// optional badge drawn over its lower right corner where one icon serves several commands.
struct Picture {
    // The key under which the store files the picture. The numbers have gaps: 16, 35 and 37 have
    // no row in either table.
    int Number;
    // A name ending in ".svg" is a file directly under :/icons/; other names carry no extension
    // and are looked up in the folder of each size.
    const char* Name;
    // UTF-8 text, since some badges are not Latin-1 characters; null leaves the picture plain.
    const char* Badge = nullptr;
};

// The pictures both windows show under one number.
constexpr Picture Pictures[] = {
    {1, "system-file-manager"},
    {2, "folder-open"},
    {3, "system-log-out"},
    {4, "help-browser"},
    {5, "x-office-document"},
    {6, "image-x-generic"},
    {7, "edit-select-all"},
    {8, "folder"},
    {9, "edit-clear"},
    {10, "folder-open", "\u2713"},
    {11, "folder-open", "\u2013"},
    {12, "folder", "+"},
    {13, "folder", "\u2013"},
    {14, "edit-select-all", "1"},
    {15, "edit-select-all", "n"},
    {17, "text-x-generic"},
    {18, "edit-find"},
    {19, "folder"},
    {20, "document-save", "x"},
    {21, "text-x-generic-template"},
    {22, "folder-saved-search"},
    {23, "format-justify-fill"},
    {24, "folder-open", "*"},
    {25, "folder-open", "2"},
    {26, "system-search"},
    {27, "list-remove", "1"},
    {28, "edit-delete"},
    {29, "preferences-system"},
    {30, "dialog-information"},
    {31, "view-refresh"},
    {32, "x-office-calendar", ">"},
    {33, "x-office-calendar", "<"},
    {34, "document-save"},
    {36, "preferences-desktop-locale"},
    {38, "document-open"},
    {39, "document-print"},
    {40, "document-properties"},
    {41, "x-office-address-book"},
    {42, "x-office-spreadsheet"},
    {43, "emblem-unreadable"},
    {44, "go-first"},
    {45, "go-last"},
    {46, "drive-harddisk", "B"},
    {47, "drive-harddisk", "K"},
    {48, "drive-harddisk", "M"},
    {49, "drive-harddisk", "G"},
    {50, "format-text-bold", "+"},
    {51, "format-text-bold", "\u2013"},
    {52, "list-remove", "\u2713"},
    {53, "emblem-favorite"},
    {54, "document-new"},
    {55, "folder-new"},
    {56, "edit-select-all", "<"},
    {57, "edit-select-all", ">"},
    {58, "appointment"},
    {59, "appointment-new"},
    {60, "emblem-readonly"},
    {61, "system-users"},
    {62, "folder", "/"},
    {63, "package-x-generic"},
    {64, "drive-harddisk"},
    {65, "emblem-symbolic-link"},
    {66, "go-down", "+"},
    {67, "emblem-symbolic-link", "\u2013"},
    {68, "font-x-generic", "<"},
    {69, "font-x-generic", ">"},
    {70, "folder-open", "<"},
    {71, "folder-open", ">"},
    {72, "edit-find-replace", "+"},
    {73, "accessories-calculator"},
    {74, "go-up", "+"},
    {75, "go-down"},
    {76, "go-up"},
    {77, "preferences-desktop-keyboard-shortcuts"},
    {78, "preferences-desktop-wallpaper"},
    {79, "preferences-desktop-theme"},
    {80, "edit-find-replace", "\u2013"},
    {81, "flag-de.svg"},
    {82, "flag-en.svg"},
    {83, "flag-nl.svg"},
    {84, "flag-it.svg"},
    {85, "flag-sv.svg"},
};

// Where the main window's number names another picture than the result window's commands do.
constexpr Picture ResultWindowPictures[] = {
    {18, "list-remove", "*"},
    {29, "document-properties"},
    {30, "document-open"},
    {53, "user-trash"},
};

QPixmap renderSvg(QSvgRenderer& svg, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, and the drawing may not cover every pixel.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Without a target rectangle the drawing is scaled to fill the whole pixmap.
    svg.render(&painter);
    return pixmap;
}

// Parses the file once and renders it anew for each size, so that small and large versions are
// both sharp instead of scaled from one bitmap.
QIcon svgIcon(const QString& path, std::initializer_list<int> sizes)
{
    QSvgRenderer svg(path);
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(renderSvg(svg, size));
    return icon;
}

// A small light plate with the badge's text, over the lower right corner of the picture.
QPixmap withBadge(QPixmap pixmap, const QString& badge)
{
    const int size = pixmap.width();
    // The plate covers nine sixteenths of the side: 9 px of 16, starting at 7, or 18 px of 32,
    // starting at 14. The picture is taken to be square.
    const int plate = size * 9 / 16;
    const QRectF area(size - plate, size - plate, plate, plate);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline grows with the picture: 1 px wide at 16, 2 px at 32.
    painter.setPen(QPen(QColor(46, 52, 54), size / 16.0));
    painter.setBrush(QColor(255, 255, 255, 235));
    // A pen is centred on the edge it draws, so the rectangle is drawn in by half a pixel; at 16
    // px this keeps the 1 px outline inside the plate.
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), size / 8.0, size / 8.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Leaves a margin around the text: 9 - 2 = 7 px for the small picture, 18 - 4 = 14 px for the
    // large one.
    font.setPixelSize(plate - size / 8);
    painter.setFont(font);
    painter.setPen(QColor(32, 74, 135));
    painter.drawText(area, Qt::AlignCenter, badge);
    return pixmap;
}

// Drawings return early, so a badge on an ".svg" row would not be drawn; the badge is painted on
// the bitmap route alone.
QIcon pictureIcon(const Picture& picture)
{
    const QString name = QString::fromLatin1(picture.Name);
    if (name.endsWith(QLatin1String(".svg")))
        return svgIcon(QStringLiteral(":/icons/") + name, {IconStore::SmallSize, IconStore::LargeSize});
    QIcon icon;
    for (int size : {IconStore::SmallSize, IconStore::LargeSize}) {
        // Number 10 loads :/icons/16/folder-open.png and :/icons/32/folder-open.png and puts a
        // check mark on both.
        QPixmap pixmap(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name));
        if (picture.Badge)
            pixmap = withBadge(pixmap, QString::fromUtf8(picture.Badge));
        icon.addPixmap(pixmap);
    }
    return icon;
}

// N is deduced from the array, so tables of different length need no separate count.
template <std::size_t N>
void addPictures(IconStore& store, const Picture (&pictures)[N])
{
    for (const Picture& picture : pictures)
        store.add(picture.Number, pictureIcon(picture));
}

}  // namespace

namespace ProgramIcons {

// Unlike the stores, this icon is rendered again on each call.
QIcon AppIcon()
{
    return svgIcon(QStringLiteral(":/icons/Zorvex.svg"), {16, 24, 32, 48, 64, 128, 256});
}

const IconStore& imagelist32()
{
    // The language runs this initialiser once, even with several threads, and the returned
    // reference stays valid until the program ends.
    static const IconStore store = [] {
        IconStore built;
        addPictures(built, Pictures);
        return built;
    }();
    return store;
}

const IconStore& ImageList1()
{
    static const IconStore store = [] {
        IconStore built;
        addPictures(built, Pictures);
        // Must come after the shared table: number 53 is first added as "emblem-favorite" and then
        // as "user-trash", and the later one is meant to count.
        addPictures(built, ResultWindowPictures);
        return built;
    }();
    return store;
}

}  // namespace ProgramIcons
