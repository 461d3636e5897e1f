#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

class Screen;

// Walks the buttons of the topmost screen with the arrow keys (and a gamepad's d-pad and stick, which
// arrive as them) and rings the one in focus; Space (a gamepad's A) presses it through its click, as
// the back key presses a back button. Only buttons a finger could press now count, and those a
// scroll list would bring into view: focused, they are scrolled in. A press of the pointer puts the
// ring away until the next arrow. A screen that does not want walking (the HUD during
// play, where the arrows are swipes) gets no ring.
class FocusRing : public Component {
public:
    static constexpr float Thickness = 8.0f;  // canvas units
    static constexpr float Margin = 10.0f;
    static constexpr glm::vec4 Color{1.0f, 0.85f, 0.25f, 1.0f};

    Button* Focused() const { return _ringShown ? _focused.Get() : nullptr; }

    // The buttons of the topmost screen with any a finger could press now, or none when that screen
    // does not want walking.
    static std::vector<Button*> Candidates();
    // The candidate reached from `from` along `direction` (screen pixels, y up), or null when none lies
    // that way; from none, the one nearest the middle of the screen.
    static Button* Next(const std::vector<Button*>& candidates, const Button* from, glm::vec2 direction);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void FocusOn(Button* button);
    void PutAway();

    Ref<Button> _focused;
    Ref<GameObject> _ring;
    glm::vec2 _lastCentre{-1.0f};
    bool _inUse = false;  // the player walks with keys; a pointer press ends it
    bool _ringShown = false;
};
