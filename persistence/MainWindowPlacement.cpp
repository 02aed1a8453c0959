/*
 * Carries the main window's position and size from one run to the next through the settings file,
 * in twips. Saving converts the pixel rectangle and writes it together with the window state.
 * Restoring reads the four numbers, converts the screens to twips as well, lets RestoredPlacement
 * fit the rectangle to them and converts the result back to pixels. RestoredPlacement touches
 * neither window nor file and works on its arguments alone.
 */
#include "persistence/MainWindowPlacement.h"

#include "core/IniFile.h"
#include "core/StoredValue.h"
#include "core/Trap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const QString Section = QStringLiteral("Form");

int32_t Rounded(double value)
{
    return static_cast<int32_t>(StoredValue::roundHalfEven(value));
}

// A left edge may lie on the right edge itself, as the whole screen width is the limit.
bool Contains(const QRect& screen, int32_t x, int32_t y)
{
    return x >= screen.left() && x <= screen.left() + screen.width() && y >= screen.top() &&
           y <= screen.top() + screen.height();
}

}  // namespace

namespace MainWindowPlacement {

QRect RestoredPlacement(std::optional<int32_t> left, std::optional<int32_t> top, std::optional<int32_t> width,
                        std::optional<int32_t> height, QSize loadingSize, const std::vector<QRect>& screens)
{
    const QRect primary = screens.empty() ? QRect() : screens.front();
    // Centred for the loading size, not the stored one: a primary screen from 0 to 28800 and a
    // loading width of 9600 give 14400 - 4800 = 9600.
    const int32_t centredLeft = Rounded(primary.left() + primary.width() / 2.0 - loadingSize.width() / 2.0);
    const int32_t centredTop = Rounded(primary.top() + primary.height() / 2.0 - loadingSize.height() / 2.0);
    // Each value falls back on its own, so a stored left edge is kept when the top is missing.
    QRect placement(left.value_or(centredLeft), top.value_or(centredTop), width.value_or(DefaultWidth),
                    height.value_or(DefaultHeight));
    // Any overlap is enough here; a window that hangs over an edge is kept and corrected below.
    const bool onAScreen = std::any_of(screens.begin(), screens.end(),
                                       [&](const QRect& screen) { return screen.intersects(placement); });
    if (placement.width() <= 0 || placement.height() <= 0 || !onAScreen)
        placement = QRect(centredLeft, centredTop, DefaultWidth, DefaultHeight);

    // The screen that holds the top left corner decides; on a shared edge the earlier one in the
    // list wins. A corner on no screen falls to the primary one.
    const auto home = std::find_if(screens.begin(), screens.end(), [&](const QRect& screen) {
        return Contains(screen, placement.left(), placement.top());
    });
    const QRect screen = home != screens.end() ? *home : primary;
    // Passing the screen's own top makes the vertical test pass, so the left edge alone decides.
    // With a screen starting at 0, 0, a corner at -500, 300 moves to 0, 300.
    if (!Contains(screen, placement.left(), screen.top()))
        placement.moveLeft(screen.left());
    if (!Contains(screen, screen.left(), placement.top()))
        placement.moveTop(screen.top());
    // Only the size is limited, not the far edge, so the window may still reach past the right or
    // bottom of the screen.
    placement.setWidth(std::min(placement.width(), screen.width()));
    placement.setHeight(std::min(placement.height(), screen.height()));
    return placement;
}

double TwipsPerPixel()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // 96 dots per inch, also assumed when there is no primary screen, give 15 twips per pixel.
    return 1440.0 / (primary ? primary->logicalDotsPerInch() : 96.0);
}

void Init_Fensterposition(QWidget& window, const QString& settingsFile)
{
    ZxTrap("Init_Fensterposition", "frmMain", [&] {
        const double tpp = TwipsPerPixel();
        // Without a loaded file each key counts as missing, and the defaults apply.
        const std::optional<IniFile> ini = IniFile::Load(settingsFile);
        const auto stored = [&](const char* key) -> std::optional<int32_t> {
            const std::optional<QString> text = ini ? ini->Value(Section, QString::fromLatin1(key)) : std::nullopt;
            return text ? StoredValue::wholeNumber(*text) : std::nullopt;
        };
        std::vector<QRect> screens;
        QList<QScreen*> all = QGuiApplication::screens();
        // RestoredPlacement takes the first entry as the primary screen, so it is moved to the
        // front. A null one is skipped in the loop.
        all.removeOne(QGuiApplication::primaryScreen());
        all.prepend(QGuiApplication::primaryScreen());
        for (const QScreen* screen : all)
            if (screen) {
                const QRect pixels = screen->geometry();
                screens.emplace_back(Rounded(pixels.left() * tpp), Rounded(pixels.top() * tpp),
                                     Rounded(pixels.width() * tpp), Rounded(pixels.height() * tpp));
            }
        const QRect twips = RestoredPlacement(stored("MainL"), stored("MainT"), stored("MainW"), stored("MainH"),
                                              window.size() * tpp, screens);
        if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        window.resize(Rounded(twips.width() / tpp), Rounded(twips.height() / tpp));
        if (QGuiApplication::platformName() != u"wayland")
            window.move(Rounded(twips.left() / tpp), Rounded(twips.top() / tpp));
    });
}

bool FensterpositionSpeichern(const QWidget& window, const QString& settingsFile)
{
    return ZxTrap("FensterpositionSpeichern", "frmMain", [&] {
        const double tpp = TwipsPerPixel();
        // Minimised is tested first, so a window that is both minimised and maximised is stored as
        // 1.
        const int32_t state = window.isMinimized() ? 1 : window.isMaximized() ? 2 : 0;
        // pos() includes the window frame and size() does not, which matches move() and resize()
        // on restoring.
        const QRect pixels = state != 0 ? window.normalGeometry() : QRect(window.pos(), window.size());
        const auto twips = [&](int value) { return QString::number(Rounded(value * tpp)); };
        return IniFile::Update(settingsFile, [&](IniFile& ini) {
                   ini.SetValue(Section, QStringLiteral("MainWindowState"), QString::number(state));
                   ini.SetValue(Section, QStringLiteral("MainL"), twips(pixels.left()));
                   ini.SetValue(Section, QStringLiteral("MainT"), twips(pixels.top()));
                   ini.SetValue(Section, QStringLiteral("MainW"), twips(pixels.width()));
                   ini.SetValue(Section, QStringLiteral("MainH"), twips(pixels.height()));
                   return true;
               }) == IniFile::WriteResult::Written;
    });
}

}  // namespace MainWindowPlacement
