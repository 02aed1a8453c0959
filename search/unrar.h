#pragma once

#include <QString>
#include <cstdint>

// The English texts of the UnRAR library's result codes (not translated).
namespace unrar {

// Of opening an archive.
QString RarOpenErrorText(int32_t code);
// Of reading, skipping and extracting a member.
QString RarProcessErrorText(int32_t code);
// Of a member that continues in the next volume, which is never opened.
QString NextVolumeText();

}  // namespace unrar
