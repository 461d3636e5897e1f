/*
 * Builds a modal card dialog in its closed state and slides it in and out. Describe lays out the
 * parts beyond the window's edges, WireDialog finds them again by the same names, and Open and
 * Close then move them with parallel tweens. WireDialog has to run before either of them. The area
 * group decides whether taps get through: Open lets them in at its end, Close shuts them out at
 * its start.
 */
#include "screens/Dialog.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;

Layout Pill(const char* name, const glm::vec4& color, const char* code, const glm::vec4& textColor, float fontSize,
            glm::vec2 size)
{
    // Half the height as corner radius gives round ends: 90 for the 180 high yes button.
    return Layout(name).Size(size).Plate(color, size.y * 0.5f).Button().Add(
        Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text(code, fontSize, textColor));
}
}

Layout Dialog::Describe(const char* name, const char* yesCode, const glm::vec4& yesColor, const char* noCode,
                        std::vector<Layout> card, const Screen::Frame&)
{
    // Describe is static and sees the default positions; those given to SetSlides reach the tweens
    // of Open and Close.
    const Slides slides;
    return Layout(name).Stretch().Inactive().Add(
        Layout("Area").Stretch().Group(0.0f, false).Children({
            Layout("Dim").Stretch().Plate(DimColor, 0.0f, true),
            Layout("Header").Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}).Size({920.0f, 640.0f})
                .Offset({0.0f, slides.headerHidePosition}).Animated().Plate(CardColor, 64.0f).Children(std::move(card)),
            Layout("Footer").Anchors({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}).Size({0.0f, 400.0f})
                .Offset({0.0f, slides.footerHidePosition}).Animated().Children({
                    // The sheet reaches below the screen's edge, so only its top corners are round.
                    Layout("Sheet").Stretch(0.0f, -120.0f, 0.0f, 0.0f).Plate(SheetColor, 70.0f),
                    Pill("YesButton", yesColor, yesCode, DarkTextColor, 76.0f, {760.0f, 180.0f}).Anchors({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}).Offset({0.0f, 10.0f}),
                }),
            Pill("BackButton", BackButtonColor, noCode, TextColor, 62.0f, {620.0f, 150.0f})
                .Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}).Offset({0.0f, slides.backHidePosition}).Animated(),
        }));
}

void Dialog::WireDialog(Screen& screen, const std::string& name)
{
    _area = screen.Part<UiGroup>(name + "/Area");
    _header = screen.Part(name + "/Area/Header");
    _footer = screen.Part(name + "/Area/Footer");
    _back = screen.Part(name + "/Area/BackButton");
    _yes = screen.Part<Button>(name + "/Area/Footer/YesButton");
    _no = screen.Part<Button>(name + "/Area/BackButton");
}

WaitHandle Dialog::Open()
{
    gameObject().SetActive(true);
    const Ref<UiGroup> opened(_area);
    Sequence sequence = Tweens::Sequence();
    // Inserted at 0.0, the four tweens run side by side and the sequence lasts as long as the
    // longer duration. The footer ends at 0, flush with the lower edge.
    sequence.Insert(0.0f, Tweens::AnchorPosY(_header->TransformAs<RectTransform>(), _slides.headerShowPosition, _animationDuration).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_area, 1.0f, _stopDialogFadeDurartion).From(0.0f).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::AnchorPosY(_footer->TransformAs<RectTransform>(), 0.0f, _animationDuration).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::AnchorPosY(_back->TransformAs<RectTransform>(), _slides.backShowPosition, _animationDuration).SetEase(Ease::OutExpo))
        .OnComplete([opened] {
            if (opened)
                opened->SetBlocksRaycasts(true);
        });
    return sequence;
}

WaitHandle Dialog::Close(std::function<void()> closed)
{
    // Taps stop at once, so a second tap on yes or no can not close the dialog twice.
    _area->SetBlocksRaycasts(false);
    // The tween may outlive the dialog, so the callback holds a Ref to test instead of this.
    const Ref<GameObject> closedRoot(gameObject());
    Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::AnchorPosY(_header->TransformAs<RectTransform>(), _slides.headerHidePosition, _animationDuration))
        .Insert(0.0f, Tweens::Fade(*_area, 0.0f, _stopDialogFadeDurartion).From(1.0f))
        .Insert(0.0f, Tweens::AnchorPosY(_footer->TransformAs<RectTransform>(), _slides.footerHidePosition, _animationDuration))
        .Insert(0.0f, Tweens::AnchorPosY(_back->TransformAs<RectTransform>(), _slides.backHidePosition, _animationDuration))
        .OnComplete([closedRoot, closed = std::move(closed)] {
            if (closedRoot)
                closedRoot->SetActive(false);
            // Runs even when the root is gone, and after it is switched off, so IsOpen is already
            // false here. An empty function would throw std::bad_function_call.
            closed();
        });
    return sequence;
}
