/*
 * Builds the experience panel as a tree of UI objects and collects pointers to its parts in one
 * SceneData, which the Experience component receives at the end. The panel holds two views in the
 * same place, the badge and the details card, with a hint bubble above them; the groups' starting
 * alphas decide which one shows. Creation order matters, since later siblings lie over earlier
 * ones for both drawing and presses. Clicks on the badge and on the caller's block button are
 * forwarded to Experience, while taps on perks go to the hint bubble.
 */
#include "scene/ExperienceBuilder.h"

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "localisation/Localizator.h"
#include "progression/Experience.h"
#include "progression/Levels.h"
#include "scene/HudSprites.h"
#include "screens/Description.h"
#include "screens/ElementButton.h"

namespace {
using Kind = GameObject::TransformKind;

// Near-neutral, so the badge reads apart from the blue board behind it.
constexpr glm::vec4 PanelColor{0.18f, 0.16f, 0.22f, 0.95f};
constexpr glm::vec4 LineColor{0.20f, 0.23f, 0.35f, 1.0f};
constexpr glm::vec4 TrackColor{0.07f, 0.08f, 0.13f, 1.0f};
constexpr glm::vec4 FillColor{0.98f, 0.62f, 0.22f, 1.0f};
constexpr glm::vec4 DiscColor{0.30f, 0.78f, 0.48f, 1.0f};
// The alpha is 0, so the flash disc starts invisible over the next level's disc.
constexpr glm::vec4 FlashColor{1.0f, 0.97f, 0.85f, 0.0f};
constexpr glm::vec4 BubbleColor{0.95f, 0.96f, 1.0f, 1.0f};
constexpr glm::vec4 TextColor{0.95f, 0.96f, 1.0f, 1.0f};
constexpr glm::vec4 MutedTextColor{0.66f, 0.72f, 0.85f, 1.0f};
constexpr glm::vec4 DarkTextColor{0.12f, 0.10f, 0.10f, 1.0f};

constexpr glm::vec2 MinimazedSize{170.0f, 170.0f};
// The badge keeps the lower right corner, across from the help button; the card grows from there.
constexpr glm::vec2 Corner{1.0f, 0.0f};
constexpr float CornerMargin = 60.0f;
constexpr glm::vec2 MaximazedSize{900.0f, 960.0f};
// The panel's corner radius is fixed; the roundness multiplier makes the badge a disc and the card a card.
constexpr float CornerRadius = 85.0f;
// The fixed radius of 85 is half the badge's 170 side, so at a multiplier of 1 the rounded corners
// meet in a full circle. Changing MinimazedSize alone would break the disc.
constexpr float MinimazedCorners = 1.0f;
constexpr float MaximazedCorners = 0.45f;
constexpr float NextLevelFontSize = 84.0f;
constexpr float MaxLevelFontSize = 58.0f;

// A rectangle child: anchored at `anchor` of the parent (its pivot there too), of that size, offset.
RectTransform& Box(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {})
{
    auto& rect = GameObject::Create(name, parent, Kind::Rect).TransformAs<RectTransform>();
    // With both anchors on one point the size delta is the size itself and does not follow the
    // parent. As the pivot is the same point, the offset is measured from edge to edge: anchor (1,
    // 0) with x = -60 leaves a 60 unit gap at the parent's right side.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

RectTransform& Fill(GameObject& parent, const char* name)
{
    auto& rect = GameObject::Create(name, parent, Kind::Rect).TransformAs<RectTransform>();
    rect.StretchToParent();
    return rect;
}

// Raycasts are off unless asked for, so a decorative image does not catch a press meant for the
// button under it. An image that serves as a button's target has to pass true.
Image& Shape(RectTransform& rect, const glm::vec4& color, float radius, bool raycast = false)
{
    auto& image = rect.gameObject().AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    image.SetRaycastTarget(raycast);
    return image;
}

Text& Words(RectTransform& rect, float size, const glm::vec4& color, Alignment alignment = Alignment::MiddleCenter)
{
    auto& text = rect.gameObject().AddComponent<Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetBold(true);
    text.SetAlignment(alignment);
    return text;
}

// No words are set here: the code names the localised text, and the Localizator on the same object
// is given the Text it has to fill.
void Translate(Text& text, const char* code)
{
    auto& localizator = text.gameObject().AddComponent<Localizator>();
    localizator.SetText(&text);
    localizator.SetCode(code);
}

// Alpha and raycast blocking are separate settings. A view at alpha 0 that still blocked raycasts
// would take presses while invisible, so hidden views are made with 0 and false together.
UiGroup& GroupOn(RectTransform& rect, float alpha, bool blocksRaycasts)
{
    auto& group = rect.gameObject().AddComponent<UiGroup>();
    group.SetAlpha(alpha);
    group.SetBlocksRaycasts(blocksRaycasts);
    return group;
}

// What differs between two perk lines. The icon is dereferenced without a test, so it must not be
// null, and the hint is a code handed to ElementButton rather than text to show. Nothing keeps a
// pointer to the struct itself, so it may live on the stack of Build.
struct Perk {
    const char* name;
    const UiSprite* icon;
    const char* hint;
};

// A perk line: its icon and its percent on a plate; a tap opens the hint bubble.
Text& PerkLine(GameObject& details, const Perk& perk, glm::vec2 offset, Description& description)
{
    RectTransform& line = Box(details, perk.name, {0.5f, 1.0f}, {390.0f, 150.0f}, offset);
    Image& plate = Shape(line, LineColor, 40.0f, true);
    auto& button = line.gameObject().AddComponent<Button>();
    button.SetTargetGraphic(&plate);
    RectTransform& iconRect = Box(line.gameObject(), "Icon", {0.0f, 0.5f}, {110.0f, 110.0f}, {24.0f, 0.0f});
    Image& icon = Shape(iconRect, glm::vec4(1.0f), 0.0f);
    icon.SetSprite(*perk.icon);
    RectTransform& percentRect = Fill(line.gameObject(), "Percent");
    // The icon ends 24 + 110 = 134 units from the plate's left side, so an inset of 150 leaves 16
    // units between it and the percent.
    percentRect.StretchToParent(150.0f, 0.0f, 24.0f, 0.0f);
    Text& percent = Words(percentRect, 70.0f, TextColor, Alignment::MiddleLeft);
    percent.SetText("+0%");
    auto& element = line.gameObject().AddComponent<ElementButton>();
    element.SetParts(&icon, &percent, &description);
    // The handler holds a Ref and tests it at each click instead of trusting a plain reference to
    // outlive the button's event. The code is copied into a string that the handler owns.
    const Ref<ElementButton> hint(element);
    const std::string code = perk.hint;
    button.OnClick().Add([hint, code] {
        if (hint)
            hint->ShowHint(code);
    });
    return percent;
}
}

Experience& ExperienceBuilder::Build(GameObject& parent, Button& blockButton, Image& blockButtonImage,
                                     const Levels& levels)
{
    Experience::SceneData data;
    data.minimazedSize = MinimazedSize;
    data.minimazedCorners = MinimazedCorners;
    data.maximazedSize = MaximazedSize;
    data.maximazedCorners = MaximazedCorners;
    data.swimPosYStart = SwimPosYStart;
    data.swimPosY = SwimPosY;
    // The table goes in by address, not as a copy, so the pointer is good only as long as the
    // caller's Levels object stays alive and in place.
    data.levels = &levels;
    data.maxLevelFontSize = MaxLevelFontSize;

    RectTransform& panel = Box(parent, "Experience", Corner, MinimazedSize, {-CornerMargin, SwimPosYStart});
    // A sibling index means something only among children of one parent, so the reordering below
    // is skipped when the block button hangs elsewhere. A button at index 4 puts the panel at 5,
    // and whatever followed the button stays above the panel.
    GameObject& root = panel.gameObject();
    // Over the block button that closes its details, under whatever the HUD draws later (the dialogs).
    if (blockButton.transform().Parent() == &parent.transform())
        root.transform().SetSiblingIndex(blockButton.transform().GetSiblingIndex() + 1);
    // The whole panel starts invisible and lets presses through. The groups inside have their own
    // state: the badge view starts open and the details closed, so the badge is what appears once
    // this outer group is shown.
    data.group = &GroupOn(panel, 0.0f, false);
    data.image = &Shape(panel, PanelColor, CornerRadius, true);
    data.image->SetCornerRoundness(MinimazedCorners);
    // The level-up's flash grows far past the card: the card keeps it inside.
    root.AddComponent<RectMask>();

    // The level view: the badge with the level number.
    RectTransform& levelRect = Fill(root, "LevelGroup");
    data.levelGroup = &GroupOn(levelRect, 1.0f, true);
    RectTransform& badgeRect = Fill(levelRect.gameObject(), "ExperienceButton");
    // A fully transparent image draws nothing but still gives the button an area that can be
    // pressed, here the whole badge.
    Image& badgeTarget = Shape(badgeRect, glm::vec4(0.0f), 0.0f, true);
    auto& badge = badgeRect.gameObject().AddComponent<Button>();
    badge.SetTargetGraphic(&badgeTarget);
    data.experienceButton = &badge;
    RectTransform& caption = Box(levelRect.gameObject(), "Caption", {0.5f, 1.0f}, {170.0f, 50.0f}, {0.0f, -24.0f});
    Translate(Words(caption, 30.0f, FillColor), "level");
    RectTransform& number = Box(levelRect.gameObject(), "Level", {0.5f, 0.5f}, {170.0f, 100.0f}, {0.0f, -14.0f});
    data.minimazedLevelText = &Words(number, 84.0f, TextColor);

    // The details view, laid out for the open card from its top.
    RectTransform& detailsRect = Box(root, "DetailsGroup", {0.5f, 1.0f}, MaximazedSize);
    // The details have the open card's fixed size instead of stretching with the panel. While the
    // panel is still small the layout keeps its proportions, and the root's mask cuts off what
    // lies outside.
    data.detailsGroup = &GroupOn(detailsRect, 0.0f, false);
    GameObject& details = detailsRect.gameObject();
    RectTransform& title = Box(details, "Title", {0.5f, 1.0f}, {800.0f, 110.0f}, {0.0f, -40.0f});
    Translate(Words(title, 76.0f, TextColor), "perks title");

    // The hint bubble sits over the card's foot, drawn over the perks; a tap anywhere on the card closes it.
    RectTransform& closer = Fill(root, "DescriptionBlockButton");
    // This invisible layer is created after the badge and the details, so while it is active it
    // takes each tap on the card before a perk or the badge can. The bubble above it has no
    // raycast target, so a tap on the bubble reaches this layer too.
    Image& closerImage = Shape(closer, glm::vec4(0.0f), 0.0f, true);
    auto& closerButton = closer.gameObject().AddComponent<Button>();
    closerButton.SetTargetGraphic(&closerImage);
    RectTransform& bubble = Box(root, "Description", {0.5f, 0.0f}, {820.0f, 230.0f}, {0.0f, 30.0f});
    UiGroup& bubbleGroup = GroupOn(bubble, 0.0f, false);
    Shape(bubble, BubbleColor, 48.0f);
    RectTransform& bubbleIconRect = Box(bubble.gameObject(), "Icon", {0.0f, 0.5f}, {140.0f, 140.0f}, {30.0f, 0.0f});
    Image& bubbleIcon = Shape(bubbleIconRect, glm::vec4(1.0f), 0.0f);
    RectTransform& bubbleTextRect = Fill(bubble.gameObject(), "Text");
    // The bubble's icon ends at 30 + 140 = 170, so the text begins 30 units after it.
    bubbleTextRect.StretchToParent(200.0f, 10.0f, 30.0f, 10.0f);
    Text& bubbleText = Words(bubbleTextRect, 48.0f, DarkTextColor, Alignment::MiddleLeft);
    bubbleText.SetWrap(true);
    auto& description = bubble.gameObject().AddComponent<Description>();
    description.SetParts(&bubbleGroup, &bubbleIcon, &bubbleText, &closerButton);
    // Starts inactive because an active layer would swallow the presses meant for the badge and
    // the perk lines. Description has been given the button along with the bubble's other parts.
    closer.gameObject().SetActive(false);
    const Ref<Description> closing(description);
    closerButton.OnClick().Add([closing] {
        if (closing)
            closing->Hide();
    });
    data.description = &description;

    // Entries alternate between the left and the right column, so block perks run down the left
    // and perimeter perks down the right. The order differs from LevelData's, and the assignments
    // after the loop rely on it.
    const Perk perks[] = {
        {"Simple", &HudSprites::SimpleBlock(), "perk simple"},  {"Perimeter1", &HudSprites::Ring(1), "perk perimeter 1"},
        {"Bomb", &HudSprites::BombBlock(), "perk bomb"},        {"Perimeter2", &HudSprites::Ring(2), "perk perimeter 2"},
        {"Stone", &HudSprites::StoneBlock(), "perk stone"},     {"Perimeter3", &HudSprites::Ring(3), "perk perimeter 3"},
    };
    Text* percents[6] = {};
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 offset{i % 2 == 0 ? -205.0f : 205.0f, -180.0f - static_cast<float>(i / 2) * 170.0f};
        percents[i] = &PerkLine(details, perks[i], offset, description);
    }
    // These indices follow the perks array above. Reordering that array without changing them
    // would show one perk's percent beside another's icon.
    data.simpleText = percents[0];
    data.perimeter1Text = percents[1];
    data.bombText = percents[2];
    data.perimeter2Text = percents[3];
    data.stoneText = percents[4];
    data.perimeter3Text = percents[5];

    // The bar of collected blocks and, at its end, the disc of the next level.
    RectTransform& track = Box(details, "Slider", {0.5f, 1.0f}, {620.0f, 90.0f}, {-110.0f, -740.0f});
    Shape(track, TrackColor, 45.0f);
    RectTransform& fillArea = Fill(track.gameObject(), "FillArea");
    RectTransform& fill = Fill(fillArea.gameObject(), "Fill");
    Shape(fill, FillColor, 45.0f);
    auto& slider = track.gameObject().AddComponent<Slider>();
    slider.SetFillRect(&fill);
    // The slider only displays progress, so the player can not drag it.
    slider.SetInteractable(false);
    data.slider = &slider;
    // Created after the fill area, so the block count is drawn over the coloured fill and stays
    // readable as the bar grows.
    RectTransform& blocksRect = Fill(track.gameObject(), "Blocks");
    data.blocksText = &Words(blocksRect, 56.0f, TextColor);
    RectTransform& nextCaption = Box(details, "NextCaption", {0.5f, 1.0f}, {260.0f, 60.0f}, {320.0f, -600.0f});
    Translate(Words(nextCaption, 38.0f, MutedTextColor), "next level");

    RectTransform& circle = Box(details, "NextLevelCircle", {0.5f, 1.0f}, {170.0f, 170.0f}, {320.0f, -700.0f});
    Shape(circle, DiscColor, 85.0f);
    data.nextLevelCircle = &circle;
    RectTransform& nextRect = Fill(circle.gameObject(), "NextLevel");
    // The text starts at the size for a level number; the smaller size for the maximum level
    // travels separately in the scene data.
    Text& next = Words(nextRect, NextLevelFontSize, DarkTextColor);
    data.nextLevelText = &next;
    // Same size and place as the disc beneath, and created after it and its number so that it
    // covers both. Both the rectangle and the image go to Experience, which needs the one to grow
    // the flash and the other to change its colour.
    RectTransform& flash = Box(details, "NextLevelForegroundCircle", {0.5f, 1.0f}, {170.0f, 170.0f}, {320.0f, -700.0f});
    data.nextLevelForegroundCircleImage = &Shape(flash, FlashColor, 85.0f);
    data.nextLevelForegroundCircle = &flash;

    // The tutorial's pointer at the badge, outside the card's mask.
    RectTransform& arrow = Box(parent, "ExperienceArrow", Corner, {110.0f, 110.0f},
                               {-CornerMargin - 30.0f, SwimPosYStart + MinimazedSize.y + 20.0f});
    // The arrow goes directly above the panel and below later HUD children. Its extra 30 units to
    // the left are (170 - 110) / 2, which centres it on the badge, and it starts 20 units above
    // the badge's top.
    arrow.gameObject().transform().SetSiblingIndex(root.transform().GetSiblingIndex() + 1);
    Shape(arrow, glm::vec4(1.0f), 0.0f).SetSprite(HudSprites::Pointer());
    arrow.gameObject().SetActive(false);
    data.arrow = &arrow;

    data.blockButton = &blockButton;
    data.blockButtonImage = &blockButtonImage;
    // Present but asleep until the details open: it neither takes nor swallows presses.
    blockButton.gameObject().SetActive(true);
    blockButton.SetEnabled(false);
    blockButtonImage.SetRaycastTarget(false);

    // Added once every part exists, and given the data before any click handler or update can call
    // into it.
    auto& experience = root.AddComponent<Experience>();
    experience.SetSceneData(data);
    const Ref<Experience> panelRef(experience);
    badge.OnClick().Add([panelRef] {
        if (panelRef)
            panelRef->ExperienceButton_OnClick();
    });
    // This button belongs to the caller and may outlive the panel, so the handler tests its Ref
    // first. Each Build adds one more handler to the button it is given.
    blockButton.OnClick().Add([panelRef] {
        if (panelRef)
            panelRef->BlockButton_OnClick();
    });
    // Comes after SetSceneData because the update works on the parts handed over there.
    experience.SilientUpdate(0, 0);
    return experience;
}
