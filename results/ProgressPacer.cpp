#include "results/ProgressPacer.h"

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
    m_sinceProgress.start();
    m_sinceEvents.start();
}

bool ProgressPacer::Step(int64_t done, int64_t total)
{
    if (++m_steps % ClockSteps == 0)
        pace(done, total);
    if (RunState > 0) {
        RunState = RunRunning;
        return true;
    }
    return false;
}

void ProgressPacer::pace(int64_t done, int64_t total)
{
    if (m_sinceProgress.elapsed() > Process().ProgressIntervalMs) {
        if (m_showProgress && total > 0)
            m_showProgress(static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100)));
        QCoreApplication::processEvents();
        m_sinceProgress.start();
        m_sinceEvents.start();
    } else if (m_sinceEvents.elapsed() >= EventSliceMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
}
