/*
 * Fades the hint bubble in and out, switching the closing button's state at the ends of the fades,
 * while a flag set by Hide tells a waiting routine that the bubble was closed.
 */
#include "screens/Description.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

void Description::SetParts(UiGroup* group, Image* image, Text* descriptionText, Button* descriptionBlockButton)
{
    _group = group;
    _image = image;
    _descriptionText = descriptionText;
    _descriptionBlockButton = descriptionBlockButton;
}

void Description::Show(const UiSprite& sprite, const std::string& text)
{
    Button& button = *_descriptionBlockButton;
    button.gameObject().SetActive(true);
    _image->SetSprite(sprite);
    _descriptionText->SetText(text);
    const Ref<Button> closing(button);
    // Two fades must not drive the same group at once.
    Tweens::Kill(*_group);
    Tweens::Fade(*_group, 1.0f, FadeDuration).From(0.0f).OnComplete([closing] {
        if (closing)
            closing->SetInteractable(true);
    });
}

void Description::Hide()
{
    Button& button = *_descriptionBlockButton;
    button.SetInteractable(false);
    // Set as the fade starts, so a waiter goes on without waiting for it to end.
    _hided = true;
    const Ref<Button> closing(button);
    Tweens::Kill(*_group);
    Tweens::Fade(*_group, 0.0f, FadeDuration).From(1.0f).OnComplete([closing] {
        if (closing)
            closing->gameObject().SetActive(false);
    });
}

WaitHandle Description::WaitForHiding() { return StartRoutine(WaitForHidingRoutine()); }

Routine Description::WaitForHidingRoutine()
{
    co_await Wait::Until([this] { return _hided; });
    // Cleared here, so the next wait needs another Hide.
    _hided = false;
}
