#include "controls/kxCommon/OleColor.h"

#include <QGuiApplication>
#include <array>
#include <optional>

namespace OleColors {
namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colour indices 0 to 30; index 25 is unused and has no colour.
std::optional<SystemColor> SystemColorFor(uint32_t index)
{
    using P = QPalette;
    static constexpr std::array<std::optional<SystemColor>, 31> table{{
        SystemColor{P::Active, P::Button},          // scroll bar
        SystemColor{P::Active, P::Window},          // desktop
        SystemColor{P::Active, P::Highlight},       // active caption
        SystemColor{P::Inactive, P::Highlight},     // inactive caption
        SystemColor{P::Active, P::Window},          // menu
        SystemColor{P::Active, P::Base},            // window
        SystemColor{P::Active, P::Shadow},          // window frame
        SystemColor{P::Active, P::WindowText},      // menu text
        SystemColor{P::Active, P::Text},            // window text
        SystemColor{P::Active, P::HighlightedText}, // caption text
        SystemColor{P::Active, P::Window},          // active border
        SystemColor{P::Inactive, P::Window},        // inactive border
        SystemColor{P::Active, P::Dark},            // application workspace
        SystemColor{P::Active, P::Highlight},       // highlight
        SystemColor{P::Active, P::HighlightedText}, // highlight text
        SystemColor{P::Active, P::Button},          // button face
        SystemColor{P::Active, P::Dark},            // button shadow
        SystemColor{P::Disabled, P::Text},          // grey text
        SystemColor{P::Active, P::ButtonText},      // button text
        SystemColor{P::Inactive, P::WindowText},    // inactive caption text
        SystemColor{P::Active, P::Light},           // button highlight
        SystemColor{P::Active, P::Shadow},          // 3-D dark shadow
        SystemColor{P::Active, P::Midlight},        // 3-D light
        SystemColor{P::Active, P::ToolTipText},     // info text
        SystemColor{P::Active, P::ToolTipBase},     // info background
        std::nullopt,
        SystemColor{P::Active, P::Link},            // hot light
        SystemColor{P::Active, P::Highlight},       // gradient active caption
        SystemColor{P::Inactive, P::Highlight},     // gradient inactive caption
        SystemColor{P::Active, P::Highlight},       // menu highlight
        SystemColor{P::Active, P::Window},          // menu bar
    }};
    return index < table.size() ? table[index] : std::nullopt;
}

} // namespace

OleColor FromQColor(const QColor& color)
{
    return static_cast<OleColor>(color.red()) | static_cast<OleColor>(color.green()) << 8
        | static_cast<OleColor>(color.blue()) << 16;
}

OleColor TranslateColor(OleColor color, const QPalette& palette)
{
    switch (color >> 24) {
    case 0x00:
    case 0x02: // palette-relative RGB: the RGB part stands without a palette
        return color & 0xFFFFFF;
    case 0x80: {
        const std::optional<SystemColor> system = SystemColorFor(color & 0xFFFFFF);
        return system ? FromQColor(palette.color(system->group, system->role)) : Invalid;
    }
    default:
        return Invalid;
    }
}

OleColor TranslateColor(OleColor color)
{
    return TranslateColor(color, QGuiApplication::palette());
}

QColor ToQColor(OleColor color, const QPalette& palette)
{
    const OleColor rgb = TranslateColor(color, palette);
    if (rgb == Invalid)
        return Qt::black;
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QColor ToQColor(OleColor color)
{
    return ToQColor(color, QGuiApplication::palette());
}

} // namespace OleColors
