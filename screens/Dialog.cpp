/*
 * Lays out and moves the dialogs' shared parts: header, footer and back button. Open and Close
 * each start one sequence through BeginSlide, which ends the slide before it and hands out a new
 * handle. That handle also identifies the slide, so an end callback acts only if its own handle is
 * still the current one. WireDialog must run before any of the moving methods, as they use the
 * parts without a check.
 */
#include "screens/Dialog.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;

void SetAnchoredY(GameObject& object, float y)
{
    auto& rect = object.TransformAs<RectTransform>();
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
}

// The corner radius is half the height, so the ends are half circles: 90 for the 180 high yes
// button.
Layout Pill(const char* name, const glm::vec4& color, const char* code, const glm::vec4& textColor, float fontSize,
            glm::vec2 size)
{
    return Layout(name)
        .Size(size)
        .Plate(color, size.y * 0.5f)
        .Button()
        .Add(Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text(code, fontSize, textColor));
}
}

Layout Dialog::Describe(const char* name, const char* yesCode, const glm::vec4& yesColor, const char* noCode,
                        std::vector<Layout> card, const Screen::Frame&)
{
    // The tree starts at the default hide positions; SetSlides on a dialog affects only its later
    // slides, not this layout.
    const Slides slides;
    return Layout(name).Stretch().Inactive().Add(
        Layout("Area")
            .Stretch()
            .Group(0.0f, false)
            .Children({
                Layout("Dim").Stretch().Plate(DimColor, 0.0f, true),
                Layout("Header")
                    .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
                    .Size({920.0f, 640.0f})
                    .Offset({0.0f, slides.headerHidePosition})
                    .Animated()
                    .Plate(CardColor, 64.0f)
                    .Children(std::move(card)),
                Layout("Footer")
                    .Anchors({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f})
                    .Size({0.0f, 400.0f})
                    .Offset({0.0f, slides.footerHidePosition})
                    .Animated()
                    .Children({
                        // The sheet reaches below the screen's edge, so only its top corners are round.
                        Layout("Sheet").Stretch(0.0f, -120.0f, 0.0f, 0.0f).Plate(SheetColor, 70.0f),
                        Pill("YesButton", yesColor, yesCode, DarkTextColor, 76.0f, {760.0f, 180.0f})
                            .Anchors({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f})
                            .Offset({0.0f, 10.0f}),
                    }),
                Pill("BackButton", BackButtonColor, noCode, TextColor, 62.0f, {620.0f, 150.0f})
                    .Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f})
                    .Offset({0.0f, slides.backHidePosition})
                    .Animated(),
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

// A waiter can not tell from a completed handle that the dialog reached the state it asked for,
// since a slide that gave way completes its handle too; CurrentState tells.
WaitHandle Dialog::BeginSlide(State state)
{
    // The slide under way gives way: its end (and a close's action) never comes, and whatever waited
    // for it goes on.
    if (_slide)
        _slide.Kill();
    if (_slideDone.IsRunning())
        _slideDone.Complete();
    _slideDone = WaitHandle::Pending();
    _state = state;
    return _slideDone;
}

WaitHandle Dialog::Open()
{
    // A repeated call shares the running slide's handle, so all its callers go on together.
    if (_state == State::Opening)
        return _slideDone;
    if (_state == State::Open)
        return WaitHandle::Completed();
    // Kept apart from the member, which the next slide replaces; the callback compares the two.
    const WaitHandle done = BeginSlide(State::Opening);
    gameObject().SetActive(true);
    const Ref<Dialog> self(*this);
    _slide = Tweens::Sequence();
    // Everything is inserted at 0, so the parts move together and the longer of the two durations
    // sets when the slide ends.
    _slide
        .Insert(0.0f, Tweens::AnchorPosY(_header->TransformAs<RectTransform>(), _slides.headerShowPosition,
                                         _animationDuration)
                          .SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_area, 1.0f, _stopDialogFadeDurartion).SetEase(Ease::OutExpo))
        .Insert(
            0.0f,
            Tweens::AnchorPosY(_footer->TransformAs<RectTransform>(), 0.0f, _animationDuration).SetEase(Ease::OutExpo))
        .Insert(0.0f,
                Tweens::AnchorPosY(_back->TransformAs<RectTransform>(), _slides.backShowPosition, _animationDuration)
                    .SetEase(Ease::OutExpo))
        .OnComplete([self, done] {
            if (!self || !(self->_slideDone == done))
                return;
            // Taps are let in only here, after the state is Open.
            self->_state = State::Open;
            self->_area->SetBlocksRaycasts(true);
            done.Complete();
        });
    return done;
}

WaitHandle Dialog::Close(std::function<void()> closed)
{
    // In both early returns the `closed` passed in is dropped and will not run. A dialog still
    // opening goes on below and turns back.
    if (_state == State::Closing)
        return _slideDone;
    if (_state == State::Closed)
        return WaitHandle::Completed();
    const WaitHandle done = BeginSlide(State::Closing);
    // Taps stop at once, so a second tap on yes or no can not close the dialog twice.
    _area->SetBlocksRaycasts(false);
    const Ref<Dialog> self(*this);
    _slide = Tweens::Sequence();
    _slide
        .Insert(0.0f, Tweens::AnchorPosY(_header->TransformAs<RectTransform>(), _slides.headerHidePosition,
                                         _animationDuration))
        .Insert(0.0f, Tweens::Fade(*_area, 0.0f, _stopDialogFadeDurartion))
        .Insert(0.0f, Tweens::AnchorPosY(_footer->TransformAs<RectTransform>(), _slides.footerHidePosition,
                                         _animationDuration))
        .Insert(0.0f,
                Tweens::AnchorPosY(_back->TransformAs<RectTransform>(), _slides.backHidePosition, _animationDuration))
        .OnComplete([self, done, closed = std::move(closed)] {
            if (!self || !(self->_slideDone == done))
                return;
            // The object stays active until now, or the slide could not be seen; when `closed`
            // runs, the state is already Closed.
            self->_state = State::Closed;
            self->gameObject().SetActive(false);
            done.Complete();
            if (closed)
                closed();
        });
    return done;
}

void Dialog::CloseAtOnce()
{
    // Stops any slide, so a waiting `closed` is dropped with it. BeginSlide leaves a new pending
    // handle, completed at once because no slide will do it. The lines after it set what a closing
    // slide would have ended on, so the next Open starts from the same place.
    BeginSlide(State::Closed);
    _slideDone.Complete();
    _area->SetBlocksRaycasts(false);
    _area->SetAlpha(0.0f);
    SetAnchoredY(*_header, _slides.headerHidePosition);
    SetAnchoredY(*_footer, _slides.footerHidePosition);
    SetAnchoredY(*_back, _slides.backHidePosition);
    gameObject().SetActive(false);
}
