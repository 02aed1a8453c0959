#pragma once

#include <QString>

// The global initialisation of start-up and the application locks that mark a running instance.
namespace z_MainInit {

// Names DataFolder when set, so tests can run the program on a folder of their own.
inline constexpr char DataFolderVariable[] = "ZORVEX_DATA_FOLDER";

// ErrorCount, DataFolder and ResultFolder, VersionText, IsNT, the date formats and the application
// locks, in this order.
void InitMain();

// "<major>.<minor>", then ".<revision>" when the revision is above 0; plain decimals.
QString FormatVersionText(int major, int minor, int revision);

// The portable data folder: $ZORVEX_DATA_FOLDER when set (created when missing), else the program
// folder when it is writable, else the per-user application data folder.
QString DataFolderPath();

// Joins the holders of the two application locks, one named name and one named "Global\g" & name
// (shared locks: they mark every running instance and never keep a second one out). A lock that
// cannot be taken is left out silently, as a mutex that could not be created.
void xCreateMutex(const QString& name);
// Gives up both application locks; the main window's unload is its only caller.
void xReleaseAppMutex();

}  // namespace z_MainInit
