/*
 * Checks how the server's command line is parsed: the defaults with no arguments, one call that
 * sets many options together, and a table of wrong ones with the exact message for each. Parse
 * reports a mistake through the result's error text, so Ok has to be checked before the options
 * are used.
 */
#include "services/ServerCommandLine.h"

#include <gtest/gtest.h>

TEST(ServerCommandLineTest, ReadsEachOptionAndNamesWhatIsWrong)
{
    const ServerCommandLine::Result defaults = ServerCommandLine::Parse({});
    ASSERT_TRUE(defaults.Ok());
    EXPECT_EQ(defaults.options.database, "sqlite:quarrion-services.db");
    EXPECT_EQ(defaults.options.server.host, "127.0.0.1");
    EXPECT_EQ(defaults.options.server.port, 8470);

    const ServerCommandLine::Result set =
        ServerCommandLine::Parse({"--db", "postgresql://q@db:5432/q", "--host", "0.0.0.0", "--port", "0", "--threads",
                                  "4", "--rate-per-address", "5", "--rate-per-account", "0", "--hash-iterations",
                                  "200000", "--cert", "c.pem", "--key", "k.pem", "--quiet"});
    ASSERT_TRUE(set.Ok()) << set.error;
    EXPECT_EQ(set.options.database, "postgresql://q@db:5432/q");
    // Port 0 is a valid value and the low end of the range.
    EXPECT_EQ(set.options.server.port, 0);
    EXPECT_EQ(set.options.server.threads, 4);
    EXPECT_EQ(set.options.server.requestsPerSecondPerAddress, 5);
    // No argument here sets the burst; it goes with the rate and comes out as 10 for a rate of 5.
    EXPECT_EQ(set.options.server.burstPerAddress, 10);
    // Zero is accepted as a rate, while -1 is refused in the table below.
    EXPECT_EQ(set.options.server.requestsPerSecondPerAccount, 0);
    EXPECT_EQ(set.options.server.hashIterations, 200000);
    EXPECT_EQ(set.options.server.certificate, "c.pem");
    EXPECT_FALSE(set.options.server.logRequests);

    // A number must be the whole argument, so "8x" is refused and not read as 8. The pair --cert
    // and --key is checked across options: one without the other is an error even when its value
    // is fine.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--db", "mysql://x"}, "--db must be sqlite:FILE or postgresql://…"},
        {{"--port", "70000"}, "--port must be a whole number in 0 … 65535"},
        {{"--port", "8x"}, "--port must be a whole number in 0 … 65535"},
        {{"--rate-per-address", "-1"}, "--rate-per-address must be a number of 0 or more"},
        {{"--hash-iterations", "10"}, "--hash-iterations must be a whole number in 1000 … 10000000"},
        {{"--cert", "c.pem"}, "--cert and --key go together"},
        {{"--threads"}, "--threads needs N"},
        {{"--verbose"}, "unknown option --verbose"},
    };
    // The failure message reads arguments[0], so each row needs at least one argument.
    for (const auto& [arguments, error] : bad)
        EXPECT_EQ(ServerCommandLine::Parse(arguments).error, error) << arguments[0];
    EXPECT_NE(ServerCommandLine::Usage().find("--db URL"), std::string::npos);
}
