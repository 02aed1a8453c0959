#pragma once

#include <cstdint>

// How long loops let the rest of the program run while they work, and how they ask the user.
// The run's state itself is the program-wide RunState (core/RunState.h): buttons and Esc set it in
// the moments a loop lets events through, and the loop reads it once per item or block.
class RunControl {
public:
    virtual ~RunControl() = default;

    // Called per item or block: lets pending events through when the time slice is over.
    virtual void LetEventsThrough() = 0;
    // Called at a progress refresh: lets all pending events through now.
    virtual void RefreshNow() = 0;
    // Returns when RunState is no longer 1.
    virtual void Pause() = 0;
    // "Soll die Suche abgebrochen werden?" with Yes and No; true for Yes.
    virtual bool ConfirmCancel() = 0;
};

// A run without a window: nothing to pump, nobody to resume a pause (it is not held), and a cancel
// asked for is granted.
class HeadlessRunControl : public RunControl {
public:
    void LetEventsThrough() override {}
    void RefreshNow() override {}
    void Pause() override {}
    bool ConfirmCancel() override { return true; }
};

// The search panel's buttons and the cancel question; they only set RunState.
namespace SearchPanelButtons {

enum StopButton : int16_t { ButtonCancel = 0, ButtonPause = 1, ButtonSkip = 2 };

// cmdStop(Index): 0 asks whether to cancel, 1 toggles the pause (replacing a pending cancel or
// skip), 2 skips the content comparison in progress.
void cmdStop_Click(int16_t index, RunControl& control);
// The file-action panel's cancel button: every result-list loop stops on 1.
void cmdDeleteCancel_Click();
// Asks and, on Yes, sets RunState to 3.
void CancelSearch(RunControl& control);
// Esc released in the result window: cancels without asking.
void EscapeReleased();

}  // namespace SearchPanelButtons

// The window's pacing on the one UI thread: events are let through at most once per time slice, all
// of them at a refresh, and a pause waits for events until RunState leaves 1. The window adds the
// cancel question and the pause button's captions.
class EventLoopRunControl : public RunControl {
public:
    static constexpr int64_t TimeSliceMs = 30;

    EventLoopRunControl();
    void LetEventsThrough() override;
    void RefreshNow() override;
    void Pause() override;

private:
    int64_t m_lastPumpMs = 0;
};
