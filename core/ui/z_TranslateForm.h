#pragma once

#include <cstdint>

class QWidget;

namespace z_Translate {

// Translates the captions and tooltips of the form's controls from their Tags and, unless backColor
// is -1, gives labels, buttons, frames and lists backColor (a kxFrame also FillColor and frameColor as
// FrameColor). Colours are OLE colours: 0x00BBGGRR, or 0x80000000 | a system colour index.
// A control whose Tag is wrong is left as designed; the others are still translated.
void TranslateForm(QWidget* form, int32_t backColor, int32_t frameColor);

}  // namespace z_Translate
