/*
 * Builds and runs a four-stop slider that chooses the sound mode. Describe lays out the tree and
 * Bind wires it up: it finds the parts, sets the slider to the stops 0 to 3 and subscribes to its
 * changes. From then on a change of the slider is what moves the mode, the lit icon and the
 * caption together, whether the player or SetSoundPlayType caused it. The mode's number serves at
 * once as slider value and icon index, so these must stay in the same order.
 */
#include "options/SoundSelector.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "localisation/LocalizationManager.h"
#include "options/HorizontalLayoutGroupFullfill.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;
constexpr glm::vec4 TrackColor{0.78f, 0.82f, 0.92f, 1.0f};
constexpr glm::vec4 HandleColor{0.16f, 0.19f, 0.30f, 1.0f};

// Drops the fraction and then clamps to the four modes, so the result can always be used as an
// icon index: 2.0 gives 2, -1.0 gives 0 and 5.0 gives 3.
SoundPlayType TypeOf(float value)
{
    const int type = static_cast<int>(value);
    return static_cast<SoundPlayType>(type < 0 ? 0 : (type > 3 ? 3 : type));
}
}

Layout SoundSelector::Describe(const std::string& name, glm::vec2 size)
{
    const float stop = size.y * 0.62f;  // the handle's size, and the icons' room at each end
    // Half the handle plus a margin of 8. The handle area and the icon strip are both narrowed by
    // this much at each end, so they cover the same span. For a height of 200, stop is 124 and
    // inset is 70.
    const float inset = stop * 0.5f + 8.0f;
    Layout icons = Layout("Icons")
                       .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                       .Size({-2.0f * inset, stop})
                       .Offset({0.0f, -8.0f});
    // The icons are added in the numeric order of the modes, because Bind takes them by child
    // index and the handlers look them up by mode.
    for (int type = 0; type < 4; ++type)
        icons.Add(
            Layout("Icon" + std::to_string(type)).Size(glm::vec2(stop * 0.72f)).Picture(HudSprites::SoundType(type)));
    return Layout(name)
        .Size(size)
        .Children({
            Layout("Slider")
                .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                .Size({0.0f, stop + 16.0f})
                .Plate(TrackColor, (stop + 16.0f) * 0.5f, true)
                .Add(Layout("HandleArea")
                         .Stretch(inset, 8.0f, inset, 8.0f)
                         .Add(Layout("Handle").Size({stop, 0.0f}).Plate(HandleColor, stop * 0.5f))),
            std::move(icons),
            Layout("Caption")
                .Anchors({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f})
                .Size({0.0f, size.y - stop - 40.0f})
                .Literal("", 44.0f, TextColor, false),
        })
        .With([](GameObject& object) { object.AddComponent<SoundSelector>().Bind(); });
}

void SoundSelector::Bind()
{
    GameObject& object = gameObject();
    GameObject* slider = object.Find("Slider");
    GameObject* handle = object.Find("Slider/HandleArea/Handle");
    GameObject* icons = object.Find("Icons");
    _soundText = object.Find("Caption")->GetComponent<Text>();
    // The icon count must match the array exactly, as the loop below pairs each child with one
    // mode.
    if (!slider || !handle || !icons || icons->ChildCount() != _soundTypes.size() || !_soundText)
        throw std::logic_error("The sound selector lacks one of its parts");
    for (std::size_t i = 0; i < _soundTypes.size(); ++i) {
        _soundTypes[i] = icons->Child(i).GetComponent<Image>();
        _soundTypes[i]->SetColor(_unselectedColor);
    }
    icons->AddComponent<HorizontalLayoutGroupFullfill>();
    _slider = slider->AddComponent<Slider>();
    _slider->SetHandleRect(&handle->TransformAs<RectTransform>());
    _slider->SetWholeNumbers(true);
    _slider->SetMinValue(0.0f);
    _slider->SetMaxValue(3.0f);
    // The starting value is set without notifying, and the handler is attached only at the end of
    // Bind, so building the selector does not raise PlayTypeChanged.
    _slider->SetValueWithoutNotify(static_cast<float>(_soundPlayType));
    _soundTypes[static_cast<std::size_t>(_soundPlayType)]->SetColor(_selectedColor);
    // Until Start runs, the caption comes from the built-in English descriptions.
    _soundText->SetText(_soundPlayTypeDescriptions[_soundPlayType]);
    const Ref<SoundSelector> self(*this);
    _slider->OnValueChanged().Add(BindRef(self, &SoundSelector::Slider_OnValueChanged));
}

void SoundSelector::Start()
{
    // Takes the mode from the slider's current stop, then swaps the descriptions for localised
    // ones and rewrites the caption, which still shows the built-in text.
    _soundPlayType = TypeOf(_slider->Value());
    const LocalizationManager& texts = LocalizationManager::Instance();
    // In each text key the first word after "sounds" stands for the music and the second for the
    // sound effects, so "sounds on off" belongs to Music.
    _soundPlayTypeDescriptions = {
        {SoundPlayType::Music, texts.GetText("sounds on off")},
        {SoundPlayType::Sound, texts.GetText("sounds off on")},
        {SoundPlayType::MusicAndSound, texts.GetText("sounds on on")},
        {SoundPlayType::Mute, texts.GetText("sounds off off")},
    };
    _soundText->SetText(_soundPlayTypeDescriptions[_soundPlayType]);
}

void SoundSelector::Slider_OnValueChanged(float value)
{
    // The old icon has to be dimmed before the mode is overwritten, since the mode is the only
    // record of which icon is lit.
    _soundTypes[static_cast<std::size_t>(_soundPlayType)]->SetColor(_unselectedColor);
    _soundPlayType = TypeOf(value);
    _soundTypes[static_cast<std::size_t>(_soundPlayType)]->SetColor(_selectedColor);
    _soundText->SetText(_soundPlayTypeDescriptions[_soundPlayType]);
    if (!_muteEvents)
        PlayTypeChanged.Invoke(_soundPlayType);
}

void SoundSelector::SetSoundPlayType(SoundPlayType soundPlayType)
{
    if (soundPlayType == _soundPlayType)
        return;
    // The change goes through the slider so that Slider_OnValueChanged updates the mode, icon and
    // caption as for a player's move; the flag holds back only the outgoing event. This depends on
    // the slider notifying within SetValue, before the flag is cleared.
    _muteEvents = true;
    _slider->SetValue(static_cast<float>(soundPlayType));
    _muteEvents = false;
}
