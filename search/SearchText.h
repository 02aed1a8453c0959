#pragma once

#include "core/DiskName.h"

#include <QString>
#include <string>
#include <string_view>

// Text helpers of the engine. Names and paths travel as UTF-8 bytes, as the walk reads them, so the
// per-file work needs no QString conversion; only non-ASCII text takes the Unicode route.
namespace SearchText {

// `text` lower-cased (Unicode rules) into `out`, which keeps its capacity between calls; bytes that
// are no UTF-8 stay as they are.
void LowerUtf8(std::string_view text, std::string& out);
std::string LowerUtf8(std::string_view text);

// A name or path as text, every byte kept (DiskName).
inline QString ToQString(std::string_view text)
{
    return DiskName::toText(text);
}

}  // namespace SearchText
