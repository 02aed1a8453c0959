/*
 * Saves the result window's rectangle and state in the settings and brings them back. Measures are
 * stored in twips, so each direction converts with the twips per pixel of the primary screen.
 * Init_Fensterposition sets only size and position; RestoreWindowState applies the maximised state
 * separately, so the normal rectangle is in place before the window is maximised.
 */
#include "results/ui/ResultWindowPlacement.h"

#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/modMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr char Module[] = "frmDuplikateSuchen";
const QString Section = QStringLiteral("Form");

std::optional<int32_t> stored(const char* key)
{
    return StoredValue::wholeNumber(modMain::GetSettings(Section, QString::fromLatin1(key), QString()));
}

// There are 1440 twips to an inch, so 96 dots per inch give 15 twips per pixel. That density is
// also assumed when there is no screen.
double twipsPerPixel()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return 1440.0 / (primary ? primary->logicalDotsPerInch() : 96.0);
}

// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int32_t rounded(double value)
{
    return static_cast<int32_t>(StoredValue::roundHalfEven(value));
}

}  // namespace

namespace ResultWindowPlacement {

// With a screen 28800 twips wide and a loading width of 12000, a missing left edge becomes 14400 -
// 6000 = 8400. A stored 30000 becomes 0, while exactly 28800 is kept because the test is for
// greater than.
QRect RestoredPlacement(std::optional<int32_t> left, std::optional<int32_t> top, std::optional<int32_t> width,
                        std::optional<int32_t> height, QSize loadingSize, QSize screen)
{
    int32_t x = left.value_or(rounded(screen.width() / 2.0 - loadingSize.width() / 2.0));
    int32_t y = top.value_or(rounded(screen.height() / 2.0 - loadingSize.height() / 2.0));
    if (x < 0 || x > screen.width())
        x = 0;
    if (y < 0 || y > screen.height())
        y = 0;
    return {x, y, width.value_or(DefaultWidth), height.value_or(DefaultHeight)};
}

void Init_Fensterposition(QWidget& window)
{
    ZxTrap("Init_Fensterposition", Module, [&] {
        const double tpp = twipsPerPixel();
        const QScreen* screen = QGuiApplication::primaryScreen();
        // A default QSize is -1 by -1, so without a screen both coordinates fail the range test
        // and end at 0.
        const QSize screenTwips = screen ? screen->availableGeometry().size() * tpp : QSize();
        const QRect twips = RestoredPlacement(stored("DupLeft"), stored("DupTop"), stored("DupWidth"),
                                              stored("DupHeight"), window.size() * tpp, screenTwips);
        // At 15 twips per pixel the default size gives 801 by 573 pixels. The lower bound of 1
        // catches a stored zero or negative size.
        window.resize(std::max(1, rounded(twips.width() / tpp)), std::max(1, rounded(twips.height() / tpp)));
        // A Wayland window cannot place itself.
        if (QGuiApplication::platformName() != u"wayland")
            window.move(rounded(twips.left() / tpp), rounded(twips.top() / tpp));
    });
}

void RestoreWindowState(QWidget& window)
{
    if (stored("DupWindowState").value_or(0) == 2)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void FensterpositionSpeichern(const QWidget& window)
{
    ZxTrap("FensterpositionSpeichern", Module, [&] {
        const double tpp = twipsPerPixel();
        // Minimised is stored as 1, which RestoreWindowState treats as normal, so the window does
        // not come back minimised.
        const int32_t state = window.isMinimized() ? 1 : window.isMaximized() ? 2 : 0;
        // A maximised or minimised window is saved with its normal rectangle, otherwise the size
        // to return to would be lost.
        const QRect pixels = state != 0 ? window.normalGeometry() : QRect(window.pos(), window.size());
        const auto store = [&](const char* key, double value) {
            modMain::StoreSettings(Section, QString::fromLatin1(key), QString::number(rounded(value)));
        };
        store("DupWindowState", state);
        store("DupLeft", pixels.left() * tpp);
        store("DupTop", pixels.top() * tpp);
        store("DupWidth", pixels.width() * tpp);
        store("DupHeight", pixels.height() * tpp);
    });
}

}  // namespace ResultWindowPlacement
