#pragma once

#include <cstdint>

// The view a file gets in the result window's preview pane, and the extension list that chooses it.
enum PreviewKind : int32_t {
    PreviewNone = 0,     // a message in the text view
    PreviewText = 1,     // lstTextansicht: text or rich text
    PreviewBrowser = 2,  // lstBrowseransicht: web page, PDF, the few formats that cannot be shown
    PreviewPicture = 3,  // lstPics
    PreviewMedia = 4,    // lstWMP
};
