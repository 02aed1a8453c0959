#pragma once

#include <QString>
#include <cstdint>

// The English texts of the UnRAR library's result codes (not translated).
namespace unrar {

// Of opening an archive.
QString RarOpenErrorText(int32_t code);
// Of reading, skipping and extracting a member.
QString RarProcessErrorText(int32_t code);
// Of an extraction the library reported as done that gave fewer bytes than the header names.
QString TruncatedMemberText();

}  // namespace unrar
