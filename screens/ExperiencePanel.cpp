/*
 * Lays out the player's level badge with its details card, and connects the finished parts to the
 * components that run them. Describe turns the constants and the perk table into a layout tree;
 * Wire then looks the built parts up by slash-separated paths, so a part renamed in one must be
 * renamed in the other. Wire gathers what it finds into one SceneData for the Experience component
 * and attaches the click handlers. Both take the open card's size from MaximazedFor, which also
 * runs again whenever the screen is laid out anew.
 */
#include "screens/ExperiencePanel.h"

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "progression/Experience.h"
#include "screens/Description.h"
#include "screens/ElementButton.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"

namespace {
// Near-neutral, so the badge reads apart from the blue board behind it.
constexpr glm::vec4 PanelColor{0.18f, 0.16f, 0.22f, 1.0f};
constexpr glm::vec4 LineColor{0.24f, 0.22f, 0.30f, 1.0f};
constexpr glm::vec4 TrackColor{0.07f, 0.08f, 0.13f, 1.0f};
constexpr glm::vec4 DiscColor{0.30f, 0.78f, 0.48f, 1.0f};
// Alpha is zero, so the glow is there from the start but unseen.
constexpr glm::vec4 FlashColor{1.0f, 0.97f, 0.85f, 0.0f};
constexpr glm::vec4 BubbleColor{0.95f, 0.96f, 1.0f, 1.0f};

// The side is twice CornerRadius: 2 * 85 = 170. Changing one without the other stops the badge
// from being a true disc.
constexpr glm::vec2 MinimazedSize{170.0f, 170.0f};
constexpr glm::vec2 MaximazedSize{900.0f, 960.0f};
// The panel's corner radius is fixed; the roundness multiplier makes the badge a disc and the card a card.
constexpr float CornerRadius = 85.0f;
constexpr float MinimazedCorners = 1.0f;
// 85 * 0.45 gives the open card corners of about 38 units.
constexpr float MaximazedCorners = 0.45f;
constexpr float SwimRise = 15.0f;
constexpr float NextLevelFontSize = 84.0f;
constexpr float MaxLevelFontSize = 58.0f;
constexpr float SwimDuration = 1.5f;
constexpr float FadeDuration = 0.4f;
constexpr float AnimateDuration = 0.6f;

// The name serves twice: as the part's name in the layout and as a path segment in Wire, so it has
// to be unique among its siblings. The icon is a function rather than a sprite, which lets the
// table be constexpr and leaves fetching the sprite to PerkLine.
struct Perk {
    const char* name;
    const UiSprite& (*icon)();
    const char* hint;
};
// HudSprites::Ring takes a number, while Perk::icon points to a function without arguments; these
// three wrappers bridge that.
const UiSprite& Ring1() { return HudSprites::Ring(1); }
const UiSprite& Ring2() { return HudSprites::Ring(2); }
const UiSprite& Ring3() { return HudSprites::Ring(3); }
// Two columns: the block kinds on the left, the rings beside them.
constexpr Perk Perks[] = {
    {"Simple", &HudSprites::SimpleBlock, "perk simple"}, {"Perimeter1", &Ring1, "perk perimeter 1"},
    {"Bomb", &HudSprites::BombBlock, "perk bomb"},       {"Perimeter2", &Ring2, "perk perimeter 2"},
    {"Stone", &HudSprites::StoneBlock, "perk stone"},    {"Perimeter3", &Ring3, "perk perimeter 3"},
};

// Builds one pressable perk plate: the icon at the left, the percentage filling the rest. Wire
// later finds both by the names "Icon" and "Percent" under the perk's own name.
Layout PerkLine(const Perk& perk, int index)
{
    using namespace HudStyle;
    // Parity picks the column and the integer division picks the row, so index 3 lands at x = 205,
    // y = -170 - 1 * 160 = -330. Steps of 410 across and 160 down leave gaps of 20 and 10 between
    // plates of 390 by 150.
    const glm::vec2 offset{index % 2 == 0 ? -205.0f : 205.0f, -170.0f - static_cast<float>(index / 2) * 160.0f};
    return Layout(perk.name)
        .At({0.5f, 1.0f}, {390.0f, 150.0f}, offset)
        .Plate(LineColor, 40.0f)
        .Button()
        .Children({
            Layout("Icon").At({0.0f, 0.5f}, {110.0f, 110.0f}, {24.0f, 0.0f}).Picture(perk.icon()),
            Layout("Percent")
                .Stretch(150.0f, 0.0f, 24.0f, 0.0f)
                .Literal("+0%", 70.0f, TextColor, true, Alignment::MiddleLeft),
        });
}

// The card may not grow past the window.
glm::vec2 MaximazedFor(const Screen::Frame& frame)
{
    using namespace HudStyle;
    // Width and height are capped separately, so a narrow window makes the card narrower without
    // making it shorter. The offsets of the card's contents are fixed and do not scale along.
    return glm::min(MaximazedSize, frame.size - glm::vec2(2.0f * Margin, 2.0f * TopMargin));
}
}

Layout ExperiencePanel::Describe(const Screen::Frame& frame)
{
    using namespace HudStyle;
    std::vector<Layout> details{
        Layout("Title").At({0.5f, 1.0f}, {800.0f, 110.0f}, {0.0f, -40.0f}).Text("perks title", 76.0f, TextColor),
    };
    for (int i = 0; i < 6; ++i)
        details.push_back(PerkLine(Perks[i], i));
    // The bar and the next-level disc share a centre line: -760 - 90 / 2 and -720 - 170 / 2 are
    // both -805. Move them together.
    details.push_back(Layout("Slider")
                          .At({0.5f, 1.0f}, {620.0f, 90.0f}, {-110.0f, -760.0f})
                          .Plate(TrackColor, 45.0f)
                          .Children({
                              Layout("FillArea").Stretch().Add(Layout("Fill").Stretch().Plate(OrangeColor, 45.0f)),
                              Layout("Blocks").Stretch().Literal("", 56.0f, TextColor),
                          }));
    details.push_back(Layout("NextCaption")
                          .At({0.5f, 1.0f}, {260.0f, 50.0f}, {320.0f, -660.0f})
                          .Text("next level", 38.0f, MutedTextColor));
    // The glow added after this repeats the same size and offset, so that it starts exactly over
    // the disc; keep the two in step.
    details.push_back(Layout("NextLevelCircle")
                          .At({0.5f, 1.0f}, {170.0f, 170.0f}, {320.0f, -720.0f})
                          .Animated()
                          .Plate(DiscColor, 85.0f)
                          .Add(Layout("NextLevel").Stretch().Literal("2", NextLevelFontSize, DarkTextColor)));
    // The level-up flash: a soft glow that floods the card from the next-level disc, never a hard-edged sheet.
    details.push_back(Layout("NextLevelForegroundCircle")
                          .At({0.5f, 1.0f}, {170.0f, 170.0f}, {320.0f, -720.0f})
                          .Picture(HudSprites::Glow(), FlashColor));

    // Anchor and pivot are both the lower right corner, so a change of size moves the left and top
    // edges and leaves that corner in place. The details have the full card size from the
    // beginning and hang from the panel's top edge; the mask cuts off whatever the panel has not
    // yet grown to show.
    return Layout("Experience")
        .Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f})
        .Size(MinimazedSize)
        .Offset({-Margin, TopMargin})
        .Animated()
        .Group(0.0f, false)
        .Plate(PanelColor, CornerRadius, true)
        .With([](GameObject& panel) { panel.AddComponent<RectMask>(); })
        .Children({
            // The badge's texts are its button's captions.
            Layout("LevelGroup")
                .Stretch()
                .Group(1.0f, true)
                .Add(Layout("ExperienceButton")
                         .Stretch()
                         .Plate(glm::vec4(0.0f), 0.0f, true)
                         .Button()
                         .Children({
                             // Narrow enough to stay inside the round badge near its top: a longer word shrinks.
                             Layout("Caption")
                                 .At({0.5f, 1.0f}, {118.0f, 40.0f}, {0.0f, -22.0f})
                                 .Text("level", CaptionSize, OrangeColor),
                             Layout("Level")
                                 .At({0.5f, 0.0f}, {150.0f, 90.0f}, {0.0f, 15.0f})
                                 .Literal("1", 84.0f, TextColor),
                         })),
            Layout("DetailsGroup")
                .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
                .Size(MaximazedFor(frame))
                .Group(0.0f, false)
                .Children(std::move(details)),
            // The hint bubble sits over the card's foot, drawn over the perks; a tap anywhere on the card closes it.
            Layout("DescriptionBlockButton").Stretch().Plate(glm::vec4(0.0f), 0.0f, true).Button().Inactive(),
            Layout("Description")
                .At({0.5f, 0.0f}, {820.0f, 230.0f}, {0.0f, 30.0f})
                .Group(0.0f, false)
                .Plate(BubbleColor, 48.0f)
                .Children({
                    Layout("Icon").At({0.0f, 0.5f}, {140.0f, 140.0f}, {30.0f, 0.0f}).Picture(HudSprites::NoBlock()),
                    Layout("Text")
                        .Stretch(200.0f, 10.0f, 30.0f, 10.0f)
                        .Literal("", 48.0f, DarkTextColor, true, Alignment::MiddleLeft)
                        .Wrapped(),
                }),
        });
}

// Needs the parts from Describe to exist already, since it looks each one up by path. The
// component it returns lives on the "Experience" part; GameCanvas goes on to give it the
// tutorial's arrow.
Experience& ExperiencePanel::Wire(Screen& screen, Button& blockButton)
{
    Experience& experience = screen.Part("Experience").AddComponent<Experience>();
    const std::string root = "Experience/";
    Experience::SceneData data;
    data.minimazedSize = MinimazedSize;
    data.minimazedCorners = MinimazedCorners;
    // Right for the present window only; the Relaid listener at the end keeps it up to date.
    data.maximazedSize = MaximazedFor(screen.CurrentFrame());
    data.maximazedCorners = MaximazedCorners;
    // The same height as the panel's offset in Describe, so the swim begins where the badge rests
    // and reaches 15 units above it.
    data.swimPosYStart = HudStyle::TopMargin;
    data.swimPosY = HudStyle::TopMargin + SwimRise;
    data.swimDuration = SwimDuration;
    data.fadeDuration = FadeDuration;
    data.animateDuration = AnimateDuration;
    data.maxLevelFontSize = MaxLevelFontSize;
    data.group = &screen.Part<UiGroup>("Experience");
    data.image = &screen.Part<Image>("Experience");
    // Set at once, so that the panel has the badge's shape before any animation touches it.
    data.image->SetCornerRoundness(MinimazedCorners);
    data.levelGroup = &screen.Part<UiGroup>(root + "LevelGroup");
    data.detailsGroup = &screen.Part<UiGroup>(root + "DetailsGroup");
    data.experienceButton = &screen.Part<Button>(root + "LevelGroup/ExperienceButton");
    data.minimazedLevelText = &screen.Part<Text>(root + "LevelGroup/ExperienceButton/Level");
    const std::string details = root + "DetailsGroup/";
    Text* percents[6] = {};
    ::Description& description = screen.Part(root + "Description").AddComponent<::Description>();
    description.SetParts(&screen.Part<UiGroup>(root + "Description"), &screen.Part<Image>(root + "Description/Icon"),
                         &screen.Part<Text>(root + "Description/Text"),
                         &screen.Part<Button>(root + "DescriptionBlockButton"));
    // The listeners hold a Ref instead of a plain reference, so a click can be checked against a
    // component that is already gone.
    const Ref<::Description> closing(description);
    screen.OnClick(root + "DescriptionBlockButton", BindRef(closing, &::Description::Hide));
    // Runs over the same six entries in the same order as Describe, so percents[i] belongs to
    // Perks[i].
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
    // The table alternates between the columns: even indices are block kinds, odd ones are rings.
    // Reordering Perks means reordering these six lines, or the percentages would appear beside
    // the wrong icons.
    data.simpleText = percents[0];
    data.perimeter1Text = percents[1];
    data.bombText = percents[2];
    data.perimeter2Text = percents[3];
    data.stoneText = percents[4];
    data.perimeter3Text = percents[5];
    auto& slider = screen.Part(details + "Slider").AddComponent<Slider>();
    slider.SetFillRect(&screen.Part(details + "Slider/FillArea/Fill").TransformAs<RectTransform>());
    // The bar only displays progress; the player cannot drag it.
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
    // May be null, hence the check before the raycast target is changed.
    data.blockButtonImage = blockButton.gameObject().GetComponent<Image>();
    blockButton.gameObject().SetActive(true);
    // GameCanvas::BackButton takes an enabled, interactable block button as a sign that the
    // details are open. Left enabled here, it would be offered to the back key while there is
    // nothing to close.
    blockButton.SetEnabled(false);
    if (data.blockButtonImage)
        data.blockButtonImage->SetRaycastTarget(false);
    // Comes after the fields are filled and before the handlers below are attached, so no click
    // reaches the component without its parts.
    experience.SetSceneData(data);

    const Ref<Experience> self(experience);
    screen.OnClick(root + "LevelGroup/ExperienceButton", BindRef(self, &Experience::ExperienceButton_OnClick));
    blockButton.OnClick().Add(BindRef(self, &Experience::BlockButton_OnClick));
    // A resized window changes how large the card may grow. Without this the component would keep
    // the limit computed when it was wired.
    screen.Relaid.Add([self](const Screen::Frame& frame) {
        if (self)
            self->SetMaximazedSize(MaximazedFor(frame));
    });
    return experience;
}
