/*
 * Keeps the window responsive from inside the search's own loops and turns button presses and Esc
 * into values of RunState. The handlers run inside processEvents, called by a working loop, so
 * they only leave a value behind; the loop acts on it once the call has returned.
 */
#include "search/RunControl.h"

#include "core/Clock.h"
#include "core/RunState.h"
#include "core/Trap.h"

#include <QCoreApplication>

EventLoopRunControl::EventLoopRunControl() : m_lastPumpMs(Clock::CoarseMonotonicMs()) {}

void EventLoopRunControl::LetEventsThrough()
{
    const int64_t now = Clock::CoarseMonotonicMs();
    if (now - m_lastPumpMs < TimeSliceMs)
        return;
    // Set before the pump, so a handler that calls in here again finds the slice just begun and
    // normally returns at once.
    m_lastPumpMs = now;
    QCoreApplication::processEvents();
}

void EventLoopRunControl::RefreshNow()
{
    m_lastPumpMs = Clock::CoarseMonotonicMs();
    QCoreApplication::processEvents();
}

void EventLoopRunControl::Pause()
{
    ZxTrap("Pause", "frmDuplikateSuchen", [&] {
        // Sleeps until events arrive instead of spinning, and tests the state again after each
        // batch.
        while (RunState == RunPause)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    });
}

namespace SearchPanelButtons {

void cmdStop_Click(int16_t index, RunControl& control)
{
    switch (index) {
    case ButtonCancel:
        CancelSearch(control);
        break;
    case ButtonPause:
        RunState = RunState == RunPause ? RunRunning : RunPause;
        break;
    case ButtonSkip:
        RunState = RunSkip;
        break;
    default:
        break;
    }
}

void cmdDeleteCancel_Click()
{
    RunState = RunPause;
}

void CancelSearch(RunControl& control)
{
    ZxTrap("CancelSearch", "frmDuplikateSuchen", [&] {
        if (control.ConfirmCancel())
            RunState = RunCancel;
    });
}

void EscapeReleased()
{
    RunState = RunCancel;
}

}  // namespace SearchPanelButtons
