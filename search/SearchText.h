#pragma once

#include <QString>
#include <string>
#include <string_view>

// Text helpers of the engine. Names and paths travel as UTF-8 bytes, as the walk reads them, so the
// per-file work needs no QString conversion; only non-ASCII text takes the Unicode route.
namespace SearchText {

// `text` lower-cased (Unicode rules) into `out`, which keeps its capacity between calls.
void LowerUtf8(std::string_view text, std::string& out);
std::string LowerUtf8(std::string_view text);

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace SearchText
