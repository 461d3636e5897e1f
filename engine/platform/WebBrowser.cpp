/*
 * Checks that an address is plain http or https, then hands it to the installed opener or, when
 * there is none, to SDL. The check comes first, so an installed opener never sees a refused
 * address.
 */
#include "engine/platform/WebBrowser.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace {
// Returned by reference so that SetOpener can replace the stored opener in place.
WebBrowser::Opener& CurrentOpener()
{
    static WebBrowser::Opener opener;
    return opener;
}

// Only `text` is lowered, so `prefix` must already be lower case. The length test keeps std::equal
// from reading past a short text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char given) {
               return std::tolower(static_cast<unsigned char>(given)) == wanted;
           });
}
}

bool WebBrowser::IsWebAddress(std::string_view url)
{
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    // A host must follow; spaces and control characters have no place in an address we hand to a program.
    if (url.size() == schemeLength || url[schemeLength] == '/')
        return false;
    // Without the unsigned cast, UTF-8 bytes could be negative where char is signed and would be
    // rejected as control characters.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

bool WebBrowser::OpenUrl(const std::string& url)
{
    if (!IsWebAddress(url)) {
        Log::Error("Refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    if (const Opener& opener = CurrentOpener()) {
        opener(url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Can not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void WebBrowser::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }
