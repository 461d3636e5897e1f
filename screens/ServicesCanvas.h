#pragma once
#include "engine/SceneSingleton.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

// A screen about the platform's game services with a skip button, shown until the player skips it. The
// game flow never opens it; it is ready for a sign-in prompt.
//
// How to wire: `Screen::Create<ServicesCanvas>("ServicesCanvas", ServicesCanvas::SortOrder)`.
class ServicesCanvas : public SceneSingleton<ServicesCanvas> {
public:
    static constexpr int SortOrder = 70;
    static constexpr float FadeDuration = 1.0f;

    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen);

    // Fades in taking presses at once; the skip button answers once it is fully shown.
    WaitHandle Show();
    // The skip button stops answering at once; presses go through once it has faded.
    WaitHandle Hide();
    // Shows it, waits for the skip button, hides it.
    WaitHandle ShowAndWait();

    UiGroup& Group() const { return *_group; }
    Button& SkipButton() const { return *_skipButton; }

private:
    Routine ShowAndWaitRoutine();

    Ref<UiGroup> _group;
    Ref<Button> _skipButton;
};
