#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

class QWidget;

// Where the result window comes back: its normal rectangle in twips and its state, keys "Dup…" of
// section [Form].
namespace ResultWindowPlacement {

inline constexpr int32_t DefaultWidth = 12015;
inline constexpr int32_t DefaultHeight = 8595;

// The rectangle (twips) from the stored keys: missing size the default size, missing position
// centred for the loading size; a left edge below 0 or beyond the screen width goes to 0, the same
// for the top; the size is kept as stored.
QRect RestoredPlacement(std::optional<int32_t> left, std::optional<int32_t> top, std::optional<int32_t> width,
                        std::optional<int32_t> height, QSize loadingSize, QSize screen);

void Init_Fensterposition(QWidget& window);
// The stored state at the first activation: 2 maximised, anything else normal.
void RestoreWindowState(QWidget& window);
void FensterpositionSpeichern(const QWidget& window);

}  // namespace ResultWindowPlacement
