/*
 * Holds the library's names, ids and version numbers as compile-time constants, with nothing to
 * initialise or call.
 */
#pragma once

#include "controls/kxSplitter/kxSplitterVersion.h"

// The splitter library's identity, kept for error reports.
namespace kxSplitterIdentity {
inline constexpr const char* LibraryName = "kxSplitter";
inline constexpr int TypeLibraryMajor = 1;
inline constexpr int TypeLibraryMinor = 2;
inline constexpr const char* HelpString = "KX Splitterbar";
inline constexpr const char* FileVersion = "1.00.0063";
inline constexpr const char* Description = "Splittercontrol";
// The same text stands in Splitter's ProgID class info, so the two have to change together.
inline constexpr const char* ProgId = "kxSplitter.Splitter";
inline constexpr const char* LibId = "{134A1DDC-C1DF-4CCC-88D5-547C9FED2D40}";
inline constexpr const char* ClsId = "{0B6DCA47-C4E4-4114-A7A5-AFDCD5905475}";
inline constexpr const char* DefaultInterfaceIid = "{912CAA94-55E6-4B11-954C-894C34B0E3C8}";
inline constexpr const char* EventInterfaceIid = "{6D6FA43B-8B5E-474D-A58A-3C8C3CFBE79F}";
// These three follow kxSplitterVersion.h, whereas FileVersion above is a literal of its own and
// does not change with them.
inline constexpr int VersionMajor = kxSplitterVersionMajor;
inline constexpr int VersionMinor = kxSplitterVersionMinor;
inline constexpr int VersionRevision = kxSplitterVersionRevision;
} // namespace kxSplitterIdentity
