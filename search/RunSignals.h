#pragma once

// While it lives, SIGINT, SIGTERM and SIGHUP cancel the run (RunState 3) instead of ending the
// process in the middle of it, so the run ends at its next item and its archive folder is cleaned
// up; the owner then ends the process as the signal asked (Reraise). A second such signal ends the
// process at once.
class CancelOnSignals {
public:
    CancelOnSignals();
    ~CancelOnSignals();
    CancelOnSignals(const CancelOnSignals&) = delete;
    CancelOnSignals& operator=(const CancelOnSignals&) = delete;

    // The signal caught, or 0.
    int Caught() const;
    // After the clean-up: ends the process by the caught signal; returns when none was caught.
    void Reraise() const;
};
