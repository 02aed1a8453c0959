#pragma once

#include <QString>
#include <cstdint>

// What the result rows need of the window around them: status panes, the progress bar, busy mode,
// the size-unit check marks and column fitting. The window fills it in; tests record it.
class ResultViewHooks {
public:
    virtual ~ResultViewHooks() = default;
    // Pane 1 messages, 3 groups, 4 files, 5 sizes.
    virtual void SetPaneText(int pane, const QString& text) = 0;
    virtual void ShowProgress(int percent) = 0;
    // Busy mode as DisableControls(False, False) with the hourglass, and its end (EnableControls,
    // normal pointer).
    virtual void EnterBusyMode() = 0;
    virtual void LeaveBusyMode() = 0;
    // Checks command 34 + unit and unchecks the other three size-unit commands.
    virtual void CheckSizeUnitCommand(int32_t unit) = 0;
    virtual void FitColumn(int column) = 0;
};
