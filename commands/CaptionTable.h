#pragma once

#include <cstdint>
#include <span>

// One caption of the result window's commands: the key the bar tables name it by, its text number
// and German text. A tool bar button and the menu item of one command share the key, so both show
// the same text.
struct CaptionEntry {
    const char* Key;
    int32_t TextId;
    const char* German;
};

// The 91 captions, keys "k1" to "k92" without "k2".
std::span<const CaptionEntry> CaptionTable();
