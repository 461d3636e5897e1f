/*
 * Answers questions about the device and the run from one process-wide DeviceState, which the
 * setters fill and the getters read. The DPI goes from an injected query, the browser or SDL
 * through QueryDpi into Dpi, which keeps the first answer; changing the query or the display drops
 * it. The language comes from an override or from SDL's preferred locales, each passed through
 * LanguageName. Resetting the state brings back the defaults for a new run.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/Browser.h"
#endif

namespace {
struct DeviceState {
    std::function<float()> dpiQuery;
    // Empty until the first Dpi call, and emptied again when the query or the display changes.
    std::optional<float> dpi;
    // Separate from dpi, so clearing the kept value does not log the fallback a second time.
    bool dpiFallbackLogged = false;
    int displayIndex = 0;
    std::string language;
    std::string editorVariable;
};

DeviceState& State()
{
    // Made on first use, so the setters work before an engine or a window exists.
    static DeviceState state;
    return state;
}

// ISO 639-1 codes to the names of the engine's language list.
constexpr std::pair<const char*, const char*> LanguageNames[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bs", "SerboCroatian"}, {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},
    {"de", "German"},        {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},
    {"et", "Estonian"},      {"eu", "Basque"},    {"fa", "Persian"},    {"fi", "Finnish"},
    {"fo", "Faroese"},       {"fr", "French"},    {"he", "Hebrew"},     {"hi", "Hindi"},
    {"hr", "SerboCroatian"}, {"hu", "Hungarian"}, {"id", "Indonesian"}, {"in", "Indonesian"},
    {"is", "Icelandic"},     {"it", "Italian"},   {"iw", "Hebrew"},     {"ja", "Japanese"},
    {"kk", "Kazakh"},        {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"ms", "Malay"},         {"nb", "Norwegian"}, {"nl", "Dutch"},      {"nn", "Norwegian"},
    {"no", "Norwegian"},     {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},       {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sr", "SerboCroatian"},
    {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"zh", "Chinese"},
};

std::string Lower(std::string_view text)
{
    std::string lowered(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}
}

float Device::Dpi()
{
    DeviceState& state = State();
    if (state.dpi)
        return *state.dpi;
    const float reported = QueryDpi();
    // Zero and negative reports both mean unknown. The fallback is kept like a real value, so a
    // call made before SDL's video starts holds 160 until a setter or Reset clears it.
    if (reported > 0.0f) {
        state.dpi = reported;
    } else {
        state.dpi = FallbackDpi;
        if (!state.dpiFallbackLogged) {
            state.dpiFallbackLogged = true;
            Log::Info("The screen reports no DPI: using 160");
        }
    }
    return *state.dpi;
}

float Device::QueryDpi()
{
    DeviceState& state = State();
    // An injected query wins over the browser and SDL, and its answer goes back unchecked; Dpi
    // does the range check.
    if (state.dpiQuery)
        return state.dpiQuery();
#ifdef __EMSCRIPTEN__
    // A CSS pixel is a phone's density-independent pixel, 1/160 inch: the device pixel ratio is the
    // screen's DPI over 160.
    return static_cast<float>(FallbackDpi * Browser::DevicePixelRatio());
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0.0f;
    float diagonal = 0.0f;
    float horizontal = 0.0f;
    // A nonzero return is SDL's failure, passed on as 0 so that Dpi falls back.
    if (SDL_GetDisplayDPI(state.displayIndex, &diagonal, &horizontal, nullptr) != 0)
        return 0.0f;
    // Some displays give no diagonal figure; a diagonal of 0 with a horizontal of 96 gives 96.
    return diagonal > 0.0f ? diagonal : horizontal;
}

void Device::SetDpiQuery(std::function<float()> query)
{
    State().dpiQuery = std::move(query);
    State().dpi.reset();
}

void Device::SetDisplayIndex(int displayIndex)
{
    State().displayIndex = displayIndex;
    // The kept value belongs to the former display, so the next Dpi call must ask again.
    State().dpi.reset();
}

std::string Device::Language()
{
    if (!State().language.empty())
        return State().language;
    std::string found;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null. The loop also stops at the
        // first locale that has a name.
        for (const SDL_Locale* locale = locales; locale->language && found.empty(); ++locale) {
            std::string code = locale->language;
            if (locale->country)
                code += std::string("_") + locale->country;
            found = LanguageName(code);
        }
        // The array is one allocation, so a single SDL_free releases its strings too; code holds
        // its own copy.
        SDL_free(locales);
    }
    return found.empty() ? DefaultLanguage : found;
}

void Device::SetLanguage(std::string language) { State().language = std::move(language); }

std::string Device::LanguageName(std::string_view locale)
{
    // "zh_TW.UTF-8" splits into language "zh" and country "tw"; "sr@latin" has no country, because
    // only '_' or '-' introduces one.
    const std::size_t languageEnd = locale.find_first_of("_-.@");
    const std::string language = Lower(locale.substr(0, languageEnd));
    std::string country;
    if (languageEnd != std::string_view::npos && (locale[languageEnd] == '_' || locale[languageEnd] == '-')) {
        const std::string_view rest = locale.substr(languageEnd + 1);
        country = Lower(rest.substr(0, rest.find_first_of(".@")));
    }
    // Only Chinese depends on the country. A plain "zh", or one with another country, goes on to
    // the table and becomes "Chinese".
    if (language == "zh") {
        if (country == "tw" || country == "hk" || country == "mo" || country == "hant")
            return "ChineseTraditional";
        if (country == "cn" || country == "sg" || country == "hans")
            return "ChineseSimplified";
    }
    for (const auto& [code, name] : LanguageNames)
        if (language == code)
            return name;
    return {};
}

bool Device::IsEditor()
{
    const std::string& variable = State().editorVariable;
    // Only the exact text "1" counts as the editor; an unset variable, "true" or "01" does not.
    const char* editor = variable.empty() ? nullptr : std::getenv(variable.c_str());
    return editor && std::strcmp(editor, "1") == 0;
}

void Device::SetEditorVariable(std::string name) { State().editorVariable = std::move(name); }

// This also clears the logged flag, so the fallback message can appear once more.
void Device::Reset() { State() = DeviceState{}; }
