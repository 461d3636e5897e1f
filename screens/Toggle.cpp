/*
 * Builds a switch as a layout node and keeps its knob at the end, and in the colour, that match
 * _state. A tap goes through Button_OnClick to Switch, which flips the state and starts a slide;
 * other changes put the knob in place at once through Place. _isSwitching settles which of the two
 * moves the knob: while it is set, LateUpdate and SetColors leave the knob alone and Switch turns
 * calls away.
 */
#include "screens/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudStyle.h"

namespace UI {

Layout Toggle::Describe(const std::string& name, glm::vec2 size)
{
    // For {220, 110} the knob is 94 across and its area 110 wide, so the ends lie at ±55 and 8
    // units of track stay visible around the knob.
    const float knob = size.y - 16.0f;
    // The knob's parent is inset by half a knob, so ±w/2 puts the knob flush with either end.
    return Layout(name)
        .At({0.5f, 0.5f}, size)
        .Plate(HudStyle::SheetColor, size.y * 0.5f)
        .Button()
        .Add(Layout("KnobArea")
                 .Stretch(size.y * 0.5f, 0.0f, size.y * 0.5f, 0.0f)
                 .Add(Layout("Knob").At({0.5f, 0.5f}, glm::vec2(knob)).Plate(glm::vec4(1.0f), knob * 0.5f).Animated()))
        .With([](GameObject& track) {
            auto& toggle = track.AddComponent<Toggle>();
            GameObject* knob = track.Find("KnobArea/Knob");
            toggle.SetHandle(knob ? knob->GetComponent<Image>() : nullptr);
            const Ref<Toggle> self(toggle);
            if (auto* button = track.GetComponent<::Button>())
                button->OnClick().Add(BindRef(self, &Toggle::Button_OnClick));
        });
}

void Toggle::SetHandle(Image* handle)
{
    _handle = handle;
    Place();
}

void Toggle::SetColors(const glm::vec4& offColor, const glm::vec4& onColor)
{
    _offColor = offColor;
    _onColor = onColor;
    // During a slide the new colours are only stored; the first LateUpdate after it applies them.
    if (!_isSwitching)
        Place();
}

void Toggle::SetState(bool state)
{
    _sequence.Kill();
    // The end of a slide normally clears this flag. A killed slide has to clear it here, or Switch
    // and LateUpdate would stay blocked.
    _isSwitching = false;
    _state = state;
    Place();
}

// Reads _handle without a check: Place and Switch test it before they call.
float Toggle::EndX(bool state) const
{
    const auto& rect = _handle->gameObject().TransformAs<RectTransform>();
    const float width = rect.ParentRect().size.x;
    return state ? width * 0.5f : -width * 0.5f;
}

void Toggle::Place()
{
    Image* handle = _handle.Get();
    if (!handle)
        return;
    auto& rect = handle->gameObject().TransformAs<RectTransform>();
    rect.SetAnchoredPosition({EndX(_state), rect.AnchoredPosition().y});
    handle->SetColor(_state ? _onColor : _offColor);
}

void Toggle::Switch()
{
    Image* handle = _handle.Get();
    if (_isSwitching || !handle)
        return;
    _isSwitching = true;
    // Flipped before the tweens are built, since both take their target from the new state.
    _state = !_state;
    auto& rect = handle->gameObject().TransformAs<RectTransform>();
    const Ref<Toggle> self(*this);
    _sequence = Tweens::Sequence();
    _sequence.Insert(0.0f, Tweens::AnchorPosX(rect, EndX(_state), _duration))
        .Insert(0.0f, Tweens::Color(*handle, _state ? _onColor : _offColor, _duration))
        .OnComplete([self] {
            if (!self)
                return;
            // Cleared before the event, so a listener may call Switch or SetState from inside it.
            self->_isSwitching = false;
            self->Toggled.Invoke(self->_state);
        });
}

void Toggle::LateUpdate()
{
    // A window of another shape changes the track's width: the resting knob keeps to its end.
    if (!_isSwitching)
        Place();
}

}
