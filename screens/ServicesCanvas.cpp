/*
 * Lays out a dimmed sheet with a card and a skip button, and runs it as one wait: fade in, wait
 * for the press, fade out. The sheet blocks presses through both fades, while the button answers
 * only between them. The back key presses the same button, so it follows the same rule.
 */
#include "screens/ServicesCanvas.h"

#include <memory>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;
}

Layout ServicesCanvas::Describe(const Screen::Frame& frame)
{
    const float width = std::min(frame.size.x - 2.0f * Margin, 960.0f);
    return Layout("Services")
        .Stretch()
        .Group(0.0f, false)
        .Children({
            Layout("Dim").Stretch().Plate(DimColor, 0.0f, true),
            Layout("Card")
                .At({0.5f, 0.5f}, {width, 720.0f})
                .Plate(CardColor, 64.0f)
                .Children({
                    Layout("Title")
                        .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                        .Size({-100.0f, 360.0f})
                        .Offset({0.0f, -70.0f})
                        .Text("services title", 64.0f, TextColor)
                        .Wrapped(),
                    Layout("ServicesSkipButton")
                        .Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f})
                        .Size({620.0f, 160.0f})
                        .Offset({0.0f, 80.0f})
                        .Plate(BackButtonColor, 80.0f)
                        .Button()
                        .Add(Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text("services skip", 66.0f, TextColor)),
                }),
        });
}

void ServicesCanvas::Wire(Screen& screen)
{
    _group = screen.Part<UiGroup>("");
    _skipButton = screen.Part<Button>("Card/ServicesSkipButton");
    _skipButton->SetInteractable(false);
    screen.SetOpaque();
    screen.SetBackButton([this]() -> Button* { return _skipButton.Get(); });
}

WaitHandle ServicesCanvas::Show()
{
    // Blocking starts before the fade so no press reaches what lies below; the still disabled skip
    // button also makes the back key do nothing until the fade ends.
    _group->SetBlocksRaycasts(true);
    const Ref<Button> skip(_skipButton);
    return Tweens::Fade(*_group, 1.0f, FadeDuration).From(0.0f).OnComplete([skip] {
        if (skip)
            skip->SetInteractable(true);
    });
}

WaitHandle ServicesCanvas::Hide()
{
    // Disabled first, so a second press during the fade is not taken as another skip.
    _skipButton->SetInteractable(false);
    const Ref<UiGroup> group(_group);
    return Tweens::Fade(*_group, 0.0f, FadeDuration).From(1.0f).OnComplete([group] {
        if (group)
            group->SetBlocksRaycasts(false);
    });
}

WaitHandle ServicesCanvas::ShowAndWait() { return StartRoutine(ShowAndWaitRoutine()); }

Routine ServicesCanvas::ShowAndWaitRoutine()
{
    // The flag is shared with the listener, so it stays valid if this routine ends early while the
    // listener remains on the button.
    auto pressed = std::make_shared<bool>(false);
    Button& skip = *_skipButton;
    const auto listener = skip.OnClick().Add([pressed] { *pressed = true; });
    const WaitHandle shown = Show();
    co_await shown;
    // A click that came before this line is not lost: the flag is already set and the wait ends.
    co_await Wait::Until([pressed] { return *pressed; });
    // Only this wait's own listener goes: the screen's other wiring of the button stays.
    if (Button* still = _skipButton.Get())
        still->OnClick().Remove(listener);
    const WaitHandle hidden = Hide();
    co_await hidden;
}
