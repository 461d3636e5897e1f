#pragma once
#include <array>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "feedback/SoundPlayType.h"
#include "screens/Layout.h"

// The options' four-position sound switch: a slider with one stop per sound mode, an icon over each
// stop (the chosen one lit) and a caption naming the mode. A player's choice raises PlayTypeChanged;
// a mode set from code does not.
class SoundSelector : public Component {
public:
    static constexpr glm::vec4 DefaultSelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 DefaultUnselectedColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The selector's tree: "Slider" (with "HandleArea/Handle"), "Icons" and "Caption".
    static Layout Describe(const std::string& name, glm::vec2 size);

    SoundPlayType GetSoundPlayType() const { return _soundPlayType; }
    void SetSoundPlayType(SoundPlayType soundPlayType);
    void Slider_OnValueChanged(float value);
    Event<SoundPlayType> PlayTypeChanged;

    Slider& GetSlider() const { return *_slider; }
    Image& Icon(SoundPlayType type) const { return *_soundTypes[static_cast<std::size_t>(type)]; }
    const std::string& Caption() const { return _soundText->String(); }

    void Bind();

protected:
    void Start() override;

private:
    std::array<Ref<Image>, 4> _soundTypes;
    Ref<Slider> _slider;
    Ref<Text> _soundText;
    glm::vec4 _selectedColor = DefaultSelectedColor;
    glm::vec4 _unselectedColor = DefaultUnselectedColor;
    SoundPlayType _soundPlayType = SoundPlayType::Music;
    bool _muteEvents = false;
    std::map<SoundPlayType, std::string> _soundPlayTypeDescriptions{
        {SoundPlayType::Music, "music on, sound off"},
        {SoundPlayType::Sound, "music off, sound on"},
        {SoundPlayType::MusicAndSound, "music on, sound on"},
        {SoundPlayType::Mute, "music off, sound off"},
    };
};
