#pragma once

#include <cstdint>
#include <functional>

// The progress step of the result list's long loops: at most every ProgressIntervalMs the
// progress display is refreshed and pending events are processed; in between events are let
// through every EventSliceMs (Qt cannot tell whether input is waiting). Then RunState is read.
// The clock is the coarse monotonic one, read once per step.
class ProgressPacer {
public:
    static constexpr int64_t EventSliceMs = 40;

    explicit ProgressPacer(std::function<void(int percent)> showProgress);

    // Starts both clocks afresh: the next refresh is a full interval away.
    void Restart();
    // One step with done of total; true when the loop must stop (RunState above 0, which is then
    // set back to 0).
    bool Step(int64_t done, int64_t total);

private:
    std::function<void(int)> m_showProgress;
    int64_t m_lastProgressMs = 0;
    int64_t m_lastEventsMs = 0;
};
