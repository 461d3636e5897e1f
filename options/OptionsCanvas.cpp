/*
 * Builds the options screen as a layout tree, binds its parts by path, and moves between closed,
 * settings and ratings with tween sequences. Wire must run first, since the other methods use the
 * parts it finds. Each transition depends on the raycast blocker: it is up while things move and
 * is lowered when an opening or a switch of views completes. The ratings come through two chained
 * service requests, for scores and then for profiles, whose answers are joined into _rows. The
 * recycled list draws those rows through BindRow, and they are bound again as the column widths
 * become known.
 */
#include "options/OptionsCanvas.h"


#include <algorithm>
#include <map>

#include "data/DataManager.h"
#include "engine/DeferredRunner.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/WebBrowser.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecycledRows.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Utf8.h"
#include "localisation/LocalizationManager.h"
#include "options/PlayerSettings.h"
#include "options/Record.h"
#include "options/SoundSelector.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"
#include "screens/Toggle.h"

namespace {
using namespace HudStyle;

constexpr glm::vec4 BackgroundColor{0.07f, 0.08f, 0.12f, 1.0f};
constexpr float FooterHeight = 240.0f;
// Minus 280: the footer is 240 high and anchored at the bottom, so its top edge rests 40 below the
// screen.
constexpr float FooterHidePosition = -FooterHeight - 40.0f;
// Minus 200: in the ratings view the footer sinks until only its top 40 units still show.
constexpr float FooterRatingsPosition = -FooterHeight + 40.0f;
constexpr glm::vec2 BackSize{620.0f, 150.0f};
// The back button hangs from its top edge, so its own height is part of the sum: 240 + 30 + 150 =
// 420 puts its top at 420 and its bottom at 270, which is 30 above the raised footer.
constexpr float BackShowPosition = FooterHeight + 30.0f + BackSize.y;
// 440, the bottom inset of both views, which keeps their content 20 above the raised back button.
constexpr float BottomRoom = BackShowPosition + 20.0f;
constexpr float HeaderHeight = 260.0f;
// Upward is positive and the header is anchored at the top edge, so 300 lifts the 260 high header
// fully out of view with 40 to spare.
constexpr float RatingsHeaderHidePosition = HeaderHeight + 40.0f;
constexpr float RatingsHeaderShowPosition = 0.0f;
constexpr glm::vec2 RatingButtonSize{760.0f, 170.0f};
constexpr float RatingButtonNearPosition = -1120.0f;
// Minus 280: in the ratings view the button moves up to stand 20 below the 260 high header.
constexpr float RatingButtonAllPosition = -HeaderHeight - 20.0f;
constexpr float ColumnWidth = 940.0f;
// The space the position column keeps beside its widest "#rank".
constexpr float PositionPadding = 32.0f;
// ShowRows waits this many frames before CutNicknames reads a panel's width, because the width
// exists only after the list has been laid out.
constexpr int NicknameCutFrames = 2;
constexpr int NicknameReserve = 5;
// A row, the gap, its separator line and the gap below it.
constexpr float RowGap = 6.0f;
constexpr float SeparatorHeight = 3.0f;
// The distance from one row to the next: the record's height plus 6 + 3 + 6 = 15. The slot built
// in Wire divides those 15 units in the same way, so the two must change together.
constexpr float RowPitch = Record::Height + RowGap + SeparatorHeight + RowGap;

// The anchor and pivot are both the middle of the top edge, so y is where the pill's top edge lies
// and negative values go down. The corner radius is half the height, which makes the ends round.
Layout Pill(const char* name, const glm::vec4& color, glm::vec2 size, float y)
{
    return Layout(name)
        .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
        .Size(size)
        .Offset({0.0f, y})
        .Plate(color, size.y * 0.5f)
        .Button();
}

// Placed like a pill, by its top edge. The box is one and a half times the text size high, so a 96
// caption gets 144 units. The code is a text code, not the words to show; Literal is used where
// the text itself is given.
Layout Caption(const char* name, const char* code, float y, float size, const glm::vec4& color)
{
    return Layout(name)
        .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
        .Size({ColumnWidth, size * 1.5f})
        .Offset({0.0f, y})
        .Text(code, size, color);
}
}

// The frame is not used: the tree is the same for every frame, and Wire corrects the one height
// that depends on the screen's size. The names given here form the paths Wire looks up, so a
// renamed or moved part must be changed there too.
Layout OptionsCanvas::Describe(const Screen::Frame&)
{
    // This group starts visible and pressable while the ratings group starts at zero alpha and not
    // pressable, which matches the state ResetToSettings restores.
    Layout settings =
        Layout("Settings")
            .Stretch(0.0f, BottomRoom, 0.0f, 0.0f)
            .Group(0.0f, true)
            .Children({
                Caption("Title", "options", -110.0f, 96.0f, TextColor),
                Caption("SoundTitle", "sounds", -300.0f, 48.0f, MutedTextColor),
                SoundSelector::Describe("SoundSelector", {ColumnWidth - 40.0f, 260.0f})
                    .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
                    .Offset({0.0f, -390.0f}),
                Layout("VibrationRow")
                    .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
                    .Size({ColumnWidth, 160.0f})
                    .Offset({0.0f, -700.0f})
                    .Plate(PlateColor, 60.0f)
                    .Children({
                        Layout("Label")
                            .Stretch(50.0f, 0.0f, 320.0f, 0.0f)
                            .Text("vibration", 52.0f, TextColor, true, Alignment::MiddleLeft),
                        UI::Toggle::Describe("VibrationToggle", {220.0f, 110.0f})
                            .Anchors({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f})
                            .Offset({-40.0f, 0.0f}),
                    }),
                Pill("DeveloperButton", BackButtonColor, {620.0f, 150.0f}, -910.0f)
                    .Add(Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text("developers", 56.0f, TextColor)),
                // Under the button, for a moment: whether the page went to the browser.
                Caption("DeveloperNote", "developers opened", -1100.0f, 42.0f, MutedTextColor).Group(0.0f, false),
            });

    // The top inset clears the rating button in its upper place: 280 down to the button, 170 for
    // its height and 30 of gap make 480. NoScores and SignInForScores share one spot, so the code
    // that fills the list shows at most one of them.
    Layout ratings =
        Layout("Ratings")
            .Stretch(60.0f, BottomRoom, 60.0f, -RatingButtonAllPosition + RatingButtonSize.y + 30.0f)
            .Group(0.0f, false)
            .Children({
                Layout("List")
                    .Stretch()
                    .Plate(glm::vec4(0.0f), 0.0f, true)
                    .Add(Layout("Content").Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}).Size({0.0f, 0.0f})),
                Layout("NoScores")
                    .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                    .Size({0.0f, 160.0f})
                    .Offset({0.0f, -80.0f})
                    .Text("no scores", 56.0f, MutedTextColor)
                    .Inactive(),
                // Without game services the list stays empty: say why.
                Layout("SignInForScores")
                    .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                    .Size({0.0f, 160.0f})
                    .Offset({0.0f, -80.0f})
                    .Text("ratings sign in", 56.0f, MutedTextColor)
                    .Inactive(),
            });

    // The root starts inactive and at zero alpha until Open. Main starts with no height and a
    // transparent colour; UpdateMainHeight gives it the one and the fades the other. RaycastBlock
    // fills the root and stands last among the children, so that it covers the parts listed before
    // it.
    return Layout("Options")
        .Stretch()
        .Group(0.0f, false)
        .Inactive()
        .Children({
            Layout("Main")
                .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                .Size({0.0f, 0.0f})
                .Plate(glm::vec4(BackgroundColor.x, BackgroundColor.y, BackgroundColor.z, 0.0f), 0.0f, true),
            std::move(settings),
            std::move(ratings),
            Layout("RatingsHeader")
                .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                .Size({0.0f, HeaderHeight})
                .Offset({0.0f, RatingsHeaderHidePosition})
                .Animated()
                .Plate(SheetColor, 0.0f)
                .Add(Layout("Title").Stretch(60.0f, 20.0f, 60.0f, 20.0f).Text("watch record", 84.0f, TextColor)),
            Pill("RatingButton", OrangeColor, RatingButtonSize, RatingButtonNearPosition)
                .Animated()
                .Children({
                    Layout("WatchRecordText")
                        .Stretch(30.0f, 0.0f, 30.0f, 0.0f)
                        .Text("watch record", 64.0f, DarkTextColor),
                    Layout("WatchRecordDetailsText")
                        .Stretch(30.0f, 0.0f, 30.0f, 0.0f)
                        .Text("watch record details", 56.0f, DarkTextColor)
                        .Inactive(),
                }),
            Layout("Footer")
                .Anchors({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f})
                .Size({0.0f, FooterHeight})
                .Offset({0.0f, FooterHidePosition})
                .Animated()
                .Children({
                    Layout("Sheet").Stretch(0.0f, -120.0f, 0.0f, 0.0f).Plate(SheetColor, 70.0f, true),
                    Layout("Record")
                        .At({0.5f, 0.5f}, {760.0f, 190.0f})
                        .Group(1.0f, false)
                        .Plate(PlateColor, 60.0f)
                        .Children({
                            Layout("Caption")
                                .Anchors({0.0f, 0.62f}, {1.0f, 1.0f}, {0.5f, 0.5f})
                                .Size({-80.0f, 0.0f})
                                .Offset({0.0f, -6.0f})
                                .Text("best score", CaptionSize, MutedTextColor),
                            Layout("RecordText")
                                .Anchors({0.0f, 0.0f}, {1.0f, 0.62f}, {0.5f, 0.5f})
                                .Size({-80.0f, 0.0f})
                                .Offset({0.0f, 6.0f})
                                .Literal("0", 92.0f, CrystalTextColor),
                        }),
                }),
            Layout("BackButton")
                .Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f})
                .Size(BackSize)
                .Offset({0.0f, 0.0f})
                .Animated()
                .Plate(BackButtonColor, BackSize.y * 0.5f)
                .Button()
                .Add(Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text("back", 62.0f, TextColor)),
            Layout("RaycastBlock").Stretch().Plate(glm::vec4(0.0f), 0.0f, true),
        });
}

// Looks up the parts, builds the rating list and connects the presses. The order matters: the
// parts must be found before the callbacks, the score and the height at the end can use them.
void OptionsCanvas::Wire(Screen& screen)
{
    _screen = screen;
    _main = screen.Part<Image>("Main");
    _settingsCanvasGroup = screen.Part<UiGroup>("Settings");
    _ratingsCanvasGroup = screen.Part<UiGroup>("Ratings");
    _ratingsHeader = screen.Part("RatingsHeader");
    _footer = screen.Part("Footer");
    _backButton = screen.Part("BackButton");
    _raycastBlock = screen.Part<Image>("RaycastBlock");
    _recordText = screen.Part<Text>("Footer/Record/RecordText");
    _watchRecordText = screen.Part("RatingButton/WatchRecordText");
    _watchRecordDetailsText = screen.Part("RatingButton/WatchRecordDetailsText");
    _soundSelector = screen.Part<::SoundSelector>("Settings/SoundSelector");
    _noScores = screen.Part("Ratings/NoScores");
    _signInForScores = screen.Part("Ratings/SignInForScores");
    _developerNote = screen.Part<UiGroup>("Settings/DeveloperNote");
    _ratingsHeaderHidePosition = RatingsHeaderHidePosition;
    _ratingsHeaderShowPosition = RatingsHeaderShowPosition;
    _footerHidePosition = FooterHidePosition;
    _footerRatingsPosition = FooterRatingsPosition;
    _backShowPosition = BackShowPosition;
    _ratingButtonAllPosition = RatingButtonAllPosition;
    _ratingButtonNearPosition = RatingButtonNearPosition;
    _footerRecordCanvasGroup = screen.Part<UiGroup>("Footer/Record");
    _ratingButton = screen.Part("RatingButton");
    _ratingContent = screen.Part("Ratings/List/Content");
    _vibrationToggle = screen.Part<UI::Toggle>("Settings/VibrationRow/VibrationToggle");
    GameObject& list = screen.Part("Ratings/List");
    // The scroll list and the recycled rows are added to the same object, which is how RatingsList
    // gets from one to the other.
    ScrollList& scroll = list.AddComponent<ScrollList>();
    scroll.SetContent(&_ratingContent->TransformAs<RectTransform>());
    _ratingRows = &list.AddComponent<RecycledRows>();
    // The first callback builds a slot and the second fills it for an index. Slots are reused for
    // different rows, so BindRow has to set everything that differs between rows.
    _ratingRows->Setup(
        scroll, RowPitch,
        [](GameObject& content) -> GameObject& {
            // The record leaves the lowest 15 units of the slot free. The separator takes 6 to 9
            // of them, with a gap of 6 above and below.
            return Layout("Slot")
                .Children({
                    Record::Describe("Record").Stretch(0.0f, RowPitch - Record::Height, 0.0f, 0.0f),
                    Layout("Separator")
                        .Anchors({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f})
                        .Size({0.0f, SeparatorHeight})
                        .Offset({0.0f, RowGap})
                        .Plate(glm::vec4(MutedTextColor.x, MutedTextColor.y, MutedTextColor.z, 0.25f)),
                })
                .Build(content);
        },
        [this](GameObject& slot, int index) { BindRow(slot, index); });
    // Replaces whatever address was held before, so SetDeveloperPage has an effect only when it is
    // called after Wire.
    _developerPage = PlayerSettings::DeveloperPage();

    // Over the menu, nothing of the HUD answers a press on the options, its footer included.
    screen.SetOpaque();
    screen.OnClick("BackButton", [this] { BackButton_OnClick(); });
    screen.OnClick("RatingButton", [this] { RecordButton_Clicked(); });
    screen.OnClick("Settings/DeveloperButton", [this] { OpenDeveloperPage(); });
    // While the blocker is up no button is handed out, so a back request cannot start a second
    // transition in the middle of one.
    screen.SetBackButton(
        [this]() -> Button* { return _raycastBlock->RaycastTarget() ? nullptr : _backButton->GetComponent<Button>(); });
    const Ref<OptionsCanvas> self(*this);
    _soundSelector->PlayTypeChanged.Add(BindRef(self, &OptionsCanvas::SoundSelector_PlayTypeChanged));
    // The height of Main is computed from its parent's size, so it goes stale when the screen is
    // laid out again.
    screen.Relaid.Add([self](const Screen::Frame&) {
        if (self)
            self->UpdateMainHeight();
    });

    // The screen can be wired before there is a data manager; the record then keeps its "0" until
    // Open reads the score.
    if (DataManager* data = DataManager::Exists() ? &DataManager::Instance() : nullptr)
        DataManager_ScoreUpdated(data->BestScore());
    // The blocker starts raised and Open does not raise it: it counts on this call, or on the one
    // in Close, to hold back presses until its own sequence completes.
    SetRaycastBlock(true);
    UpdateMainHeight();
}

// Stays true while a close is still sliding, because the root is switched off only when that
// sequence completes.
bool OptionsCanvas::IsOpen() const { return _screen && _screen->Root().ActiveSelf(); }

void OptionsCanvas::SetRaycastBlock(bool on) { _raycastBlock->SetRaycastTarget(on); }

// Stretches the background from the top of the screen down to the footer's top edge. With a parent
// 1920 high and a footer of 240, that gives 1680 with the footer up at 0, 1880 at -200 and 1960 at
// -280. The result is held at zero or more, for a parent shorter than the footer.
void OptionsCanvas::UpdateMainHeight()
{
    auto& footer = _footer->TransformAs<RectTransform>();
    auto& main = _main->rectTransform();
    const float height = main.ParentRect().size.y - footer.AnchoredPosition().y - footer.SizeDelta().y;
    main.SetSizeDelta({main.SizeDelta().x, std::max(0.0f, height)});
}

// Adds the footer's slide to the caller's sequence at time zero, so it runs beside the other
// tweens. Main is resized on each update of the slide; without that a gap or an overlap would show
// between the two until the next layout.
void OptionsCanvas::FooterTo(float y, Sequence& sequence)
{
    const Ref<OptionsCanvas> self(*this);
    sequence.Insert(0.0f, Tweens::AnchorPosY(_footer->TransformAs<RectTransform>(), y, _animationDuration)
                              .SetEase(Ease::OutExpo)
                              .OnUpdate(BindRef(self, &OptionsCanvas::UpdateMainHeight)));
}

WaitHandle OptionsCanvas::Open()
{
    // The screen is made with the scene, before the record has loaded: the best score is read again here.
    DataManager_ScoreUpdated(DataManager::Instance().BestScore());
    // A close still sliding gives way, and the screen comes up on its settings.
    Tweens::Kill(gameObject());
    // Runs before the root becomes active, so a close cut short in the ratings view does not leave
    // its header and button in their ratings places.
    ResetToSettings();
    _screen->Root().SetActive(true);
    // The root group has zero alpha and takes no presses, both from the layout and from the end of
    // Close, so making the object active is not enough to show it.
    UiGroup& root = _screen->Part<UiGroup>("");
    root.SetAlpha(1.0f);
    root.SetBlocksRaycasts(true);
    const float d = _animationDuration;
    const Ref<OptionsCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    // The footer and the back button have no start value: they continue from where they stand,
    // which lets an interrupted close turn round without a jump. The fades do start from zero.
    FooterTo(0.0f, sequence);
    sequence
        .Insert(
            0.0f,
            Tweens::AnchorPosY(_backButton->TransformAs<RectTransform>(), _backShowPosition, d).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_main, 1.0f, d * 0.5f).From(0.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_settingsCanvasGroup, 1.0f, d).From(0.0f).SetEase(Ease::OutQuad))
        .OnComplete([self] {
            // Presses are let through only once everything is in place.
            if (self)
                self->SetRaycastBlock(false);
        })
        .SetTarget(gameObject());
    return sequence;
}

// Puts the view state back at once, without tweens. The footer, the back button and the settings'
// alpha are left alone, because Open animates those itself.
void OptionsCanvas::ResetToSettings()
{
    // Closed from either view, whoever closed it, the screen opens again on its settings.
    _isRatingsShowing = false;
    _ratingsCanvasGroup->SetAlpha(0.0f);
    _ratingsCanvasGroup->SetBlocksRaycasts(false);
    _settingsCanvasGroup->SetBlocksRaycasts(true);
    _footerRecordCanvasGroup->SetAlpha(1.0f);
    _watchRecordText->SetActive(true);
    _watchRecordDetailsText->SetActive(false);
    auto place = [](GameObject& object, float y) {
        auto& rect = object.TransformAs<RectTransform>();
        rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
    };
    place(*_ratingsHeader, _ratingsHeaderHidePosition);
    place(*_ratingButton, _ratingButtonNearPosition);
}

WaitHandle OptionsCanvas::Close()
{
    // A switch of views still under way ends here: the close takes the screen down from where it stands.
    Tweens::Kill(gameObject());
    SetRaycastBlock(true);
    const float d = _animationDuration;
    const Ref<OptionsCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    // Both views fade out, so the close need not know which one is up. They go in an eighth of the
    // duration, 0.075 s at the default 0.6, well before the slides end.
    sequence.Insert(0.0f, Tweens::Fade(*_settingsCanvasGroup, 0.0f, d / 8.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_ratingsCanvasGroup, 0.0f, d / 8.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_main, 0.0f, d * 0.5f).From(1.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::AnchorPosY(_backButton->TransformAs<RectTransform>(), 0.0f, d).SetEase(Ease::OutExpo));
    FooterTo(_footerHidePosition, sequence);
    sequence
        .OnComplete([self] {
            // The reference is tested first because the canvas may be gone by the time the
            // sequence completes.
            if (!self)
                return;
            UiGroup& root = self->_screen->Part<UiGroup>("");
            root.SetAlpha(0.0f);
            root.SetBlocksRaycasts(false);
            self->_screen->Root().SetActive(false);
            // The header and the rating button take no part in the closing tweens, so they are put
            // back here, once the root is hidden and the jump cannot be seen.
            self->ResetToSettings();
        })
        .SetTarget(gameObject());
    return sequence;
}

void OptionsCanvas::BackButton_OnClick()
{
    // HideRatings clears the flag as soon as it is called, so a read after it would report false
    // in both cases.
    const bool showingRatings = _isRatingsShowing;
    if (showingRatings)
        HideRatings();
    else
        Close();
    BackClicked.Invoke(showingRatings);
}

// Moves from the settings to the ratings. The request goes out before the slide begins, so an
// answer may come during the animation or after it; rows from an earlier visit stay in the list
// until then.
WaitHandle OptionsCanvas::ShowRatings()
{
    Engine::Current().Service<Analytics>().LogEvent("ratings_open");
    UpdateRatings();
    SetRaycastBlock(true);
    _ratingsCanvasGroup->SetBlocksRaycasts(true);
    _settingsCanvasGroup->SetBlocksRaycasts(false);
    // Set at the start of the slide, not at its end, so IsRatingsShowing tells which view is being
    // moved to.
    _isRatingsShowing = true;
    // The two labels belong to the same button. They swap because its next press does something
    // else: it opens the game service's own leaderboard.
    _watchRecordText->SetActive(false);
    _watchRecordDetailsText->SetActive(true);
    const float d = _animationDuration;
    const Ref<OptionsCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    FooterTo(_footerRatingsPosition, sequence);
    sequence
        .Insert(0.0f, Tweens::AnchorPosY(_ratingsHeader->TransformAs<RectTransform>(), _ratingsHeaderShowPosition, d)
                          .SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::AnchorPosY(_ratingButton->TransformAs<RectTransform>(), _ratingButtonAllPosition, d)
                          .SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_settingsCanvasGroup, 0.0f, d).From(1.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_footerRecordCanvasGroup, 0.0f, d * 0.5f).From(1.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_ratingsCanvasGroup, 1.0f, d).From(0.0f).SetEase(Ease::OutQuad))
        .OnComplete([self] {
            if (self)
                self->SetRaycastBlock(false);
        })
        .SetTarget(gameObject());
    return sequence;
}

// Undoes ShowRatings with the same blocker and the opposite targets. The rows are kept, since they
// are still visible while the view fades, and the next ShowRatings asks for fresh ones.
WaitHandle OptionsCanvas::HideRatings()
{
    SetRaycastBlock(true);
    _ratingsCanvasGroup->SetBlocksRaycasts(false);
    _settingsCanvasGroup->SetBlocksRaycasts(true);
    _isRatingsShowing = false;
    _watchRecordText->SetActive(true);
    _watchRecordDetailsText->SetActive(false);
    const float d = _animationDuration;
    const Ref<OptionsCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    FooterTo(0.0f, sequence);
    sequence
        .Insert(0.0f, Tweens::AnchorPosY(_ratingsHeader->TransformAs<RectTransform>(), _ratingsHeaderHidePosition, d)
                          .SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::AnchorPosY(_ratingButton->TransformAs<RectTransform>(), _ratingButtonNearPosition, d)
                          .SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_ratingsCanvasGroup, 0.0f, d).From(1.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_settingsCanvasGroup, 1.0f, d).From(0.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_footerRecordCanvasGroup, 1.0f, d).From(0.0f).SetEase(Ease::OutQuad))
        .OnComplete([self] {
            if (self)
                self->SetRaycastBlock(false);
        })
        .SetTarget(gameObject());
    return sequence;
}

// One button with two jobs: from the settings it opens the ratings view, and from there it opens
// the service's leaderboard. The second press does nothing while the services are not initialized.
void OptionsCanvas::RecordButton_Clicked()
{
    if (!_isRatingsShowing) {
        ShowRatings();
        return;
    }
    GameServices& services = DataManager::Instance().ServicesInUse();
    if (services.IsInitialized())
        services.ShowLeaderboardUI(LeaderboardName);
}

void OptionsCanvas::OpenDeveloperPage()
{
    Engine::Current().Service<Analytics>().LogEvent("developers_page_open");
    // Only web addresses leave the game; the browser seam refuses and logs anything else.
    const bool opened = WebBrowser::OpenUrl(_developerPage);
    // The browser opens beside the game, so the press would show nothing here: say what happened.
    UiGroup& note = *_developerNote;
    if (Text* text = note.gameObject().GetComponent<Text>())
        text->SetText(LocalizationManager::Instance().GetText(opened ? "developers opened" : "developers not opened"));
    // A press during an earlier note stops that note's tween, so two sequences do not fight over
    // the alpha. The new fade starts from the alpha reached so far.
    _developerNoteTween.Kill();
    Sequence shown = Tweens::Sequence();
    // 0.25 s in, 2 s held and 0.5 s out: the note is gone after 2.75 s.
    shown.Append(Tweens::Fade(note, 1.0f, DeveloperNoteFade))
        .AppendInterval(DeveloperNoteHold)
        .Append(Tweens::Fade(note, 0.0f, DeveloperNoteFade * 2.0f));
    _developerNoteTween = shown;
}

void OptionsCanvas::SoundSelector_PlayTypeChanged(SoundPlayType type) { SoundPlayTypeChanged.Invoke(type); }

void OptionsCanvas::DataManager_ScoreUpdated(int score) { _recordText->SetText(std::to_string(score)); }

// Empties the list and hides the sign-in text. It leaves _noScores as it was, so each caller
// settles that part itself. _rows is emptied before the count changes, and BindRow ignores an
// index that has no row.
void OptionsCanvas::ClearRatings()
{
    _signInForScores->SetActive(false);
    _rows.clear();
    _ratingRows->SetCount(0);
}

// Asks for a page of scores, then for the profiles of the players in it, and shows rows only when
// both have answered. The scores hold just user ids, which is why the second request is needed.
void OptionsCanvas::UpdateRatings()
{
    GameServices& services = DataManager::Instance().ServicesInUse();
    if (!services.IsInitialized()) {
        Log::Info("Game services not initialized!");
        // Say why the list stays empty rather than show nothing.
        ClearRatings();
        _noScores->SetActive(false);
        _signInForScores->SetActive(true);
        return;
    }
    // Both callbacks compare their own number with the latest. If a second call raises the counter
    // from 1 to 2 while request 1 is pending, the answer to 1 is dropped at whichever step it
    // arrives.
    const int request = ++_ratingsRequest;
    const Ref<OptionsCanvas> self(*this);
    // A page, not the whole board: the best players and the player's own neighbourhood.
    services.LoadScorePage(LeaderboardName, TopRows, AroundRows, [self, request](const GameServices::ScorePage& page) {
        if (!self || request != self->_ratingsRequest)
            return;
        // The best players come first and the neighbours after them, and the rows keep this order.
        std::vector<GameServices::Score> scores = page.top;
        scores.insert(scores.end(), page.around.begin(), page.around.end());
        if (scores.empty()) {
            Log::Info("cloud scores: not null, 0");
            self->ClearRatings();
            self->_noScores->SetActive(true);
            return;
        }
        std::vector<std::string> ids;
        ids.reserve(scores.size());
        for (const GameServices::Score& score : scores)
            ids.push_back(score.userId);
        // The scores are captured by copy because the profiles may arrive after this callback has
        // returned.
        DataManager::Instance().ServicesInUse().LoadUsers(
            ids, [self, request, scores](const std::vector<GameServices::UserProfile>& users) {
                if (!self || request != self->_ratingsRequest)
                    return;
                self->ClearRatings();
                if (users.empty()) {
                    Log::Info("profiles: not null, 0");
                    self->_noScores->SetActive(true);
                    return;
                }
                // Matched by id: a service may answer with fewer profiles, or in another order; a score
                // without a profile shows its player's id.
                std::map<std::string, std::string> names;
                // If an id comes twice, emplace keeps the first name.
                for (const GameServices::UserProfile& user : users)
                    names.emplace(user.id, user.userName);
                std::vector<Row> rows;
                rows.reserve(scores.size());
                // Walks the scores, not the profiles, so the ranking order holds and no score is
                // lost. With scores for a, b and c and profiles for c and a, the rows show the
                // name of a, then the plain id "b", then the name of c.
                for (const GameServices::Score& score : scores) {
                    const auto found = names.find(score.userId);
                    rows.push_back({score.rank, found != names.end() ? found->second : score.userId, score.value});
                }
                self->ShowRows(std::move(rows));
            });
    });
}

// Shows the rows in up to three bindings: first with no known widths, then with the width of the
// position column, and some frames later with the nicknames cut to their panel.
void OptionsCanvas::ShowRows(std::vector<Row> rows)
{
    _noScores->SetActive(false);
    _rows = std::move(rows);
    // Both widths go back to "not known" before SetCount, so that the new rows are not bound with
    // measures taken from the previous list.
    _nicknamePanelWidth = 0.0f;
    _positionWidth = -1.0f;
    _ratingRows->SetCount(static_cast<int>(_rows.size()));
    // The position column is as wide as the widest "#rank" of all the rows, measured on a pooled row.
    const std::vector<GameObject*> pool = _ratingRows->Pool();
    // With no pooled row there is nothing to measure on; the width stays at -1 and BindRow leaves
    // the column as it is.
    if (!pool.empty()) {
        Record& measure = *pool.front()->Find("Record")->GetComponent<Record>();
        float widest = 0.0f;
        for (const Row& row : _rows) {
            measure.Position().SetText("#" + std::to_string(row.rank));
            widest = std::max(widest, measure.Position().PreferredWidth());
        }
        _positionWidth = widest + PositionPadding;
        // Needed for two reasons: the rows bound so far lack the column width, and measuring has
        // left the pooled row showing the last "#rank" instead of its own.
        _ratingRows->Refresh(true);
    }
    // The panels have their widths once the list has been laid out.
    const Ref<OptionsCanvas> self(*this);
    DeferredRunner::RunAfterFrames(NicknameCutFrames, BindRef(self, &OptionsCanvas::CutNicknames));
}

// Fills a slot from its row and applies whichever widths are known at that moment.
void OptionsCanvas::BindRow(GameObject& slot, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size())
        return;
    const Row& row = _rows[static_cast<std::size_t>(index)];
    Record& record = *slot.Find("Record")->GetComponent<Record>();
    // Writes the full nickname each time, so the cut below starts from the whole name and not from
    // one already shortened in an earlier binding.
    record.SetData(row.rank, row.nickname, row.score);
    if (_positionWidth >= 0.0f)
        record.PositionLayoutElement().SetPreferredWidth(_positionWidth);
    if (_nicknamePanelWidth > 0.0f) {
        Text& nickname = record.Nickname();
        nickname.SetText(CutNickname(nickname.String(), nickname.PreferredWidth(), _nicknamePanelWidth));
    }
}

// Collects the records from the slots the list holds at present, so the result can be shorter than
// RatingsCount.
std::vector<Record*> OptionsCanvas::Records() const
{
    std::vector<Record*> records;
    for (const auto& [index, slot] : _ratingRows->Shown())
        if (GameObject* row = slot->Find("Record"))
            if (Record* record = row->GetComponent<Record>())
                records.push_back(record);
    return records;
}

ScrollList& OptionsCanvas::RatingsList() const { return *_ratingRows->gameObject().GetComponent<ScrollList>(); }

bool OptionsCanvas::NoScoresShown() const { return _noScores->ActiveSelf(); }

void OptionsCanvas::CutNicknames()
{
    // Every row's panel is as wide as any other's: one measure serves the rows bound from now on.
    const std::vector<Record*> records = Records();
    // With no row on screen the width stays 0, and BindRow then leaves nicknames whole.
    if (records.empty())
        return;
    _nicknamePanelWidth = records.front()->Nickname().rectTransform().ParentRect().size.x;
    // Binds the rows on screen again, now with a panel width, which is what makes BindRow cut
    // their names.
    _ratingRows->Refresh(true);
}

std::string OptionsCanvas::CutNickname(const std::string& nickname, float preferredWidth, float parentWidth)
{
    if (preferredWidth <= parentWidth)
        return nickname;
    // Characters, not bytes: a Cyrillic nickname is cut between letters.
    const std::u32string letters = Utf8::Decode(nickname);
    // Keeps the divisions below away from zero: with no letters or no width there is no average
    // letter width to work with.
    if (letters.empty() || preferredWidth <= 0.0f)
        return nickname;
    const float letterWidth = preferredWidth / static_cast<float>(letters.size());
    // For 20 letters 400 wide in a panel of 300, a letter averages 20, so 15 fit, and less the
    // reserve of 5 the first 10 stay. In a panel of 60 the sum is 3 - 5 = -2, which the next line
    // raises to 1.
    const int fits = static_cast<int>(std::max(0.0f, parentWidth) / letterWidth) - NicknameReserve;
    const std::size_t kept = std::min(letters.size(), static_cast<std::size_t>(std::max(fits, 1)));
    return Utf8::Encode(letters.substr(0, kept)) + "...";
}
