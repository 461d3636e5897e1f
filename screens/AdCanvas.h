#pragma once
#include "engine/SceneSingleton.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

// A yes/no screen offering an advertisement. The game flow never opens it (the second chance is offered
// by the HUD's own dialog); it is ready for offers of its own.
//
// How to wire: `Screen::Create<AdCanvas>("AdCanvas", AdCanvas::SortOrder)`.
class AdCanvas : public SceneSingleton<AdCanvas> {
public:
    enum class Result { No = 0, Yes = 1 };
    static constexpr int SortOrder = 60;
    static constexpr float FadeDuration = 0.4f;

    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen);

    // Fades in; takes presses once shown. The handle is also kept in LastInstruction.
    WaitHandle Show();
    // Lets go of presses at once and fades out. The handle is also kept in LastInstruction.
    WaitHandle Hide();
    // Ends in the frame after a button has been chosen.
    WaitHandle WaitForSelecting();
    void YesButton_Click();
    void NoButton_Click();

    Result LastSelectedResult() const { return _lastSelectedResult; }
    const WaitHandle& LastInstruction() const { return _lastInstruction; }
    UiGroup& Group() const { return *_group; }

private:
    Routine WaitForSelectingRoutine();
    void Select(Result result);

    Ref<UiGroup> _group;
    Result _lastSelectedResult = Result::No;
    bool _selected = false;
    WaitHandle _lastInstruction;
};
