#pragma once
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "game/SceneSingleton.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"

// The menu the game waits in: a title and the start button. It fades away while a game runs and
// comes back when the board has been cleared.
class StartMenu : public SceneSingleton<StartMenu> {
public:
    WaitHandle PrepareToPlay();
    WaitHandle PrepareToMenu();
    bool Shown() const { return _shown; }

    // Scene settings.
    void SetGroup(UiGroup* group) { _group = group; }
    void SetStartButton(Button* button);
    Button* StartButton() const { return _startButton.Get(); }
    void SetDuration(float duration) { _duration = duration; }

private:
    Routine FadeRoutine(float to);
    void StartButton_OnClick();

    Ref<UiGroup> _group;
    Ref<Button> _startButton;
    WaitHandle _fade;
    float _duration = 0.3f;
    bool _shown = true;
};
