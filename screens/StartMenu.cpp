#include "screens/StartMenu.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "game/GameController.h"

WaitHandle StartMenu::PrepareToPlay()
{
    _shown = false;
    _fade.Stop();
    _fade = StartRoutine(FadeRoutine(0.0f));
    return _fade;
}

WaitHandle StartMenu::PrepareToMenu()
{
    _shown = true;
    _fade.Stop();
    _fade = StartRoutine(FadeRoutine(1.0f));
    return _fade;
}

void StartMenu::SetStartButton(Button* button)
{
    _startButton = button;
    if (button)
        button->OnClick().Add([this] { StartButton_OnClick(); });
}

void StartMenu::StartButton_OnClick() { GameController::Instance().GameCanvas_StartClicked(); }

Routine StartMenu::FadeRoutine(float to)
{
    UiGroup* group = _group.Get();
    if (!group)
        co_return;
    // The menu takes no presses while it fades or is gone; it takes them again once fully back.
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    group->gameObject().SetActive(true);
    const float from = group->Alpha();
    const double start = Time::TimeAsDouble();
    for (;;) {
        const float t = _duration <= 0.0f ? 1.0f : static_cast<float>((Time::TimeAsDouble() - start) / _duration);
        if (t >= 1.0f)
            break;
        group->SetAlpha(from + (to - from) * t);
        co_await Wait::NextFrame();
    }
    group->SetAlpha(to);
    const bool shown = to > 0.0f;
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
    // A menu faded out costs the UI nothing while the game runs.
    group->gameObject().SetActive(shown);
}
