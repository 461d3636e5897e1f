#pragma once
#include <functional>
#include <string>
#include <string_view>

// Opens web addresses in the user's browser. Only http and https addresses are opened: anything else
// (files, custom schemes, scripts) is refused with an error line.
class WebBrowser {
public:
    using Opener = std::function<void(const std::string& url)>;

    // True when the address was handed to the browser. SDL's call can not tell whether a browser came up.
    static bool OpenUrl(const std::string& url);
    static bool IsWebAddress(std::string_view url);

    // The seam for tests: the opener receives the address instead of SDL. An empty opener restores SDL.
    static void SetOpener(Opener opener);
};
