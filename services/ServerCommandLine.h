#pragma once
#include <string>
#include <vector>

#include "services/ServicesServer.h"

// quarrion-services' command line. To add an option: a field and a row in the table in the source.
struct ServerCommandLine {
    std::string database = "sqlite:quarrion-services.db";
    ServicesServer::Config server;
    std::string portFile;  // the port actually bound is written there once the server listens
    bool help = false;

    struct Result;
    static Result Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
};

struct ServerCommandLine::Result {
    ServerCommandLine options;
    std::string error;
    bool Ok() const { return error.empty(); }
};
