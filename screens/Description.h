#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSprite.h"

// A hint bubble with an icon and a text. A full-screen button behind it takes the tap that closes it,
// and only while the bubble is shown.
//
// How to wire: give it the bubble's group, image and text and the closing button; add Hide to the
// button's click.
class Description : public Component {
public:
    static constexpr float FadeDuration = 0.5f;

    void Show(const UiSprite& sprite, const std::string& text);
    void Hide();
    // Completes once the bubble has been hidden (the tutorial waits for the player to close it).
    WaitHandle WaitForHiding();

    // Scene settings.
    void SetParts(UiGroup* group, Image* image, Text* descriptionText, Button* descriptionBlockButton);

private:
    Routine WaitForHidingRoutine();

    Ref<UiGroup> _group;
    Ref<Image> _image;
    Ref<Text> _descriptionText;
    Ref<Button> _descriptionBlockButton;
    bool _hided = false;
};
