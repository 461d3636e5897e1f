#include "engine/app/StopSignal.h"

#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t received = 0;

extern "C" void ExitAtOnce(int signal) { _exit(StopSignal::ExitCode(signal)); }

extern "C" void Request(int signal) { received = signal; }
}

void StopSignal::Install(Mode mode)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    received = 0;
    struct sigaction action = {};
    action.sa_handler = mode == Mode::ExitAtOnce ? ExitAtOnce : Request;
    sigemptyset(&action.sa_mask);
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stops, signal);
    }
    // A parent may hand the game these blocked (a test, a supervisor): a stop request is always heard.
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

int StopSignal::Received() { return received; }
