#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "screens/Layout.h"

namespace UI {

// An on/off switch with a sliding knob (the vibration setting). A tap flips the state at once, slides
// the knob to the right (on) or left (off) end of its track and recolours it; the new state is
// announced when the slide ends. Taps during the slide are ignored.
//
// How to place one: `UI::Toggle::Describe("VibrationToggle", {220, 110})` is a layout node (a button
// track with a "KnobArea/Knob" inside) that adds the component and wires its own tap; find it with
// `screen.Part<UI::Toggle>("…/VibrationToggle")` and listen to Toggled.
class Toggle : public Component {
public:
    static constexpr float DefaultDuration = 0.25f;

    static Layout Describe(const std::string& name, glm::vec2 size);

    // Raised at the end of every accepted switch, with the new state.
    Event<bool> Toggled;

    bool State() const { return _state; }
    bool IsSwitching() const { return _isSwitching; }
    void Switch();
    void Button_OnClick() { Switch(); }
    // Shows a state at once, with no slide and no event: a setting read back from the record.
    void SetState(bool state);

    // Scene settings.
    void SetHandle(Image* handle);
    void SetColors(const glm::vec4& offColor, const glm::vec4& onColor);
    void SetDuration(float duration) { _duration = duration; }

protected:
    void LateUpdate() override;

private:
    // The knob's anchored x at each end: half the width of its parent rectangle.
    float EndX(bool state) const;
    void Place();

    bool _state = true;
    Ref<Image> _handle;
    glm::vec4 _offColor{0.45f, 0.48f, 0.58f, 1.0f};
    glm::vec4 _onColor{0.30f, 0.78f, 0.48f, 1.0f};
    bool _isSwitching = false;
    float _duration = DefaultDuration;
    Sequence _sequence;
};

}
