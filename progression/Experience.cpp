#include "progression/Experience.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiTweens.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "progression/Scores.h"
#include "screens/Description.h"
#include "screens/ElementButton.h"
#include "screens/GameCanvas.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"

namespace {
constexpr float LevelUpCircleScale = 1.1f;
constexpr float LevelUpCircleScaleDuration = 0.25f;
constexpr float LevelUpShakeDuration = 2.0f;
constexpr float LevelUpShakeStrength = 3.0f;
constexpr int LevelUpShakeVibrato = 50;
constexpr float LevelUpShakeRandomness = 90.0f;
constexpr float LevelUpFlashAt = 2.0f;
constexpr float LevelUpFlashScale = 50.0f;
constexpr float LevelUpFlashDuration = 1.0f;
constexpr float LevelUpRefreshAt = 2.2f;
constexpr float LevelUpFlashFadeDuration = 0.5f;

std::string BlocksText(int collected, int required) { return std::to_string(collected) + "/" + std::to_string(required); }

// Near-neutral, so the badge reads apart from the blue board behind it.
constexpr glm::vec4 PanelColor{0.18f, 0.16f, 0.22f, 1.0f};
constexpr glm::vec4 LineColor{0.24f, 0.22f, 0.30f, 1.0f};
constexpr glm::vec4 TrackColor{0.07f, 0.08f, 0.13f, 1.0f};
constexpr glm::vec4 DiscColor{0.30f, 0.78f, 0.48f, 1.0f};
constexpr glm::vec4 FlashColor{1.0f, 0.97f, 0.85f, 0.0f};
constexpr glm::vec4 BubbleColor{0.95f, 0.96f, 1.0f, 1.0f};

constexpr glm::vec2 MinimazedSize{170.0f, 170.0f};
constexpr glm::vec2 MaximazedSize{900.0f, 960.0f};
// The panel's corner radius is fixed; the roundness multiplier makes the badge a disc and the card a card.
constexpr float CornerRadius = 85.0f;
constexpr float MinimazedCorners = 1.0f;
constexpr float MaximazedCorners = 0.45f;
constexpr float SwimRise = 15.0f;
constexpr float NextLevelFontSize = 84.0f;
constexpr float MaxLevelFontSize = 58.0f;
constexpr float SwimDuration = 1.5f;
constexpr float FadeDuration = 0.4f;
constexpr float AnimateDuration = 0.6f;

struct Perk {
    const char* name;
    const UiSprite& (*icon)();
    const char* hint;
};
const UiSprite& Ring1() { return HudSprites::Ring(1); }
const UiSprite& Ring2() { return HudSprites::Ring(2); }
const UiSprite& Ring3() { return HudSprites::Ring(3); }
// Two columns: the block kinds on the left, the rings beside them.
constexpr Perk Perks[] = {
    {"Simple", &HudSprites::SimpleBlock, "perk simple"}, {"Perimeter1", &Ring1, "perk perimeter 1"},
    {"Bomb", &HudSprites::BombBlock, "perk bomb"},       {"Perimeter2", &Ring2, "perk perimeter 2"},
    {"Stone", &HudSprites::StoneBlock, "perk stone"},    {"Perimeter3", &Ring3, "perk perimeter 3"},
};

Layout PerkLine(const Perk& perk, int index)
{
    using namespace HudStyle;
    const glm::vec2 offset{index % 2 == 0 ? -205.0f : 205.0f, -170.0f - static_cast<float>(index / 2) * 160.0f};
    return Layout(perk.name).At({0.5f, 1.0f}, {390.0f, 150.0f}, offset).Plate(LineColor, 40.0f).Button().Children({
        Layout("Icon").At({0.0f, 0.5f}, {110.0f, 110.0f}, {24.0f, 0.0f}).Picture(perk.icon()),
        Layout("Percent").Stretch(150.0f, 0.0f, 24.0f, 0.0f).Literal("+0%", 70.0f, TextColor, true, Alignment::MiddleLeft),
    });
}

// The card may not grow past the window.
glm::vec2 MaximazedFor(const Screen::Frame& frame)
{
    using namespace HudStyle;
    return glm::min(MaximazedSize, frame.size - glm::vec2(2.0f * Margin, 2.0f * TopMargin));
}
}

Layout Experience::Describe(const Screen::Frame& frame)
{
    using namespace HudStyle;
    std::vector<Layout> details{
        Layout("Title").At({0.5f, 1.0f}, {800.0f, 110.0f}, {0.0f, -40.0f}).Text("perks title", 76.0f, TextColor),
    };
    for (int i = 0; i < 6; ++i)
        details.push_back(PerkLine(Perks[i], i));
    details.push_back(Layout("Slider").At({0.5f, 1.0f}, {620.0f, 90.0f}, {-110.0f, -760.0f}).Plate(TrackColor, 45.0f).Children({
        Layout("FillArea").Stretch().Add(Layout("Fill").Stretch().Plate(OrangeColor, 45.0f)),
        Layout("Blocks").Stretch().Literal("", 56.0f, TextColor),
    }));
    details.push_back(Layout("NextCaption").At({0.5f, 1.0f}, {260.0f, 50.0f}, {320.0f, -660.0f}).Text("next level", 38.0f, MutedTextColor));
    details.push_back(Layout("NextLevelCircle").At({0.5f, 1.0f}, {170.0f, 170.0f}, {320.0f, -720.0f}).Animated().Plate(DiscColor, 85.0f)
                          .Add(Layout("NextLevel").Stretch().Literal("2", NextLevelFontSize, DarkTextColor)));
    details.push_back(Layout("NextLevelForegroundCircle").At({0.5f, 1.0f}, {170.0f, 170.0f}, {320.0f, -720.0f}).Plate(FlashColor, 85.0f));

    return Layout("Experience").Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}).Size(MinimazedSize)
        .Offset({-Margin, TopMargin}).Animated().Group(0.0f, false).Plate(PanelColor, CornerRadius, true)
        .With([](GameObject& panel) { panel.AddComponent<RectMask>(); })
        .Children({
            // The badge's texts are its button's captions.
            Layout("LevelGroup").Stretch().Group(1.0f, true).Add(
                Layout("ExperienceButton").Stretch().Plate(glm::vec4(0.0f), 0.0f, true).Button().Children({
                    Layout("Caption").At({0.5f, 1.0f}, {150.0f, 40.0f}, {0.0f, -16.0f}).Text("level", CaptionSize, OrangeColor),
                    Layout("Level").At({0.5f, 0.0f}, {150.0f, 90.0f}, {0.0f, 15.0f}).Literal("1", 84.0f, TextColor),
                })),
            Layout("DetailsGroup").Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}).Size(MaximazedFor(frame)).Group(0.0f, false)
                .Children(std::move(details)),
            // The hint bubble sits over the card's foot, drawn over the perks; a tap anywhere on the card closes it.
            Layout("DescriptionBlockButton").Stretch().Plate(glm::vec4(0.0f), 0.0f, true).Button().Inactive(),
            Layout("Description").At({0.5f, 0.0f}, {820.0f, 230.0f}, {0.0f, 30.0f}).Group(0.0f, false).Plate(BubbleColor, 48.0f).Children({
                Layout("Icon").At({0.0f, 0.5f}, {140.0f, 140.0f}, {30.0f, 0.0f}).Picture(HudSprites::NoBlock()),
                Layout("Text").Stretch(200.0f, 10.0f, 30.0f, 10.0f).Literal("", 48.0f, DarkTextColor, true, Alignment::MiddleLeft).Wrapped(),
            }),
        });
}

void Experience::Wire(Screen& screen, Button& blockButton)
{
    const std::string root = "Experience/";
    SceneData data;
    data.minimazedSize = MinimazedSize;
    data.minimazedCorners = MinimazedCorners;
    data.maximazedSize = MaximazedFor(screen.CurrentFrame());
    data.maximazedCorners = MaximazedCorners;
    data.swimPosYStart = HudStyle::TopMargin;
    data.swimPosY = HudStyle::TopMargin + SwimRise;
    data.swimDuration = SwimDuration;
    data.fadeDuration = FadeDuration;
    data.animateDuration = AnimateDuration;
    data.maxLevelFontSize = MaxLevelFontSize;
    data.group = &screen.Part<UiGroup>("Experience");
    data.image = &screen.Part<Image>("Experience");
    data.image->SetCornerRoundness(MinimazedCorners);
    data.levelGroup = &screen.Part<UiGroup>(root + "LevelGroup");
    data.detailsGroup = &screen.Part<UiGroup>(root + "DetailsGroup");
    data.experienceButton = &screen.Part<Button>(root + "LevelGroup/ExperienceButton");
    data.minimazedLevelText = &screen.Part<Text>(root + "LevelGroup/ExperienceButton/Level");
    const std::string details = root + "DetailsGroup/";
    Text* percents[6] = {};
    ::Description& description = screen.Part(root + "Description").AddComponent<::Description>();
    description.SetParts(&screen.Part<UiGroup>(root + "Description"), &screen.Part<Image>(root + "Description/Icon"),
                         &screen.Part<Text>(root + "Description/Text"), &screen.Part<Button>(root + "DescriptionBlockButton"));
    const Ref<::Description> closing(description);
    screen.OnClick(root + "DescriptionBlockButton", [closing] {
        if (closing)
            closing->Hide();
    });
    for (int i = 0; i < 6; ++i) {
        const std::string line = details + Perks[i].name;
        percents[i] = &screen.Part<Text>(line + "/Percent");
        auto& element = screen.Part(line).AddComponent<ElementButton>();
        element.SetParts(&screen.Part<Image>(line + "/Icon"), percents[i], &description);
        const Ref<ElementButton> hint(element);
        const std::string code = Perks[i].hint;
        screen.OnClick(line, [hint, code] {
            if (hint)
                hint->ShowHint(code);
        });
    }
    data.simpleText = percents[0];
    data.perimeter1Text = percents[1];
    data.bombText = percents[2];
    data.perimeter2Text = percents[3];
    data.stoneText = percents[4];
    data.perimeter3Text = percents[5];
    auto& slider = screen.Part(details + "Slider").AddComponent<Slider>();
    slider.SetFillRect(&screen.Part(details + "Slider/FillArea/Fill").TransformAs<RectTransform>());
    slider.SetInteractable(false);
    data.slider = &slider;
    data.blocksText = &screen.Part<Text>(details + "Slider/Blocks");
    data.nextLevelText = &screen.Part<Text>(details + "NextLevelCircle/NextLevel");
    data.nextLevelCircle = &screen.Part(details + "NextLevelCircle").TransformAs<RectTransform>();
    data.nextLevelForegroundCircle = &screen.Part(details + "NextLevelForegroundCircle").TransformAs<RectTransform>();
    data.nextLevelForegroundCircleImage = &screen.Part<Image>(details + "NextLevelForegroundCircle");
    data.description = &description;

    // Present but asleep until the details open: it neither takes nor swallows presses.
    data.blockButton = &blockButton;
    data.blockButtonImage = blockButton.gameObject().GetComponent<Image>();
    blockButton.gameObject().SetActive(true);
    blockButton.SetEnabled(false);
    if (data.blockButtonImage)
        data.blockButtonImage->SetRaycastTarget(false);
    SetSceneData(data);

    const Ref<Experience> self(*this);
    screen.OnClick(root + "LevelGroup/ExperienceButton", [self] {
        if (self)
            self->ExperienceButton_OnClick();
    });
    blockButton.OnClick().Add([self] {
        if (self)
            self->BlockButton_OnClick();
    });
    screen.Relaid.Add([self](const Screen::Frame& frame) {
        if (self)
            self->_maximazedSize = MaximazedFor(frame);
    });
}

void Experience::SetLevels(const Levels* levels)
{
    _levels = levels;
    if (_levels)
        SilientUpdate(0, 0);
}

std::string Experience::FormatBonus(float value)
{
    // Two decimals at the most, without trailing zeros, always with a point: the invariant culture.
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", rounded == 0.0 ? 0.0 : rounded);
    std::string number(digits);
    while (!number.empty() && number.back() == '0')
        number.pop_back();
    if (!number.empty() && number.back() == '.')
        number.pop_back();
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
    _nextLevelForegroundCircle = data.nextLevelForegroundCircle ? &data.nextLevelForegroundCircle->gameObject() : nullptr;
    _nextLevelForegroundCircleImage = data.nextLevelForegroundCircleImage;
    _arrow = data.arrow ? &data.arrow->gameObject() : nullptr;
    if (data.levels)
        _levels = data.levels;
    _description = data.description;
    _maxLevelFontSize = data.maxLevelFontSize;
    if (Text* next = _nextLevelText.Get())
        _nextLevelFontSize = next->FontSize();
}

int Experience::StoredLevel() const { return _record ? _record->Level() : _level; }

int Experience::Level() const
{
    const int stored = StoredLevel();
    // A record from an older table, or a damaged one, must not stop generation: it counts as the nearest level.
    return _levels ? _levels->Clamp(stored) : stored;
}

int Experience::CollectedBlocks() const { return _record ? _record->CollectedBlocks() : _collectedBlocks; }

void Experience::WriteLevel(int value)
{
    if (_record)
        _record->WriteLevel(value);
    else
        _level = value;
}

void Experience::WriteCollectedBlocks(int value)
{
    if (_record)
        _record->WriteCollectedBlocks(value);
    else
        _collectedBlocks = value;
}

bool Experience::IsMaxLevel() const { return _levels->Count() == Level() + 1; }

const LevelData& Experience::CurrentLevel() const
{
    return _levels->LevelsDatas()[static_cast<std::size_t>(Level())];
}

LevelBonuses Experience::CurrentLevelBonuses() const
{
    const LevelData& level = CurrentLevel();
    return {level.SimplePercent(),     level.BombPercent(),       level.StonePercent(),
            level.Perimeter1Percent(), level.Perimeter2Percent(), level.Perimeter3Percent()};
}

void Experience::SilientUpdateFromFile()
{
    if (_levels && StoredLevel() != Level())
        Log::Error("The saved level " + std::to_string(StoredLevel()) + " is not in the level table; level " +
                   std::to_string(Level()) + " is shown");
    SilientUpdate(Level(), CollectedBlocks());
}

void Experience::SilientUpdate(int levelIndex, int collectedBlocks)
{
    const int index = _levels->Clamp(levelIndex);
    const LevelData& d = _levels->LevelsDatas()[static_cast<std::size_t>(index)];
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
    if (badge)
        badge->SetText(std::to_string(levelIndex + 1));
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
    const int startLevel = Level();
    const int startCollected = CollectedBlocks();
    if (StoredLevel() != startLevel)
        WriteLevel(startLevel);
    // The record is settled before the first wait, so the progress is right even if the animation is cut short.
    int left = blocks;
    while (left > 0) {
        if (Level() >= _levels->LastIndex())
            break;
        const int need = _levels->LevelsDatas()[static_cast<std::size_t>(Level())].BlocksCount();
        int take = left;
        if (need < CollectedBlocks() + left) {
            take = std::max(0, need - CollectedBlocks());
            left -= take;
        } else {
            left = 0;
        }
        WriteCollectedBlocks(CollectedBlocks() + take);
        if (CollectedBlocks() >= need) {
            WriteLevel(Level() + 1);
            WriteCollectedBlocks(0);
        }
    }
    return StartRoutine(AnimateRoutine(blocks, startLevel, startCollected));
}

WaitHandle Experience::SimulateIncreaseBlocks(int blocks, int level, int collectedBlocks)
{
    return StartRoutine(AnimateRoutine(blocks, _levels->Clamp(level), collectedBlocks));
}

Routine Experience::AnimateRoutine(int blocks, int level, int collectedBlocks)
{
    int left = blocks;
    int animatedLevel = level;
    int animatedCount = collectedBlocks;
    while (left > 0 && animatedLevel < _levels->LastIndex()) {
        const int required = _levels->LevelsDatas()[static_cast<std::size_t>(animatedLevel)].BlocksCount();
        int portion = left;
        if (required < animatedCount + left) {
            portion = std::max(0, required - animatedCount);
            left = left + animatedCount - required;
        } else {
            left = 0;
        }

        if (GameCanvas::Exists())
            GameCanvas::Instance().ClearBlocksScore(PortionDuration, portion);
        else if (Scores::Exists())
            Scores::Instance().ClearBlocksScore(PortionDuration, portion);

        if (Slider* slider = _slider.Get()) {
            const Ref<Slider> bar(*slider);
            const Ref<Text> blocksText = _blocksText;
            const float end = static_cast<float>(animatedCount + portion) / static_cast<float>(required);
            // Named before the wait: g++ 12 mishandles a temporary that lives across a co_await.
            const WaitHandle filled = Tweens::To(
                         *slider, [bar] { return bar ? bar->Value() : 0.0f; },
                         [bar, blocksText, required](const float& value) {
                             if (bar)
                                 bar->SetValueWithoutNotify(value);
                             if (blocksText)
                                 blocksText->SetText(BlocksText(static_cast<int>(value * static_cast<float>(required)),
                                                                required));
                         },
                         end, PortionDuration)
                         .SetEase(Ease::Linear)
                                          .Handle();
            co_await filled;
        } else {
            co_await Wait::Seconds(PortionDuration);
        }
        animatedCount += portion;
        co_await Wait::Seconds(PortionPause);
        if (animatedCount < required)
            continue;
        ++animatedLevel;
        animatedCount = 0;
        const WaitHandle levelUp = LevelUp(animatedLevel);
        co_await levelUp;
    }
}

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

WaitHandle Experience::SwitchToDetails()
{
    const float a = _animateDuration;
    if (Button* badge = _experienceButton.Get())
        badge->gameObject().SetActive(false);
    if (Image* blocker = _blockButtonImage.Get())
        blocker->SetRaycastTarget(true);

    RectTransform& rect = PanelRect();
    ::Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::AnchorPosY(rect, _swimPosYStart, a).SetEase(Ease::InOutQuad));
    sequence.Insert(0.0f, Tweens::SizeDelta(rect, _maximazedSize, a).SetEase(Ease::OutExpo));
    if (Image* image = _image.Get()) {
        const Ref<Image> panel(*image);
        sequence.Insert(0.0f, Tweens::To(
                                  *image, [panel] { return panel ? panel->CornerRoundness() : 0.0f; },
                                  [panel](const float& value) {
                                      if (panel)
                                          panel->SetCornerRoundness(value);
                                  },
                                  _maximazedCorners, a)
                                  .From(_minimazedCorners)
                                  .SetEase(Ease::OutExpo));
    }
    if (Text* badgeText = _minimazedLevelText.Get())
        sequence.Insert(0.0f, Tweens::Fade(*badgeText, 0.0f, a / 2.0f).From(1.0f).SetEase(Ease::OutExpo));
    if (UiGroup* level = _levelGroup.Get())
        sequence.Insert(0.0f, Tweens::Fade(*level, 0.0f, a).From(1.0f).SetEase(Ease::OutExpo));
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
    if (Text* badgeText = _minimazedLevelText.Get())
        sequence.Insert(a / 4.0f, Tweens::Fade(*badgeText, 1.0f, a - a / 8.0f).From(0.0f).SetEase(Ease::OutExpo));
    sequence.Insert(a / 4.0f, Tweens::SizeDelta(rect, _minimazedSize, 0.75f * a).SetEase(Ease::OutExpo));
    if (Image* image = _image.Get()) {
        const Ref<Image> panel(*image);
        sequence.Insert(a / 4.0f, Tweens::To(
                                      *image, [panel] { return panel ? panel->CornerRoundness() : 0.0f; },
                                      [panel](const float& value) {
                                          if (panel)
                                              panel->SetCornerRoundness(value);
                                      },
                                      _minimazedCorners, 0.75f * a)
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
    _swimTween.Kill();
    RectTransform& rect = PanelRect();
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, _swimPosYStart});
    _swimTween = Tweens::AnchorPosY(rect, _swimPosY, _swimDuration).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
}

void Experience::StopSwimming() { _swimTween.Kill(); }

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
    _swimTween.Kill();
    SwitchToDetails();
    Engine::Current().Service<Analytics>().LogEvent("perks_open");
}

void Experience::BlockButton_OnClick()
{
    SwitchToLevel();
    StartSwimming();
}
