/*
 * Checks which addresses are handed to the system browser and which are refused with an error. The
 * opener is replaced by one that records the address, so no browser starts during the tests.
 */
#include "engine/platform/WebBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {
struct WebBrowserTest : ::testing::Test {
    WebBrowserTest()
    {
        WebBrowser::SetOpener([this](const std::string& url) { opened.push_back(url); });
        // Keeps errors only, so messages of other levels don't disturb the count.
        previous = Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error)
                errors.emplace_back(line);
        });
    }
    ~WebBrowserTest() override
    {
        Log::SetSink(std::move(previous));
        // Drops the recording opener, which refers to this fixture and must not outlive it.
        WebBrowser::SetOpener(nullptr);
    }
    std::vector<std::string> opened;
    std::vector<std::string> errors;
    Log::Sink previous;
};
}

TEST_F(WebBrowserTest, OnlyHttpAndHttpsAddressesAreOpened)
{
    struct UrlCase {
        const char* url;
        bool opens;
    };
    const UrlCase cases[] = {
        {"https://example.com/developers", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Page?x=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:dev@example.com", false},
        {"example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"", false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        errors.clear();
        EXPECT_EQ(WebBrowser::OpenUrl(c.url), c.opens);
        // The address has to arrive unchanged, including its capitals, and exactly once; a refused
        // one must not reach the opener.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        // Each refusal logs one error, even for the empty address.
        EXPECT_EQ(errors.size(), c.opens ? 0u : 1u);
    }
}
