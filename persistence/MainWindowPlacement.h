#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

// Where the main window comes back: its normal rectangle in twips and its window state, in section
// "Form" of the settings file.
namespace MainWindowPlacement {

inline constexpr int32_t DefaultWidth = 9765;
inline constexpr int32_t DefaultHeight = 10035;

// The rectangle (twips) to restore from the stored keys (nullopt: missing or no number). Missing
// size: the default size; missing position: centred on the primary screen for the size the window
// has while loading. A position outside the screen it lies on goes to that screen's edge, a size
// larger than the screen shrinks to it. A rectangle on no screen (one that is gone), or one of no
// size, gives the default placement. screens are in twips, the primary one first.
QRect RestoredPlacement(std::optional<int32_t> left, std::optional<int32_t> top, std::optional<int32_t> width,
                        std::optional<int32_t> height, QSize loadingSize, const std::vector<QRect>& screens);

// Twips per pixel of the primary screen: 1440 divided by its logical dots per inch.
double TwipsPerPixel();

// Places and sizes the window from the keys, when it is in its normal state. Wayland does not let a
// window place itself: there only the size is restored.
void Init_Fensterposition(QWidget& window, const QString& settingsFile);

// Writes the window state and the normal rectangle (also while minimised or maximised) as one batch.
// False when the file was not written.
bool FensterpositionSpeichern(const QWidget& window, const QString& settingsFile);

}  // namespace MainWindowPlacement
