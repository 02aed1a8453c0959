#pragma once

#include "results/ResultViewHooks.h"

// The result window's status bar, busy mode and grid columns, absent: the benchmarks time the work
// under them. Hooks is ResultViewHooks or an interface built on it, whose further calls the
// benchmark answers itself.
template <class Hooks = ResultViewHooks>
class QuietResultView : public Hooks {
public:
    void SetPaneText(int, const QString&) override {}
    void ShowProgress(int) override {}
    void EnterBusyMode() override {}
    void LeaveBusyMode() override {}
    void CheckSizeUnitCommand(int32_t) override {}
    void FitColumn(int) override {}
};
