#pragma once
#include <glm/glm.hpp>

struct SDL_Window;

// Shows a part of the back buffer instead of swapping the whole of it. A software rasteriser on X11
// shows a frame by copying every pixel of the window to the X server, a cost that grows with the
// window, not with what changed; Mesa's GLX_MESA_copy_sub_buffer copies only a box. Elsewhere (no X11,
// no such extension) it is unavailable and the window swaps as usual. The back buffer is left as it
// is, which is what a partial redraw builds on.
class SubBufferCopy {
public:
    // Looks the extension up for this window; its GL context must be current.
    explicit SubBufferCopy(SDL_Window* window);

    bool Available() const { return _copy != nullptr; }
    // Shows the box (x, y, width, height in drawable pixels from the bottom left) of a frame drawn at
    // `drawnSize`. The window's size is asked of the X server first: the box is cut to it, and when the
    // window is no longer the size the frame was drawn at (a resize the game has not heard of yet, after
    // which the back buffer may be smaller than the box) nothing is copied and false is returned, so the
    // caller swaps the whole frame instead.
    bool Copy(glm::ivec4 box, glm::ivec2 drawnSize) const;
    // The box cut to a window of that size; empty (zero width or height) when nothing of it is inside.
    static glm::ivec4 Clamp(glm::ivec4 box, glm::ivec2 size);

private:
    void (*_copy)() = nullptr;      // glXCopySubBufferMESA, called with its own type
    void (*_geometry)() = nullptr;  // XGetGeometry, from the Xlib SDL loaded
    void* _display = nullptr;
    unsigned long _drawable = 0;
};
