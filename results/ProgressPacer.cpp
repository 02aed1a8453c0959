/*
 * Paces display refreshes and event handling for long loops, which call Step once per item and
 * leave when it returns true. Two time stamps decide what is due, and a progress refresh resets
 * both.
 */
#include "results/ProgressPacer.h"

#include "core/Clock.h"
#include "core/ProcessState.h"
#include "core/RunState.h"

#include <QCoreApplication>
#include <algorithm>

ProgressPacer::ProgressPacer(std::function<void(int percent)> showProgress) : m_showProgress(std::move(showProgress))
{
    Restart();
}

void ProgressPacer::Restart()
{
    m_lastProgressMs = m_lastEventsMs = Clock::CoarseMonotonicMs();
}

bool ProgressPacer::Step(int64_t done, int64_t total)
{
    const int64_t now = Clock::CoarseMonotonicMs();
    if (now - m_lastProgressMs > Process().ProgressIntervalMs) {
        if (m_showProgress && total > 0)
            m_showProgress(static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100)));
        QCoreApplication::processEvents();
        // The clock is read again so that time spent handling events does not count towards the
        // next interval.
        m_lastProgressMs = m_lastEventsMs = Clock::CoarseMonotonicMs();
    } else if (now - m_lastEventsMs >= EventSliceMs) {
        QCoreApplication::processEvents();
        m_lastEventsMs = Clock::CoarseMonotonicMs();
    }
    // Tested after the events, since a handler run there may have raised RunState.
    if (RunState > 0) {
        RunState = RunRunning;
        return true;
    }
    return false;
}
