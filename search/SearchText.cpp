/*
 * Lower-cases ASCII bytes in place and switches to QString for the whole text at the first other
 * byte.
 */
#include "search/SearchText.h"

namespace SearchText {

void LowerUtf8(std::string_view text, std::string& out)
{
    out.assign(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // Replacing `out` invalidates the loop's iterators, hence the immediate return.
            out = DiskName::toBytes(ToQString(text).toLower());
            return;
        }
        if (byte >= 'A' && byte <= 'Z')
            c = static_cast<char>(byte - 'A' + 'a');
    }
}

std::string LowerUtf8(std::string_view text)
{
    std::string out;
    LowerUtf8(text, out);
    return out;
}

}  // namespace SearchText
