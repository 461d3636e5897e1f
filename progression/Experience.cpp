/*
 * Shows the player's level, bonuses and collected blocks on the menu panel, and animates the
 * blocks of a finished game into the bar. Progress is read from the record, or from in-memory
 * fields without one, while _shownLevel and _shownCollected remember what is on screen. A pour
 * starts from those shown values, runs one portion per level in AnimateRoutine, and hands over to
 * LevelUp when a bar fills; LevelUp redraws through SilientUpdate. The two click handlers switch
 * between badge and details and stop or restart the idle swim. The level table must be set before
 * anything is drawn or poured.
 */
#include "progression/Experience.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "progression/Scores.h"
#include "progression/Settlement.h"
#include "util/IdleMotions.h"

namespace {
constexpr float LevelUpCircleScale = 1.1f;
constexpr float LevelUpCircleScaleDuration = 0.25f;
constexpr float LevelUpShakeDuration = 2.0f;
constexpr float LevelUpShakeStrength = 3.0f;
constexpr int LevelUpShakeVibrato = 50;
constexpr float LevelUpShakeRandomness = 90.0f;
// The level-up timeline in seconds: the shake runs from 0 to 2.0, the flash grows from 2.0 to 3.0,
// the numbers change at 2.2 and the flash has faded by 2.7. LevelUpRefreshAt must stay later than
// LevelUpFlashAt, because the fade needs the image already opaque.
constexpr float LevelUpFlashAt = 2.0f;
// Far enough for the glow's soft rim to reach past the card's far corner, so the card brightens evenly
// and no edge of the glow is cut straight by the card's sides.
constexpr float LevelUpFlashScale = 16.0f;
constexpr float LevelUpFlashDuration = 1.0f;
constexpr float LevelUpRefreshAt = 2.2f;
constexpr float LevelUpFlashFadeDuration = 0.5f;

std::string BlocksText(int collected, int required)
{
    return std::to_string(collected) + "/" + std::to_string(required);
}

}

void Experience::SetLevels(const Levels* levels)
{
    // The table is stored first because SilientUpdate reads it. Without scene data the text
    // references are still empty, so this call then only resets the shown level and count.
    _levels = levels;
    if (_levels)
        SilientUpdate(0, 0);
}

std::string Experience::FormatBonus(float value)
{
    // Two decimals at the most, without trailing zeros, always with a point: the invariant culture.
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    char digits[64];
    // A tiny negative such as -0.001 rounds to minus zero, which would print as "-0.00"; replacing
    // it with plain 0.0 gives "+0%".
    std::snprintf(digits, sizeof digits, "%.2f", rounded == 0.0 ? 0.0 : rounded);
    std::string number(digits);
    // With two decimals always printed, the loop stops at the point at the latest, so whole tens
    // keep their zero: 10 goes "10.00", "10.", "10", and 2.5 goes "2.50", "2.5".
    while (!number.empty() && number.back() == '0')
        number.pop_back();
    if (!number.empty() && number.back() == '.')
        number.pop_back();
    // Only the plus is added here; a negative number already carries its minus from the
    // formatting.
    return (value >= 0.0f || rounded == 0.0 ? "+" : "") + number + "%";
}

void Experience::SetSceneData(const SceneData& data)
{
    _minimazedSize = data.minimazedSize;
    _minimazedCorners = data.minimazedCorners;
    _maximazedSize = data.maximazedSize;
    _maximazedCorners = data.maximazedCorners;
    _swimPosYStart = data.swimPosYStart;
    _swimPosY = data.swimPosY;
    _swimDuration = data.swimDuration;
    _group = data.group;
    _image = data.image;
    _fadeDuration = data.fadeDuration;
    _animateDuration = data.animateDuration;
    _levelGroup = data.levelGroup;
    _detailsGroup = data.detailsGroup;
    _experienceButton = data.experienceButton;
    _blockButtonImage = data.blockButtonImage;
    _blockButton = data.blockButton;
    _simpleText = data.simpleText;
    _bombText = data.bombText;
    _stoneText = data.stoneText;
    _perimeter1Text = data.perimeter1Text;
    _perimeter2Text = data.perimeter2Text;
    _perimeter3Text = data.perimeter3Text;
    _slider = data.slider;
    _blocksText = data.blocksText;
    _nextLevelText = data.nextLevelText;
    _minimazedLevelText = data.minimazedLevelText;
    _nextLevelCircle = data.nextLevelCircle ? &data.nextLevelCircle->gameObject() : nullptr;
    _nextLevelForegroundCircle =
        data.nextLevelForegroundCircle ? &data.nextLevelForegroundCircle->gameObject() : nullptr;
    _nextLevelForegroundCircleImage = data.nextLevelForegroundCircleImage;
    _arrow = data.arrow ? &data.arrow->gameObject() : nullptr;
    // A null table leaves the one given earlier in place. Unlike SetLevels, this redraws nothing.
    if (data.levels)
        _levels = data.levels;
    _description = data.description;
    _maxLevelFontSize = data.maxLevelFontSize;
    // Remembers the laid-out size so that SilientUpdate can restore it after "max". It must be
    // read while the text still has that size, before the smaller "max" size is applied.
    if (Text* next = _nextLevelText.Get())
        _nextLevelFontSize = next->FontSize();
}

// The raw index, not yet brought inside the table; SilientUpdateFromFile compares it with Level()
// to notice a record that does not fit.
int Experience::StoredLevel() const { return _record ? _record->Level() : _level; }

int Experience::Level() const
{
    const int stored = StoredLevel();
    // A record from an older table, or a damaged one, must not stop generation: it counts as the nearest level.
    return _levels ? _levels->Clamp(stored) : stored;
}

int Experience::CollectedBlocks() const { return _record ? _record->CollectedBlocks() : _collectedBlocks; }

// Level indexes start at 0, so in a table of 10 levels the last one is index 9 and 9 + 1 equals
// the count. A table must be set here and in CurrentLevel.
bool Experience::IsMaxLevel() const { return _levels->Count() == Level() + 1; }

const LevelData& Experience::CurrentLevel() const { return _levels->LevelsDatas()[static_cast<std::size_t>(Level())]; }

void Experience::SilientUpdateFromFile()
{
    if (_levels && StoredLevel() != Level())
        Log::Error("The saved level " + std::to_string(StoredLevel()) + " is not in the level table; level " +
                   std::to_string(Level()) + " is shown");
    SilientUpdate(Level(), CollectedBlocks());
}

// Redraws everything at once, without animation, and records what is shown as the start of the
// next pour. It changes neither the record nor the in-memory progress.
void Experience::SilientUpdate(int levelIndex, int collectedBlocks)
{
    const int index = _levels->Clamp(levelIndex);
    _shownLevel = index;
    // The last level has no next one to collect for, so its count is shown as 0 whatever was
    // passed in.
    _shownCollected = index >= _levels->LastIndex() ? 0 : collectedBlocks;
    const LevelData& d = _levels->LevelsDatas()[static_cast<std::size_t>(index)];
    // Points at the Ref members themselves, so each text is looked up in the loop and a missing
    // one is simply skipped.
    const std::pair<Ref<Text>*, float> bonuses[] = {
        {&_simpleText, d.SimplePercent()},         {&_bombText, d.BombPercent()},
        {&_stoneText, d.StonePercent()},           {&_perimeter1Text, d.Perimeter1Percent()},
        {&_perimeter2Text, d.Perimeter2Percent()}, {&_perimeter3Text, d.Perimeter3Percent()},
    };
    for (const auto& [text, value] : bonuses)
        if (Text* shown = text->Get())
            shown->SetText(FormatBonus(value));

    Text* badge = _minimazedLevelText.Get();
    Text* blocks = _blocksText.Get();
    Text* next = _nextLevelText.Get();
    Slider* slider = _slider.Get();
    // Tests the index as passed in, so one beyond the table also shows "max". The bar stays full
    // and the block count is blank, since there is no requirement left to show.
    if (levelIndex >= _levels->LastIndex()) {
        if (badge)
            badge->SetText(MaxText);
        if (slider)
            slider->SetValueWithoutNotify(1.0f);
        if (blocks)
            blocks->SetText("");
        if (next) {
            next->SetFontSize(_maxLevelFontSize);
            next->SetText(MaxText);
        }
        return;
    }
    // The index is 0-based and the labels are 1-based: index 0 shows 1 on the badge and 2 as the
    // next level.
    if (badge)
        badge->SetText(std::to_string(levelIndex + 1));
    // Both counts are converted first, as an integer division would give 0 until the bar is full:
    // 50 of 75 gives about 0.67.
    if (slider)
        slider->SetValueWithoutNotify(static_cast<float>(collectedBlocks) / static_cast<float>(d.BlocksCount()));
    if (blocks)
        blocks->SetText(BlocksText(collectedBlocks, d.BlocksCount()));
    if (next) {
        // A replay of the pour from a lower level (the tutorial) after "max" was shown.
        next->SetFontSize(_nextLevelFontSize);
        next->SetText(std::to_string(levelIndex + 2));
    }
}

WaitHandle Experience::IncreaseBlocks(int blocks)
{
    // The pour starts from what is on screen, not from Level(), because the record may already
    // hold the result.
    const int startLevel = _shownLevel;
    const int startCollected = _shownCollected;
    // Without a record, the run's progress goes through PourBlocks in a temporary PlayerRecord,
    // and only the level and count are copied back. This happens at once; the animation catches up
    // later.
    if (!_record) {
        PlayerRecord progress;
        progress.level = _level;
        progress.collectedBlocks = _collectedBlocks;
        PourBlocks(progress, blocks, *_levels);
        _level = progress.level;
        _collectedBlocks = progress.collectedBlocks;
    }
    return StartRoutine(AnimateRoutine(blocks, startLevel, startCollected));
}

WaitHandle Experience::SimulateIncreaseBlocks(int blocks, int level, int collectedBlocks)
{
    // The routine still updates _shownCollected, and _shownLevel at a level-up, so the panel stays
    // where the simulation ended until SilientUpdateFromFile draws the stored progress again.
    return StartRoutine(AnimateRoutine(blocks, _levels->Clamp(level), collectedBlocks));
}

// Fills the bar level by level. With 50 of 75 collected and 40 blocks to pour, the first pass
// pours 25 and leaves 15; after the level-up those 15 start the next bar from 0.
Routine Experience::AnimateRoutine(int blocks, int level, int collectedBlocks)
{
    int left = blocks;
    int animatedLevel = level;
    int animatedCount = collectedBlocks;
    // Blocks still left at the last level are not animated, since there is no further bar to fill.
    while (left > 0 && animatedLevel < _levels->LastIndex()) {
        const int required = _levels->LevelsDatas()[static_cast<std::size_t>(animatedLevel)].BlocksCount();
        int portion = left;
        // An exact fit takes the other branch: nothing is left, yet the count reaches the
        // requirement and the level-up below still plays.
        if (required < animatedCount + left) {
            // A count already above the requirement gives a portion of 0, not a negative one, and
            // the surplus stays in left for the next level.
            portion = std::max(0, required - animatedCount);
            left = left + animatedCount - required;
        } else {
            left = 0;
        }

        // The portion leaves the destroyed-blocks counter as it fills the bar.
        if (Scores::Exists())
            Scores::Instance().ClearBlocksScore(PortionDuration, portion);

        if (Slider* slider = _slider.Get()) {
            // The tween outlives this block's raw pointers, so its lambdas hold Refs and check
            // them at every step in case the bar or text is destroyed meanwhile.
            const Ref<Slider> bar(*slider);
            const Ref<Text> blocksText = _blocksText;
            const float end = static_cast<float>(animatedCount + portion) / static_cast<float>(required);
            // Named before the wait: g++ 12 mishandles a temporary that lives across a co_await.
            const WaitHandle filled =
                Tweens::To(
                    *slider, [bar] { return bar ? bar->Value() : 0.0f; },
                    [bar, blocksText, required](const float& value) {
                        if (bar)
                            bar->SetValueWithoutNotify(value);
                        // A float's last step may land a hair short of a whole count (49 of 75 reads
                        // 48.9999): the count is truncated only past that hair.
                        if (blocksText)
                            blocksText->SetText(
                                BlocksText(static_cast<int>(value * static_cast<float>(required) + 1e-3f), required));
                    },
                    end, PortionDuration)
                    .SetEase(Ease::Linear)
                    .Handle();
            co_await filled;
        } else {
            // Without a bar the wait lasts just as long, which keeps the step in time with the
            // destroyed-blocks counter.
            co_await Wait::Seconds(PortionDuration);
        }
        animatedCount += portion;
        // On a full bar this briefly equals the requirement; the refresh inside LevelUp sets it
        // back to 0.
        _shownCollected = animatedCount;
        // The bar's last text is what was collected, exactly.
        if (Text* blocksText = _blocksText.Get(); blocksText && animatedCount < required)
            blocksText->SetText(BlocksText(animatedCount, required));
        co_await Wait::Seconds(PortionPause);
        // An unfilled bar means the last portion was everything left, so continue ends the loop
        // here.
        if (animatedCount < required)
            continue;
        ++animatedLevel;
        animatedCount = 0;
        const WaitHandle levelUp = LevelUp(animatedLevel);
        // Waits for the whole level-up, so the next portion starts on a bar that has already been
        // emptied and relabelled.
        co_await levelUp;
    }
}

// Builds one sequence: the circle shakes while its number fades, a flash spreads, the panel is
// redrawn for the new level, and the flash disappears. Everything it scales or fades is put back
// by the end, so the next level-up can start from the same state.
WaitHandle Experience::LevelUp(int newLevel)
{
    ::Sequence sequence = Tweens::Sequence();
    if (GameObject* circle = _nextLevelCircle.Get()) {
        RectTransform& rect = circle->TransformAs<RectTransform>();
        sequence.Insert(0.0f, Tweens::Scale(rect, LevelUpCircleScale, LevelUpCircleScaleDuration));
        sequence.Insert(0.0f, Tweens::ShakeAnchorPos(rect, LevelUpShakeDuration, LevelUpShakeStrength,
                                                     LevelUpShakeVibrato, LevelUpShakeRandomness, false, false));
    }
    if (Text* next = _nextLevelText.Get())
        sequence.Insert(0.0f, Tweens::Fade(*next, 0.0f, LevelUpShakeDuration));
    sequence.InsertCallback(0.0f, [] {
        if (VibrationManager::Exists())
            VibrationManager::Instance().ContinuousVibrate(LevelUpShakeDuration);
    });

    // Callbacks run seconds after this method returns, so they hold Refs and check that the
    // objects still exist.
    const Ref<Image> flashImage = _nextLevelForegroundCircleImage;
    sequence.InsertCallback(LevelUpFlashAt, [flashImage] {
        if (flashImage)
            flashImage->SetAlpha(1.0f);
        if (SoundManager::Exists())
            SoundManager::Instance().PlayBuySound();
    });
    if (GameObject* flash = _nextLevelForegroundCircle.Get())
        sequence.Insert(LevelUpFlashAt,
                        Tweens::Scale(flash->TransformAs<RectTransform>(), LevelUpFlashScale, LevelUpFlashDuration));

    const Ref<GameObject> circle = _nextLevelCircle;
    const Ref<Text> next = _nextLevelText;
    // SilientUpdate changes the texts but neither the circle's scale nor the number's alpha, so
    // both are restored here, or the new number would stay invisible.
    sequence.InsertCallback(LevelUpRefreshAt, [this, newLevel, circle, next] {
        SilientUpdate(newLevel, 0);
        if (circle)
            circle->transform().SetLocalScale(glm::vec3(1.0f));
        if (next)
            next->SetAlpha(1.0f);
    });
    if (Image* image = flashImage.Get())
        sequence.Insert(LevelUpRefreshAt, Tweens::Fade(*image, 0.0f, LevelUpFlashFadeDuration));

    const Ref<GameObject> flash = _nextLevelForegroundCircle;
    // The flash shrinks back only at 4.0, well after its image has faded out at 2.7, so the jump
    // from 16 to 1 is not seen.
    sequence.InsertCallback(LevelUpDuration, [flash] {
        if (flash)
            flash->transform().SetLocalScale(glm::vec3(1.0f));
    });
    sequence.SetTarget(*this);
    return sequence.Handle();
}

RectTransform& Experience::PanelRect() { return gameObject().TransformAs<RectTransform>(); }

void Experience::SetBadgeTextAlpha(float alpha)
{
    if (Text* badge = _minimazedLevelText.Get())
        badge->SetAlpha(alpha);
}

// Raycasts are turned on only when the fade is complete, while Hide turns them off before its fade
// starts. The group must be set for both.
WaitHandle Experience::Show()
{
    UiGroup& group = *_group;
    group.SetAlpha(0.0f);
    const Ref<UiGroup> shown(group);
    return Tweens::Fade(group, 1.0f, _fadeDuration)
        .OnComplete([shown] {
            if (shown)
                shown->SetBlocksRaycasts(true);
        })
        .Handle();
}

WaitHandle Experience::Hide()
{
    UiGroup& group = *_group;
    group.SetBlocksRaycasts(false);
    return Tweens::Fade(group, 0.0f, _fadeDuration).Handle();
}

// Opens the card. The blocker takes presses from the first moment, but its button is enabled only
// on completion, so the card cannot be closed halfway through opening.
WaitHandle Experience::SwitchToDetails()
{
    const float a = _animateDuration;
    if (Button* badge = _experienceButton.Get())
        badge->gameObject().SetActive(false);
    if (Image* blocker = _blockButtonImage.Get())
        blocker->SetRaycastTarget(true);

    RectTransform& rect = PanelRect();
    ::Sequence sequence = Tweens::Sequence();
    // The swim may have stopped mid-stroke, so the panel is also eased back to its starting
    // height.
    sequence.Insert(0.0f, Tweens::AnchorPosY(rect, _swimPosYStart, a).SetEase(Ease::InOutQuad));
    sequence.Insert(0.0f, Tweens::SizeDelta(rect, _maximazedSize, a).SetEase(Ease::OutExpo));
    if (Image* image = _image.Get()) {
        const Ref<Image> panel(*image);
        sequence.Insert(0.0f, Tweens::To(
                                  *image, [panel] { return panel ? panel->CornerRoundness() : 0.0f; },
                                  BindRef(panel, &Image::SetCornerRoundness), _maximazedCorners, a)
                                  .From(_minimazedCorners)
                                  .SetEase(Ease::OutExpo));
    }
    if (Text* badgeText = _minimazedLevelText.Get())
        sequence.Insert(0.0f, Tweens::Fade(*badgeText, 0.0f, a / 2.0f).From(1.0f).SetEase(Ease::OutExpo));
    if (UiGroup* level = _levelGroup.Get())
        sequence.Insert(0.0f, Tweens::Fade(*level, 0.0f, a).From(1.0f).SetEase(Ease::OutExpo));
    // The details appear in the second half, after the badge number has gone: with a duration of
    // 0.6 they fade in from 0.3 to 0.6.
    if (UiGroup* details = _detailsGroup.Get())
        sequence.Insert(a / 2.0f, Tweens::Fade(*details, 1.0f, a / 2.0f).From(0.0f).SetEase(Ease::OutExpo));
    const Ref<Button> blockButton = _blockButton;
    const Ref<UiGroup> details = _detailsGroup;
    sequence.OnComplete([blockButton, details] {
        if (blockButton)
            blockButton->SetEnabled(true);
        if (details)
            details->SetBlocksRaycasts(true);
    });
    sequence.SetTarget(*this);
    return sequence.Handle();
}

// Closes the card in the reverse order: input to the details goes off first, and the badge becomes
// active again only on completion. The height is not animated here; StartSwimming sets it.
WaitHandle Experience::SwitchToLevel()
{
    const float a = _animateDuration;
    if (Button* blockButton = _blockButton.Get())
        blockButton->SetEnabled(false);
    if (UiGroup* details = _detailsGroup.Get())
        details->SetBlocksRaycasts(false);

    RectTransform& rect = PanelRect();
    ::Sequence sequence = Tweens::Sequence();
    if (UiGroup* details = _detailsGroup.Get())
        sequence.Insert(0.0f, Tweens::Fade(*details, 0.0f, a / 2.0f).From(1.0f).SetEase(Ease::OutExpo));
    if (UiGroup* level = _levelGroup.Get())
        sequence.Insert(a / 4.0f, Tweens::Fade(*level, 1.0f, 0.75f * a).From(0.0f).SetEase(Ease::OutExpo));
    // This fade is the longest part: with a duration of 0.6 it runs from 0.15 to 0.675, while the
    // size and corners finish at 0.6.
    if (Text* badgeText = _minimazedLevelText.Get())
        sequence.Insert(a / 4.0f, Tweens::Fade(*badgeText, 1.0f, a - a / 8.0f).From(0.0f).SetEase(Ease::OutExpo));
    sequence.Insert(a / 4.0f, Tweens::SizeDelta(rect, _minimazedSize, 0.75f * a).SetEase(Ease::OutExpo));
    if (Image* image = _image.Get()) {
        const Ref<Image> panel(*image);
        sequence.Insert(a / 4.0f, Tweens::To(
                                      *image, [panel] { return panel ? panel->CornerRoundness() : 0.0f; },
                                      BindRef(panel, &Image::SetCornerRoundness), _minimazedCorners, 0.75f * a)
                                      .From(_maximazedCorners)
                                      .SetEase(Ease::OutExpo));
    }
    const Ref<Image> blocker = _blockButtonImage;
    const Ref<Button> badge = _experienceButton;
    sequence.OnComplete([blocker, badge] {
        if (blocker)
            blocker->SetRaycastTarget(false);
        if (badge)
            badge->gameObject().SetActive(true);
    });
    sequence.SetTarget(*this);
    return sequence.Handle();
}

void Experience::StartSwimming()
{
    // Ends a swim still running, so that two tweens never move the same height.
    _swimTween.Kill();
    _swimming = true;
    RectTransform& rect = PanelRect();
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, _swimPosYStart});
    // A pixel at a time: the slow drift then changes the picture a few times a second, not every frame,
    // and the menu can sleep in between.
    const Canvas* canvas = Canvas::Of(rect.gameObject());
    // One screen pixel in canvas units: a scale factor of 2 gives 0.5. Without a canvas or a
    // positive factor it is 0, which avoids dividing by zero.
    const float pixel = canvas && canvas->ScaleFactor() > 0.0f ? 1.0f / canvas->ScaleFactor() : 0.0f;
    // A few strokes, then rest: a badge bobbing for ever on a menu left open keeps the device awake.
    _swimTween =
        IdleMotions::Current().Hold(IdleMotions::StopAfterLoops(Tweens::AnchorPosY(rect, _swimPosY, _swimDuration)
                                                                    .SetEase(Ease::InOutQuad)
                                                                    .SetLoops(-1, LoopType::Yoyo)
                                                                    .SetSnapping(pixel),
                                                                SwimLoops));
}

void Experience::StopSwimming()
{
    _swimTween.Kill();
    // Clearing the flag matters as much as the kill: otherwise Update would take the stopped badge
    // for a resting one and start it again.
    _swimming = false;
}

void Experience::Update()
{
    // The flag set with no active tween means the badge is resting; only then is input checked.
    if (!_swimming || _swimTween.IsActive())
        return;
    // A rested badge swims again when the player does something where it shows.
    const UiGroup* group = _group.Get();
    // A fully transparent panel ignores the input, so the swim does not restart while it cannot be
    // seen.
    if (group && group->Alpha() > 0.0f && (Input::PointerPressed() || Input::AnyKeyHeld()))
        StartSwimming();
}

void Experience::ShowArrow()
{
    if (GameObject* arrow = _arrow.Get())
        arrow->SetActive(true);
}

void Experience::HideArrow()
{
    if (GameObject* arrow = _arrow.Get())
        arrow->SetActive(false);
}

bool Experience::ButtonInteractable() const
{
    const Button* badge = _experienceButton.Get();
    return badge && badge->Interactable();
}

void Experience::SetButtonInteractable(bool interactable)
{
    if (Button* badge = _experienceButton.Get())
        badge->SetInteractable(interactable);
}

void Experience::ExperienceButton_OnClick()
{
    // The swim must end first, as it and the opening sequence both move the panel's height.
    StopSwimming();
    SwitchToDetails();
    Engine::Current().Service<Analytics>().LogEvent("perks_open");
}

void Experience::BlockButton_OnClick()
{
    SwitchToLevel();
    // Can start during the closing animation, because the swim moves only the height and the
    // closing changes only size, corners and fades.
    StartSwimming();
}
