/*
 * Builds a modal yes/no card and turns a press into a stored result. Show clears the previous
 * choice and fades the card in; a button then goes through Select, which records the result,
 * starts the fade-out and raises the flag that WaitForSelecting polls. Call Show before each wait,
 * since only Show lowers that flag.
 */
#include "screens/AdCanvas.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;

Layout Choice(const char* name, const glm::vec4& color, const char* code, const glm::vec4& textColor, float y)
{
    return Layout(name)
        .Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f})
        .Size({700.0f, 160.0f})
        .Offset({0.0f, y})
        .Plate(color, 80.0f)
        .Button()
        .Add(Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text(code, 66.0f, textColor));
}
}

Layout AdCanvas::Describe(const Screen::Frame& frame)
{
    // The card keeps a margin on each side of a narrow screen and stops growing at 960.
    const float width = std::min(frame.size.x - 2.0f * Margin, 960.0f);
    return Layout("Ad")
        .Stretch()
        .Group(0.0f, false)
        .Children({
            Layout("Dim").Stretch().Plate(DimColor, 0.0f, true),
            Layout("Card")
                .At({0.5f, 0.5f}, {width, 860.0f})
                .Plate(CardColor, 64.0f)
                .Children({
                    Layout("Title")
                        .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                        .Size({-100.0f, 300.0f})
                        .Offset({0.0f, -60.0f})
                        .Text("ad offer", 64.0f, TextColor)
                        .Wrapped(),
                    Choice("AdYesButton", GreenColor, "ad watch", DarkTextColor, 250.0f),
                    Choice("AdNoButton", BackButtonColor, "ad no", TextColor, 60.0f),
                }),
        });
}

// The paths here must match the names given in Describe. The back button stands for the No button,
// so backing out gives Result::No.
void AdCanvas::Wire(Screen& screen)
{
    _group = screen.Part<UiGroup>("");
    screen.SetOpaque();
    screen.OnClick("Card/AdYesButton", [this] { YesButton_Click(); });
    screen.OnClick("Card/AdNoButton", [this] { NoButton_Click(); });
    screen.SetBackButton([&screen]() -> Button* { return &screen.Part<Button>("Card/AdNoButton"); });
}

WaitHandle AdCanvas::Show()
{
    // Without this reset, a second offer's wait would end on the first offer's choice.
    _selected = false;
    const Ref<UiGroup> group(_group);
    _lastInstruction = Tweens::Fade(*_group, 1.0f, FadeDuration).From(0.0f).OnComplete([group] {
        if (group)
            group->SetBlocksRaycasts(true);
    });
    return _lastInstruction;
}

WaitHandle AdCanvas::Hide()
{
    _group->SetBlocksRaycasts(false);
    _lastInstruction = Tweens::Fade(*_group, 0.0f, FadeDuration).From(1.0f);
    return _lastInstruction;
}

// Does not wait for the fade: a waiter resumes while the card is still fading, and can wait on
// LastInstruction for its end.
void AdCanvas::Select(Result result)
{
    _lastSelectedResult = result;
    Hide();
    _selected = true;
}

void AdCanvas::YesButton_Click() { Select(Result::Yes); }

void AdCanvas::NoButton_Click() { Select(Result::No); }

WaitHandle AdCanvas::WaitForSelecting() { return StartRoutine(WaitForSelectingRoutine()); }

// If a choice was already made, the loop is skipped and just the single frame below remains.
Routine AdCanvas::WaitForSelectingRoutine()
{
    while (!_selected)
        co_await Wait::NextFrame();
    co_await Wait::NextFrame();
}
