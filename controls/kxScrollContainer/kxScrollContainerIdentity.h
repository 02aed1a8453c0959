#pragma once

#include "controls/kxScrollContainer/kxScrollContainerVersion.h"

// The scroll container library's identity, kept for the about box and error reports.
namespace kxScrollContainerIdentity {
inline constexpr const char* LibraryName = "kxScrollContainer";
inline constexpr int TypeLibraryMajor = 1;
inline constexpr int TypeLibraryMinor = 5;
inline constexpr const char* ProgId = "kxScrollContainer.ScrollContainer";
inline constexpr const char* ClsId = "{1985EAE3-1BF0-4761-B091-BF7472698B54}";
inline constexpr int VersionMajor = kxScrollContainerVersionMajor;
inline constexpr int VersionMinor = kxScrollContainerVersionMinor;
inline constexpr int VersionRevision = kxScrollContainerVersionRevision;
} // namespace kxScrollContainerIdentity
