#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <functional>

// The progress step of the result list's long loops: at most every ProgressIntervalMs the
// progress display is refreshed and pending events are processed; in between events are let
// through every EventSliceMs (Qt cannot tell whether input is waiting). Then RunState is read.
// The clocks are read every ClockSteps steps: on a million short steps reading them costs more
// than the steps.
class ProgressPacer {
public:
    static constexpr int64_t EventSliceMs = 40;
    static constexpr uint32_t ClockSteps = 16;

    explicit ProgressPacer(std::function<void(int percent)> showProgress);

    // Starts both clocks afresh: the next refresh is a full interval away.
    void Restart();
    // One step with done of total; true when the loop must stop (RunState above 0, which is then
    // set back to 0).
    bool Step(int64_t done, int64_t total);

private:
    void pace(int64_t done, int64_t total);

    std::function<void(int)> m_showProgress;
    QElapsedTimer m_sinceProgress;
    QElapsedTimer m_sinceEvents;
    uint32_t m_steps = 0;
};
