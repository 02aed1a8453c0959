#pragma once

#include <string_view>

// Wildcard matching with exact characters, on UTF-8 text: "?" any one character, "*" any run of
// characters including none, "#" one digit 0 to 9, "[list]" one character of the list (ranges as
// "a-z"), "[!list]" one character not in it; every other character matches itself. The whole text
// must match the whole pattern. An unclosed "[" stands for itself.
namespace modFilterBinary {

bool LikeBinary(std::string_view text, std::string_view pattern);
bool EqualBinary(std::string_view a, std::string_view b);

}  // namespace modFilterBinary
