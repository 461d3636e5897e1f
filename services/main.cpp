/*
 * Runs the server until a signal ends it: the options are parsed, the store is opened, the server
 * starts on its own thread, and this thread waits in sigwait. Bad options exit with 2, a failed
 * store or start with 1. The store outlives the server, which holds a reference to it.
 */
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "services/ServerCommandLine.h"
#include "services/ServicesServer.h"
#include "services/Store.h"

int main(int argc, char** argv)
{
    const ServerCommandLine::Result parsed = ServerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Ok()) {
        std::cerr << "quarrion-services: " << parsed.error << "\n" << ServerCommandLine::Usage();
        return 2;
    }
    const ServerCommandLine& options = parsed.options;
    if (options.help) {
        std::cout << ServerCommandLine::Usage();
        return 0;
    }
    // SIGINT and SIGTERM end the server between requests; they are waited for on a thread of their own.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    // Blocked before the server's threads exist, as they inherit this mask; a thread without it
    // could take the signal and end the process instead of waking sigwait.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Store> store;
    try {
        store = Store::Open(options.database);
    } catch (const std::exception& error) {
        std::cerr << "quarrion-services: " << error.what() << "\n";
        return 1;
    }
    ServicesServer server(*store, options.server);
    if (!server.Start()) {
        std::cerr << "quarrion-services: " << server.Error() << "\n";
        return 1;
    }
    if (!options.portFile.empty()) {
        std::ofstream(options.portFile + ".part") << server.Port() << "\n";
        // The rename puts the finished file in place, so a watcher does not read a half-written
        // port.
        std::rename((options.portFile + ".part").c_str(), options.portFile.c_str());
    }
    std::cerr << "quarrion-services: " << store->Kind() << " store, listening on " << options.server.host << ":"
              << server.Port() << (options.server.certificate.empty() ? " (HTTP)" : " (HTTPS)") << std::endl;
    int signal = 0;
    sigwait(&stopping, &signal);
    std::cerr << "quarrion-services: stopping" << std::endl;
    server.Stop();
    return 0;
}
