#pragma once
#include <string>

// The browser's side of the platform, for the page build only: the page's script (web/page.js) keeps
// the player's folder in IndexedDB, counts the browser's back gestures and reaches the Vibration API.
class Browser {
public:
    // Where the page mounts the player's folder; its files were read from IndexedDB before main ran.
    static constexpr const char* PlayerFolder = "/player";

    // Copies the player's folder to IndexedDB. Called after every write that must survive the tab
    // being closed; copies asked for while one runs are folded into one more after it.
    static void PersistPlayerFolder();
    // Back gestures (the browser's back button or swipe) since the last call.
    static int TakeBackPresses();
    static bool BackPressesWaiting();
    // Vibrates where the browser has the Vibration API; nothing elsewhere.
    static void Vibrate(int milliseconds);
    // Device pixels per CSS pixel.
    static double DevicePixelRatio();
    // The page address's query, without its "?".
    static std::string Query();
};
