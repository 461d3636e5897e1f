/*
 * Turns the program's arguments into a ServerCommandLine, driven by one table of options that also
 * yields the usage text. Parse finds the row for an argument, takes the next argument as its value
 * if the row wants one, and lets the row's function check and store it. Parsing stops at the first
 * error, which is returned as text in the result and not thrown.
 */
#include "services/ServerCommandLine.h"

#include <functional>
#include <optional>

namespace {
struct Option {
    const char* name;
    const char* value;  // nullptr: a switch
    const char* help;
    std::function<std::string(ServerCommandLine&, const std::string&)> apply;  // an error, or empty
};

// Accepts a text only if stod uses all of it, so "5x" fails. An empty text or one out of range
// makes stod throw, which ends as nullopt too, and NaN fails the comparison with 0.
std::optional<double> Number(const std::string& text)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && value >= 0)
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Builds the function for a row whose value goes into a double of the server's settings; the
// member pointer says which. A bad value leaves the field as it was. Only the pointer `what` is
// kept, so it must outlive the table, as the string literals passed here do.
std::function<std::string(ServerCommandLine&, const std::string&)> Rate(double ServicesServer::Config::*field,
                                                                        const char* what)
{
    return [field, what](ServerCommandLine& o, const std::string& v) -> std::string {
        const std::optional<double> value = Number(v);
        if (!value)
            return std::string(what) + " must be a number of 0 or more";
        o.server.*field = *value;
        return {};
    };
}

std::function<std::string(ServerCommandLine&, const std::string&)> Whole(int ServicesServer::Config::*field, int low,
                                                                         int high, const char* what)
{
    return [=](ServerCommandLine& o, const std::string& v) -> std::string {
        const std::optional<double> value = Number(v);
        // The comparison with the truncated value finds fractions: 2.5 becomes 2 and is refused,
        // while "8.0" and "1e3" pass as 8 and 1000. Both ends of the range are allowed.
        if (!value || *value != static_cast<int>(*value) || *value < low || *value > high)
            return std::string(what) + " must be a whole number in " + std::to_string(low) + " … " +
                   std::to_string(high);
        o.server.*field = static_cast<int>(*value);
        return {};
    };
}

const std::vector<Option>& Options()
{
    // Built on the first call and never changed after, so Parse can hold a pointer to a row.
    static const std::vector<Option> options = {
        {"--db", "URL",
         "sqlite:FILE (the default, sqlite:quarrion-services.db) or postgresql://USER@HOST:PORT/DATABASE",
         [](ServerCommandLine& o, const std::string& v) -> std::string {
             // rfind with position 0 tests only the start of the text. What follows the prefix is
             // not looked at here.
             if (v.rfind("sqlite:", 0) != 0 && v.rfind("postgresql://", 0) != 0 && v.rfind("postgres://", 0) != 0)
                 return "--db must be sqlite:FILE or postgresql://…";
             o.database = v;
             return {};
         }},
        {"--host", "ADDRESS", "the address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)",
         [](ServerCommandLine& o, const std::string& v) -> std::string {
             o.server.host = v;
             return {};
         }},
        {"--port", "N", "the port (default 8470; 0 for any free port)",
         Whole(&ServicesServer::Config::port, 0, 65535, "--port")},
        {"--port-file", "FILE", "write the port bound to FILE once listening",
         [](ServerCommandLine& o, const std::string& v) -> std::string {
             o.portFile = v;
             return {};
         }},
        {"--cert", "FILE", "serve HTTPS with this PEM certificate (with --key)",
         [](ServerCommandLine& o, const std::string& v) -> std::string {
             o.server.certificate = v;
             return {};
         }},
        {"--key", "FILE", "the certificate's PEM private key",
         [](ServerCommandLine& o, const std::string& v) -> std::string {
             o.server.privateKey = v;
             return {};
         }},
        {"--threads", "N", "threads serving requests (default 16)",
         Whole(&ServicesServer::Config::threads, 1, 1024, "--threads")},
        {"--rate-per-address", "N", "requests a second from one address (default 50, burst twice that; 0: no limit)",
         [](ServerCommandLine& o, const std::string& v) -> std::string {
             const std::string error =
                 Rate(&ServicesServer::Config::requestsPerSecondPerAddress, "--rate-per-address")(o, v);
             // Has to come after Rate has stored the new rate: 30 a second gives a burst of 60.
             // After a bad value it works from the rate already there, and Parse gives up on the
             // error anyway.
             o.server.burstPerAddress = o.server.requestsPerSecondPerAddress * 2;
             return error;
         }},
        {"--rate-per-account", "N",
         "requests a second from one account (default 10, burst four times that; 0: no limit)",
         [](ServerCommandLine& o, const std::string& v) -> std::string {
             const std::string error =
                 Rate(&ServicesServer::Config::requestsPerSecondPerAccount, "--rate-per-account")(o, v);
             // Follows the rate in the same way, but fourfold: 2.5 a second gives a burst of 10.
             o.server.burstPerAccount = o.server.requestsPerSecondPerAccount * 4;
             return error;
         }},
        {"--sign-ins-per-address", "N", "sign-ins a second from one address (default 0.5, burst 20; 0: no limit)",
         Rate(&ServicesServer::Config::signInsPerSecondPerAddress, "--sign-ins-per-address")},
        {"--hash-iterations", "N", "PBKDF2 rounds for new account secrets (default 100000)",
         Whole(&ServicesServer::Config::hashIterations, 1000, 10000000, "--hash-iterations")},
        {"--quiet", nullptr, "do not log each request",
         [](ServerCommandLine& o, const std::string&) -> std::string {
             o.server.logRequests = false;
             return {};
         }},
        {"--help", nullptr, "print this and exit",
         [](ServerCommandLine& o, const std::string&) -> std::string {
             o.help = true;
             return {};
         }},
    };
    return options;
}
}

// An option given twice keeps its later value, since each row overwrites its field. --help only
// sets a flag and parsing goes on, so a bad option after it is still an error.
ServerCommandLine::Result ServerCommandLine::Parse(const std::vector<std::string>& arguments)
{
    Result result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Option* option = nullptr;
        for (const Option& candidate : Options())
            if (arguments[i] == candidate.name)
                option = &candidate;
        if (!option) {
            result.error = "unknown option " + arguments[i];
            return result;
        }
        std::string value;
        if (option->value) {
            if (i + 1 == arguments.size()) {
                result.error = std::string(option->name) + " needs " + option->value;
                return result;
            }
            // The next argument is taken whatever it looks like, even if it starts with dashes,
            // and the loop then skips it. Name and value must be separate arguments: "--port=80"
            // matches no row.
            value = arguments[++i];
        }
        result.error = option->apply(result.options, value);
        if (!result.error.empty())
            return result;
    }
    // Checked only after the loop, because the two may come in either order.
    if (result.options.server.certificate.empty() != result.options.server.privateKey.empty())
        result.error = "--cert and --key go together";
    return result;
}

std::string ServerCommandLine::Usage()
{
    std::string text = "usage: quarrion-services [options]\n";
    for (const Option& option : Options()) {
        std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        // Pads the left column to 28 characters, with at least two spaces before the help. The
        // longest row, "  --sign-ins-per-address N", has 26 and fits exactly; a longer one would
        // push its own help to the right instead of being cut.
        left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
        text += left + option.help + "\n";
    }
    return text;
}
