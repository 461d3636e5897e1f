/*
 * Turns injected pointer and key events into static held states plus one-frame edges. Injections
 * come first, the frame's readers next, and EndFrame last, which clears the edges but leaves held
 * states alone.
 */
#include "engine/input/Input.h"

void Input::InjectPointerDown(glm::vec2 position)
{
    _position = position;
    if (!_held)
        _pressed = true;
    _held = true;
}

void Input::InjectPointerMove(glm::vec2 position) { _position = position; }

void Input::InjectPointerUp(glm::vec2 position)
{
    _position = position;
    if (_held)
        _released = true;
    _held = false;
}

void Input::InjectKey(Key key, bool down)
{
    KeyState& state = _keys[Index(key)];
    // Only a change of state makes an edge, so a repeated down for a held key adds no second
    // press.
    if (down && !state.held)
        state.pressed = true;
    if (!down && state.held)
        state.released = true;
    state.held = down;
}

void Input::EndFrame()
{
    _pressed = false;
    _released = false;
    for (KeyState& state : _keys) {
        state.pressed = false;
        state.released = false;
    }
}

void Input::Reset()
{
    EndFrame();
    _held = false;
    _overUi = false;
    _position = glm::vec2(0.0f);
    for (KeyState& state : _keys)
        state.held = false;
}
