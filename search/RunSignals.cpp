/*
 * Turns the first termination signal into a cancel and puts the earlier handlers back when the
 * object goes. The caught number and the saved handlers are shared by the whole file, so only one
 * object may live at a time.
 */
#include "search/RunSignals.h"

#include "core/RunState.h"

#include <csignal>
#include <iterator>

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t caught = 0;
struct sigaction previous[std::size(Signals)];

void OnSignal(int signal)
{
    if (caught != 0) {
        // The raised signal stays blocked until this handler returns, then takes its default
        // action.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    caught = signal;
    RunState = RunCancel;
}

}  // namespace

CancelOnSignals::CancelOnSignals()
{
    caught = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &previous[i]);
}

CancelOnSignals::~CancelOnSignals()
{
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &previous[i], nullptr);
}

int CancelOnSignals::Caught() const
{
    return caught;
}

void CancelOnSignals::Reraise() const
{
    const int signal = caught;
    if (signal == 0)
        return;
    // Ending by the signal itself lets the parent process see the cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
