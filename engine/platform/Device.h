#pragma once
#include <functional>
#include <string>
#include <string_view>

// Facts about the device and the run: the screen's DPI, the device language and whether this is a
// development build (the editor). Process-wide, readable before any engine exists (the command line
// sets the language first).
class Device {
public:
    static constexpr float FallbackDpi = 160.0f;

    // The screen's DPI from SDL (the window's display), or 160 when the platform reports 0 or fails
    // (Xvfb, offscreen, headless); the fallback is logged once. Read once and kept until Reset.
    static float Dpi();
    // The seam for tests and the window: where the DPI comes from (0 or less: unknown). Clears the kept value.
    static void SetDpiQuery(std::function<float()> query);
    // The window's display, for the SDL query.
    static void SetDisplayIndex(int displayIndex);

    // The device language as an English language name ("English", "Russian", "German", …): the
    // override when set, else the first of SDL's preferred locales that has a name, else "English".
    static std::string Language();
    // `--language NAME`; an empty name goes back to the device's language.
    static void SetLanguage(std::string language);
    // "ru", "ru_RU", "pt-BR", "zh_TW" → the language name; empty when unknown.
    static std::string LanguageName(std::string_view locale);
    static constexpr const char* DefaultLanguage = "English";

    // The editor variable is 1 in the environment.
    static bool IsEditor();
    // The environment variable that marks a run in the editor, as the game names it; none when empty.
    static void SetEditorVariable(std::string name);

    // Forgets the kept DPI, the query, the display, the language override and the editor variable (tests).
    static void Reset();

private:
    static float QueryDpi();
};
