#pragma once

// zorvex_core_ui: the core pieces that show windows or read the screen. zorvex_core links no Qt Gui
// or Widgets; where it needs a window it calls a hook, and this fills them.

// Gives the core its windows: the message-box window (MsgBox::SetWindow), the help window
// (z_HtmlHelp::SetHelpViewer) and the primary screen (z_Grafik::SetScreenMetricsProvider).
// The program calls it once at start-up, after creating its QApplication and before anything can
// show a box; calling it again changes nothing.
void InstallCoreUi();
