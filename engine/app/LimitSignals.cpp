/*
 * Sets both signals to SIG_IGN process-wide, with an empty mask and no flags.
 */
#include "engine/app/LimitSignals.h"

#include <csignal>

void LimitSignals::Ignore()
{
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
    sigaction(SIGXFSZ, &action, nullptr);
}
