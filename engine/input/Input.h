#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

// The primary pointer (the first touch, or the left mouse button) and the keyboard, as one frame sees
// them. Positions are screen pixels, x to the right and y upward, origin at the bottom left.
// The window feeds it platform events; headless runs and tests inject the same calls.
class Input {
public:
    // Previous and Next turn pages (Page Up and Page Down, a gamepad's shoulder buttons).
    enum class Key : std::uint8_t { Up, Down, Left, Right, W, A, S, D, Space, Escape, P, Enter, Previous, Next, Count };

    // The pointer is down this frame (pressed now or still held).
    static bool PointerHeld() { return _held; }
    // Went down / up since the previous frame.
    static bool PointerPressed() { return _pressed; }
    static bool PointerReleased() { return _released; }
    static glm::vec2 PointerPosition() { return _position; }

    static bool KeyHeld(Key key) { return _keys[Index(key)].held; }
    static bool AnyKeyHeld()
    {
        for (const KeyState& key : _keys)
            if (key.held)
                return true;
        return false;
    }
    static bool KeyPressed(Key key) { return _keys[Index(key)].pressed; }
    static bool KeyReleased(Key key) { return _keys[Index(key)].released; }

    // Injection, used by the window's event pump and by tests. Events injected between two frames are
    // seen by the next frame; the pressed/released edges last until that frame ends.
    static void InjectPointerDown(glm::vec2 position);
    static void InjectPointerMove(glm::vec2 position);
    static void InjectPointerUp(glm::vec2 position);
    static void InjectKey(Key key, bool down);
    // Clears this frame's edges; the engine calls it at the end of every frame.
    static void EndFrame();
    static void Reset();

    // Set by the UI when the current press started on a UI element: the board must not see it.
    static bool PointerOverUi() { return _overUi; }
    static void SetPointerOverUi(bool over) { _overUi = over; }

private:
    struct KeyState {
        bool held;
        bool pressed;
        bool released;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    static inline bool _held = false;
    static inline bool _pressed = false;
    static inline bool _released = false;
    static inline bool _overUi = false;
    static inline glm::vec2 _position{0.0f};
    static inline std::array<KeyState, static_cast<std::size_t>(Key::Count)> _keys{};
};
