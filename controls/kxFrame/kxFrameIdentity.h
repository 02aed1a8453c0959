/*
 * Compile-time constants that name the frame library, its type library, its class and its
 * interfaces; nothing here runs or holds state.
 */
#pragma once

#include "controls/kxFrame/kxFrameVersion.h"

// The frame library's identity, kept for the about box and error reports.
namespace kxFrameIdentity {
inline constexpr const char* LibraryName = "kxFrame";
inline constexpr const char* TypeLibrary = "kxFrameControl";
inline constexpr int TypeLibraryMajor = 1;
inline constexpr int TypeLibraryMinor = 7;
inline constexpr const char* HelpString = "DU Rader Orovoza";
inline constexpr const char* FileVersion = "1.00.0054";
inline constexpr const char* ProgId = "kxFrameControl.kxFrame";
inline constexpr const char* LibId = "{5DA39158-CCD9-4DFF-A899-B6E32ADB0D2E}";
inline constexpr const char* ClsId = "{7202CA5A-72BD-4C74-A458-7EBE16CD4581}";
inline constexpr const char* DefaultInterfaceIid = "{686176BB-6F9F-417B-B7F9-BD4A6F88EF5D}";
inline constexpr const char* EventInterfaceIid = "{EBE977E9-BA4A-4091-850E-85E1CDF74C3A}";
// These three follow the version header. FileVersion and the type library numbers above are
// literals of their own and stay as they are when that header changes.
inline constexpr int VersionMajor = kxFrameVersionMajor;
inline constexpr int VersionMinor = kxFrameVersionMinor;
inline constexpr int VersionRevision = kxFrameVersionRevision;
} // namespace kxFrameIdentity
