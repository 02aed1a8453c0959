#pragma once

#include <atomic>
#include <cstdint>

// What every long loop reads once per item: 0 running, 1 pause, 3 cancel the search,
// 4 skip the content comparison in progress. Set by buttons and Esc on the UI thread; the search's
// workers read it too, so it is atomic.
enum RunStateValue : int32_t { RunRunning = 0, RunPause = 1, RunCancel = 3, RunSkip = 4 };
inline std::atomic<int32_t> RunState{RunRunning};
