/*
 * Builds the whole HUD tree in one pass, top down, and hands it over ready to play. Small helpers
 * create an object, set its rectangle and add its components; larger ones combine them into
 * buttons, counters and dialog parts. As each part is made, Build stores a pointer to it in one
 * SceneData, which the GameCanvas component receives at the end, once the tree is complete. Only
 * then are the button clicks and the voxel's and board's events connected, through references that
 * are checked before each use. Parts hidden at the start are built too, at zero alpha and without
 * blocking presses.
 */
#include "scene/HudBuilder.h"

#include <string>

#include <glm/glm.hpp>

#include "board/Platform.h"
#include "board/Strategy1.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "localisation/Localizator.h"
#include "pieces/Voxel.h"
#include "progression/Scores.h"
#include "scene/HudSprites.h"
#include "screens/Bonus.h"
#include "screens/GameCanvas.h"
#include "screens/Help.h"

namespace {
using Kind = GameObject::TransformKind;

// The HUD's palette: deep blue plates over the board, warm buttons for what the player should press.
constexpr glm::vec4 PlateColor{0.11f, 0.13f, 0.20f, 0.82f};
constexpr glm::vec4 CardColor{0.15f, 0.17f, 0.25f, 0.97f};
constexpr glm::vec4 SheetColor{0.12f, 0.14f, 0.21f, 0.98f};
constexpr glm::vec4 DimColor{0.03f, 0.04f, 0.07f, 0.72f};
constexpr glm::vec4 TextColor{0.95f, 0.96f, 1.0f, 1.0f};
constexpr glm::vec4 MutedTextColor{0.66f, 0.72f, 0.85f, 1.0f};
constexpr glm::vec4 DarkTextColor{0.12f, 0.10f, 0.10f, 1.0f};
constexpr glm::vec4 OrangeColor{0.98f, 0.62f, 0.22f, 1.0f};
constexpr glm::vec4 RedColor{0.92f, 0.32f, 0.30f, 1.0f};
constexpr glm::vec4 GreenColor{0.30f, 0.78f, 0.48f, 1.0f};
constexpr glm::vec4 CrystalTextColor{0.62f, 0.92f, 1.0f, 1.0f};

// Vertical anchored positions of the dialog parts: the card comes down from above the screen, the
// sheet up from below it, and the back button rises to stand above the sheet.
constexpr float HeaderHidePosition = 760.0f;
// With the card's pivot on its top edge and a height of 640, 760 puts its bottom edge 120 above
// the screen, while -200 puts its top edge 200 below the screen's top.
constexpr float HeaderShowPosition = -200.0f;
// The sheet is 400 high and hangs from its bottom edge, so at -460 its top lies 60 below the
// screen. A taller sheet needs a lower value, or it would peep in while hidden.
constexpr float FooterHidePosition = -460.0f;
constexpr float BackHidePosition = -320.0f;
constexpr float BackShowPosition = 520.0f;
constexpr float AnimationDuration = 0.3f;
constexpr float DialogFadeDuration = 0.3f;
constexpr float HelpDuration = 0.3f;

// This one size sets the header's height, the width of both side slots and the buttons in them, so
// they stay in step when it changes.
constexpr float HeaderButtonSize = 170.0f;

// Children are made with a rect transform because RectOf, used on nearly all of them, asks for
// that type.
GameObject& Child(const char* name, GameObject& parent) { return GameObject::Create(name, parent, Kind::Rect); }

RectTransform& RectOf(GameObject& object) { return object.TransformAs<RectTransform>(); }

GameObject& Stretched(const char* name, GameObject& parent)
{
    GameObject& object = Child(name, parent);
    RectOf(object).StretchToParent();
    return object;
}

// The anchor is a single point of the parent in fractions, and the position is an offset from it:
// {0.5, 1} with y = -270 lies below the middle of the top edge.
GameObject& Placed(const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {})
{
    GameObject& object = Child(name, parent);
    RectOf(object).Place(anchor, size, position);
    return object;
}

// Adds a new group without looking for one already there, so call it once per object. Parts that
// start hidden pass 0 and false together, since an invisible group that still blocked raycasts
// would swallow presses meant for what lies behind it.
UiGroup& Group(GameObject& object, float alpha, bool blocksRaycasts)
{
    auto& group = object.AddComponent<UiGroup>();
    group.SetAlpha(alpha);
    group.SetBlocksRaycasts(blocksRaycasts);
    return group;
}

// Leaves the raycast target as the Image has it: a button needs its plate to catch presses, while
// purely decorative callers switch it off on the returned image.
Image& Plate(GameObject& object, const glm::vec4& color, float radius)
{
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    return image;
}

// Icons mostly lie on top of a button's plate, so they are taken out of raycasts; otherwise an
// icon could catch the press instead of the button under it.
Image& Picture(GameObject& object, const UiSprite& sprite)
{
    auto& image = object.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return image;
}

// Sets the look but no words. The caller adds them with SetText or Localized, or leaves them to
// the canvas that receives the returned Text.
Text& Label(GameObject& object, float size, const glm::vec4& color, bool bold, Alignment alignment = Alignment::MiddleCenter)
{
    auto& text = object.AddComponent<Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetBold(bold);
    text.SetAlignment(alignment);
    return text;
}

// The localizator goes on the text's own object and writes through the pointer given here, so the
// Text has to exist first.
Text& Localized(Text& text, const char* code)
{
    auto& localizator = text.gameObject().AddComponent<Localizator>();
    localizator.SetText(&text);
    localizator.SetCode(code);
    return text;
}

// The background has to be made before the button, which takes it as its target graphic.
Button& MakeButton(GameObject& object, Image& background)
{
    auto& button = object.AddComponent<Button>();
    button.SetTargetGraphic(&background);
    return button;
}

// A round plate with an icon: the header buttons and the help button.
Button& RoundButton(GameObject& object, const glm::vec4& color, const UiSprite& icon, float iconScale = 0.62f)
{
    // The size is read back from the rectangle, so the object must be sized first and anchored to
    // a single point, where the size delta is the real size. For 170 the corner radius is 85,
    // which makes a circle, and the default icon is about 105 across.
    const float size = RectOf(object).SizeDelta().x;
    Image& plate = Plate(object, color, size * 0.5f);
    GameObject& iconObject = Placed("Icon", object, {0.5f, 0.5f}, glm::vec2(size * iconScale));
    Picture(iconObject, icon);
    return MakeButton(object, plate);
}

// A pill with a caption; the caption's text comes from its code.
Button& PillButton(GameObject& object, const glm::vec4& color, const char* code, const glm::vec4& textColor, float fontSize)
{
    // Half the height as the radius gives fully round ends: a button 200 high gets 100. As in
    // RoundButton, the rectangle must already have its size.
    Image& plate = Plate(object, color, RectOf(object).SizeDelta().y * 0.5f);
    // Build looks this child up by the name \"Label\" to make room for the play icon in the
    // advertisement dialog, so the two names must match.
    GameObject& label = Stretched("Label", object);
    Localized(Label(label, fontSize, textColor, true), code);
    return MakeButton(object, plate);
}

const Template& NextIconTemplate()
{
    // A function-local static is made on the first call and lives until the program ends, so the
    // pointer stored in SceneData stays valid across rebuilt scenes.
    static const Template made(
        "NextIcon",
        [](GameObject& root) {
            // The icon fills whatever container it is put in, so the preview's size is decided by
            // NextIconContainer alone. It starts with the picture for no block.
            RectOf(root).StretchToParent();
            Picture(root, HudSprites::NoBlock());
        },
        Template::Root::Rect);
    return made;
}

const Template& FlyingBonusTemplate()
{
    static const Template made(
        "FlyingBonus",
        [](GameObject& root) {
            auto& rect = RectOf(root);
            // Both anchors sit in the container's lower left corner, so a flying shard's anchored
            // position is measured from there whatever the screen's size.
            rect.SetAnchorMin({0.0f, 0.0f});
            rect.SetAnchorMax({0.0f, 0.0f});
            rect.SetSizeDelta({84.0f, 84.0f});
            auto& bonus = root.AddComponent<UI::Bonus>();
            bonus.SetImage(&Picture(root, HudSprites::Crystal()));
        },
        Template::Root::Rect);
    return made;
}

// A counter: a plate with an icon on the left and its number beside it.
Text& Counter(GameObject& object, const UiSprite& icon, const glm::vec4& textColor)
{
    Plate(object, PlateColor, 60.0f).SetRaycastTarget(false);
    // The name matters: Build finds the score counter's icon by it and uses it as the place the
    // flying shards head for.
    GameObject& iconObject = Child("Icon", object);
    auto& iconRect = RectOf(iconObject);
    iconRect.SetAnchorMin({0.0f, 0.5f});
    iconRect.SetAnchorMax({0.0f, 0.5f});
    iconRect.SetPivot({0.0f, 0.5f});
    iconRect.SetSizeDelta({96.0f, 96.0f});
    iconRect.SetAnchoredPosition({18.0f, 0.0f});
    Picture(iconObject, icon);
    GameObject& textObject = Child("Value", object);
    // The left margin of 120 clears the icon, which ends at 18 + 96 = 114.
    RectOf(textObject).StretchToParent(120.0f, 0.0f, 24.0f, 0.0f);
    Text& text = Label(textObject, 84.0f, textColor, true, Alignment::MiddleLeft);
    text.SetText("0");
    return text;
}

// Carries plain pointers to objects that belong to the scene tree, so it can be copied and dropped
// freely once Build has passed its parts on.
struct Dialog {
    GameObject* root = nullptr;
    UiGroup* area = nullptr;
    GameObject* header = nullptr;
    GameObject* footer = nullptr;
    GameObject* back = nullptr;
    Button* yes = nullptr;
    Button* no = nullptr;
};

// The parts both dialogs share: the dimmed screen, the card, the sheet with the yes button and the
// back button, all at their hidden places, the root inactive.
Dialog BuildDialog(const char* name, GameObject& parent, const char* yesCode, const glm::vec4& yesColor, const char* noCode)
{
    Dialog dialog;
    GameObject& root = Stretched(name, parent);
    dialog.root = &root;
    GameObject& area = Stretched("Area", root);
    // The group sits on the area rather than on the root, so fading it takes the dimming, the
    // card, the sheet and the back button together while the root is only switched on or off.
    dialog.area = &Group(area, 0.0f, false);
    // Made before the card and the sheet so that it lies behind them. Its raycast target is left
    // alone, unlike that of the decorative plates.
    Plate(Stretched("Dim", area), DimColor, 0.0f);

    GameObject& header = Child("Header", area);
    auto& headerRect = RectOf(header);
    headerRect.SetAnchorMin({0.5f, 1.0f});
    headerRect.SetAnchorMax({0.5f, 1.0f});
    // The top pivot makes the anchored position the place of the card's top edge, which is what
    // the header positions above count on.
    headerRect.SetPivot({0.5f, 1.0f});
    headerRect.SetSizeDelta({920.0f, 640.0f});
    headerRect.SetAnchoredPosition({0.0f, HeaderHidePosition});
    Plate(header, CardColor, 64.0f);
    dialog.header = &header;

    GameObject& footer = Child("Footer", area);
    auto& footerRect = RectOf(footer);
    footerRect.SetAnchorMin({0.0f, 0.0f});
    footerRect.SetAnchorMax({1.0f, 0.0f});
    footerRect.SetPivot({0.5f, 0.0f});
    footerRect.SetSizeDelta({0.0f, 400.0f});
    footerRect.SetAnchoredPosition({0.0f, FooterHidePosition});
    // The sheet reaches below the screen's edge, so only its top corners are round.
    GameObject& sheet = Child("Sheet", footer);
    // The negative bottom margin extends the plate 120 below the footer. That is more than its
    // corner radius of 70, so the lower corners stay out of sight when the footer rests on the
    // screen's edge.
    RectOf(sheet).StretchToParent(0.0f, -120.0f, 0.0f, 0.0f);
    Plate(sheet, SheetColor, 70.0f);
    GameObject& yes = Placed("YesButton", footer, {0.5f, 0.5f}, {760.0f, 180.0f}, {0.0f, 10.0f});
    dialog.yes = &PillButton(yes, yesColor, yesCode, DarkTextColor, 76.0f);
    dialog.footer = &footer;

    // The back button hangs from the area, not from the footer, because it travels its own
    // distance: from -320 up to 520, clear of the 400 high sheet.
    GameObject& back = Placed("BackButton", area, {0.5f, 0.0f}, {620.0f, 150.0f}, {0.0f, BackHidePosition});
    dialog.no = &PillButton(back, glm::vec4(0.30f, 0.34f, 0.46f, 1.0f), noCode, TextColor, 62.0f);
    dialog.back = &back;
    return dialog;
}

// A line of text inside a card, across its width at a height from its top.
Text& CardLine(GameObject& card, const char* name, float top, float height, float size, const glm::vec4& color, bool bold)
{
    GameObject& object = Child(name, card);
    auto& rect = RectOf(object);
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    // The anchors span the card, so -80 leaves 40 free on each side: 840 of a card 920 wide.
    rect.SetSizeDelta({-80.0f, height});
    // Callers give the distance down from the card's top, while y grows upwards, hence the minus.
    // A line with top 70 and height 120 ends at 190, leaving 30 before a caption at 220.
    rect.SetAnchoredPosition({0.0f, -top});
    Text& text = Label(object, size, color, bold);
    text.SetWrap(true);
    return text;
}

// A big number, with an icon before it when one is given, centred in the card whatever the digits.
Text& ScoreLine(GameObject& card, const char* name, float top, const UiSprite* icon)
{
    GameObject& row = Child(name, card);
    auto& rect = RectOf(row);
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({-80.0f, 180.0f});
    rect.SetAnchoredPosition({0.0f, -top});
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.SetChildAlignment(Alignment::MiddleCenter);
    // Without forced expansion the icon and the number keep their own widths and stay side by side
    // in the middle; with it they would be spread across the row.
    layout.SetChildForceExpand(false, false);
    layout.SetSpacing(16.0f);
    // A null icon leaves the number alone in the row, as in the advertisement dialog.
    if (icon) {
        GameObject& iconObject = Child("Icon", row);
        auto& iconSize = iconObject.AddComponent<LayoutElement>();
        iconSize.SetPreferredWidth(150.0f);
        iconSize.SetPreferredHeight(150.0f);
        Picture(iconObject, *icon);
    }
    GameObject& value = Child("Value", row);
    // Only the height is fixed. The width is left to the text, so the row can centre again when
    // the number gains a digit.
    value.AddComponent<LayoutElement>().SetPreferredHeight(180.0f);
    Text& text = Label(value, 150.0f, TextColor, true);
    text.SetText("0");
    return text;
}

// The reward of an advertisement: a badge with an amount and an icon.
GameObject& RewardBadge(GameObject& card, const char* name, const char* amount, const UiSprite& icon, const glm::vec4& color)
{
    GameObject& badge = Child(name, card);
    auto& rect = RectOf(badge);
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({400.0f, 130.0f});
    // The place is fixed, so the two badges of the advertisement dialog lie exactly on top of each
    // other and only one can be shown at a time.
    rect.SetAnchoredPosition({0.0f, 50.0f});
    Plate(badge, color, 65.0f).SetRaycastTarget(false);
    GameObject& text = Child("Amount", badge);
    // The wide right margin keeps the right-aligned amount clear of the icon at that end.
    RectOf(text).StretchToParent(40.0f, 0.0f, 170.0f, 0.0f);
    Label(text, 84.0f, DarkTextColor, true, Alignment::MiddleRight).SetText(amount);
    GameObject& iconObject = Placed("Icon", badge, {1.0f, 0.5f}, {104.0f, 104.0f}, {-50.0f, 0.0f});
    Picture(iconObject, icon);
    return badge;
}
}

// Needs a voxel and a platform that already exist, and adds listeners to both. A second call for
// the same pair would build a second HUD that answers the same events.
HudBuilder::Hud HudBuilder::Build(Voxel& voxel, Platform& platform)
{
    GameObject& root = GameObject::Create("GameCanvas", nullptr, Kind::Rect);
    Canvas& screen = root.AddComponent<Canvas>();
    screen.SetSortOrder(SortOrder);
    // The whole phone layout stays on screen in a wider window too.
    screen.SetExpand(true);
    // Everything below hangs from this object, dialogs included, so its group can fade or block
    // the whole HUD at once.
    GameObject& hud = Stretched("Hud", root);
    GameCanvas::SceneData data;
    data.voxel = &voxel;
    data.canvasGroup = &Group(hud, 1.0f, true);
    data.headerHidePosition = HeaderHidePosition;
    data.headerShowPosition = HeaderShowPosition;
    data.stopFooterHidePosition = FooterHidePosition;
    data.stopBackHidePosition = BackHidePosition;
    data.stopBackShowPosition = BackShowPosition;
    data.animationDuration = AnimationDuration;
    data.stopDialogFadeDurartion = DialogFadeDuration;

    // The start group: the game's title and the start button.
    GameObject& startGroup = Stretched("StartGroup", hud);
    data.startGameCanvasGroup = &Group(startGroup, 1.0f, true);
    GameObject& title = Placed("Title", startGroup, {0.5f, 1.0f}, {1000.0f, 220.0f}, {0.0f, -270.0f});
    Localized(Label(title, 150.0f, TextColor, true), "game title");
    GameObject& start = Placed("StartButton", startGroup, {0.5f, 0.0f}, {600.0f, 200.0f}, {0.0f, 290.0f});
    Button& startButton = PillButton(start, OrangeColor, "start game", DarkTextColor, 92.0f);
    data.startGameButton = &startButton;

    // The header: skin store (menu) or stop (play) on the left, the counters in the middle, settings on
    // the right. The counters' width grows from nothing, pushing the buttons to the edges.
    GameObject& header = Child("Header", hud);
    auto& headerRect = RectOf(header);
    headerRect.SetAnchorMin({0.0f, 1.0f});
    headerRect.SetAnchorMax({1.0f, 1.0f});
    headerRect.SetPivot({0.5f, 1.0f});
    // On the 1080 wide reference the header is 1000 wide. In the menu the row takes 170 + 36 + 0 +
    // 36 + 170 = 412 and sits in the middle; the counters can grow to 588 before it is full.
    headerRect.SetSizeDelta({-80.0f, HeaderButtonSize});
    headerRect.SetAnchoredPosition({0.0f, -70.0f});
    data.headerGroup = &Group(header, 1.0f, true);
    auto& headerLayout = header.AddComponent<HorizontalLayoutGroup>();
    headerLayout.SetChildAlignment(Alignment::MiddleCenter);
    headerLayout.SetChildForceExpand(false, false);
    headerLayout.SetSpacing(36.0f);

    // The slot is what the layout sizes. The skin and stop buttons share its centre, and their
    // groups decide which of them is seen and pressed: the skin button first, the stop button
    // hidden. As direct children of the header they would take two columns.
    GameObject& leftSlot = Child("LeftSlot", header);
    auto& leftLayout = leftSlot.AddComponent<LayoutElement>();
    leftLayout.SetPreferredWidth(HeaderButtonSize);
    leftLayout.SetPreferredHeight(HeaderButtonSize);
    GameObject& skin = Placed("SkinButton", leftSlot, {0.5f, 0.5f}, glm::vec2(HeaderButtonSize));
    data.skinGameCanvasGroup = &Group(skin, 1.0f, true);
    Button& skinButton = RoundButton(skin, PlateColor, HudSprites::SkinCube());
    GameObject& stop = Placed("StopButton", leftSlot, {0.5f, 0.5f}, glm::vec2(HeaderButtonSize));
    data.stopGameCanvasGroup = &Group(stop, 0.0f, false);
    Button& stopButton = RoundButton(stop, RedColor, HudSprites::StopSquare(), 0.5f);

    GameObject& scores = Child("Scores", header);
    auto& scoresLayout = scores.AddComponent<LayoutElement>();
    // Zero width is the menu look. The element goes to the canvas, which can widen it later.
    scoresLayout.SetPreferredWidth(0.0f);
    scoresLayout.SetPreferredHeight(HeaderButtonSize);
    scoresLayout.SetFlexibleWidth(0.0f);
    data.scoresLayoutElement = &scoresLayout;
    GameObject& scoreCounter = Child("ScoreCounter", scores);
    RectOf(scoreCounter).SetAnchorMin({0.0f, 0.0f});
    // Each counter takes half of the width, less 16, which leaves a gap of 16 between them. At 588
    // each is 294 - 16 = 278 wide.
    RectOf(scoreCounter).SetAnchorMax({0.5f, 1.0f});
    RectOf(scoreCounter).SetSizeDelta({-16.0f, 0.0f});
    data.scoresGroup = &Group(scoreCounter, 0.0f, false);
    Text& scoreText = Counter(scoreCounter, HudSprites::Crystal(), CrystalTextColor);
    GameObject& destroyedCounter = Child("DestroyedCounter", scores);
    RectOf(destroyedCounter).SetAnchorMin({0.5f, 0.0f});
    RectOf(destroyedCounter).SetAnchorMax({1.0f, 1.0f});
    RectOf(destroyedCounter).SetSizeDelta({-16.0f, 0.0f});
    data.destroyedBlocksGroup = &Group(destroyedCounter, 0.0f, false);
    Text& destroyedText = Counter(destroyedCounter, HudSprites::DestroyedBlock(), TextColor);
    auto& scoresComponent = scores.AddComponent<Scores>();
    scoresComponent.SetScoreText(&scoreText);
    scoresComponent.SetDestroyedText(&destroyedText);
    scoresComponent.SetDestroyedRect(&RectOf(destroyedCounter));
    data.scores = &scoresComponent;
    data.bonusTarget = &RectOf(*scoreCounter.Find("Icon"));

    GameObject& rightSlot = Child("RightSlot", header);
    auto& rightLayout = rightSlot.AddComponent<LayoutElement>();
    rightLayout.SetPreferredWidth(HeaderButtonSize);
    rightLayout.SetPreferredHeight(HeaderButtonSize);
    GameObject& settings = Placed("SettingsButton", rightSlot, {0.5f, 0.5f}, glm::vec2(HeaderButtonSize));
    Button& settingsButton = RoundButton(settings, PlateColor, HudSprites::Gear());

    // The next-block preview under the header.
    GameObject& next = Child("NextGroup", hud);
    auto& nextRect = RectOf(next);
    nextRect.SetAnchorMin({0.5f, 1.0f});
    nextRect.SetAnchorMax({0.5f, 1.0f});
    nextRect.SetPivot({0.5f, 1.0f});
    nextRect.SetSizeDelta({250.0f, 290.0f});
    nextRect.SetAnchoredPosition({0.0f, -290.0f});
    data.nextGroup = &Group(next, 0.0f, false);
    Plate(next, PlateColor, 50.0f).SetRaycastTarget(false);
    // CardLine works for any parent: in this plate, 250 wide, the caption gets 170.
    Localized(CardLine(next, "Caption", 14.0f, 70.0f, 46.0f, MutedTextColor, true), "next block");
    GameObject& nextContainer = Placed("NextIconContainer", next, {0.5f, 0.0f}, {180.0f, 180.0f}, {0.0f, 22.0f});
    data.nextIconContainer = &RectOf(nextContainer);
    data.nextIconTemplate = &NextIconTemplate();
    // The templates and the sprites below follow the same order: simple, bomb, stone. The sprites
    // have one more at the end, for no block, which has no template. Keep both lists in step when
    // a block type is added.
    data.blockTemplates = {&platform.GetBlockTemplate(BlockType::Simple), &platform.GetBlockTemplate(BlockType::Bomb),
                           &platform.GetBlockTemplate(BlockType::Stone)};
    data.sprites = {HudSprites::SimpleBlock(), HudSprites::BombBlock(), HudSprites::StoneBlock(), HudSprites::NoBlock()};

    // The help button in the lower left corner, inside a group the tutorial fades.
    GameObject& helpParent = Stretched("HelpParent", hud);
    Group(helpParent, 1.0f, true);
    GameObject& helpObject = Child("HelpButton", helpParent);
    auto& helpRect = RectOf(helpObject);
    helpRect.SetAnchorMin({0.0f, 0.0f});
    helpRect.SetAnchorMax({0.0f, 0.0f});
    helpRect.SetPivot({0.0f, 0.0f});
    helpRect.SetSizeDelta({150.0f, 150.0f});
    helpRect.SetAnchoredPosition({60.0f, 70.0f});
    // This group is separate from the parent's, so the button's own fading and the parent's do not
    // overwrite each other.
    UiGroup& helpGroup = Group(helpObject, 1.0f, true);
    Image& helpPlate = Plate(helpObject, PlateColor, 75.0f);
    Button& helpButton = MakeButton(helpObject, helpPlate);
    // During play the controller turns the help group's taps off; the button still shows in full.
    ColorBlock helpColors = helpButton.Colors();
    // The colours are a local copy, so the change takes effect only through SetColors. Making the
    // disabled colour equal to the normal one keeps the plate from changing when the button is
    // disabled.
    helpColors.disabledColor = helpColors.normalColor;
    helpButton.SetColors(helpColors);
    GameObject& tap = Placed("TapIcon", helpObject, {0.5f, 0.5f}, {100.0f, 100.0f});
    Picture(tap, HudSprites::Tap());
    // The tap and swipe icons share one place, with the tap icon visible first. Neither blocks
    // raycasts, so presses reach the plate beneath.
    UiGroup& tapGroup = Group(tap, 1.0f, false);
    GameObject& swipe = Placed("SwipeIcon", helpObject, {0.5f, 0.5f}, {100.0f, 100.0f});
    Picture(swipe, HudSprites::Swipe());
    UiGroup& swipeGroup = Group(swipe, 0.0f, false);
    auto& help = helpObject.AddComponent<Help>();
    help.SetGroups(&helpGroup, &tapGroup, &swipeGroup);
    help.SetDuration(HelpDuration);
    data.help = &help;
    data.helpGroup = &helpGroup;
    // The listeners below copy this reference and test it before each call, because the voxel and
    // the button may still raise events after the help is gone.
    const Ref<Help> helpRef(help);
    helpButton.OnClick().Add([helpRef] {
        if (helpRef)
            helpRef->HelpButton_OnClick();
    });

    // The cost badge, placed over the voxel every frame; the missing-shards message above it.
    GameObject& badge = Child("PowerCost", hud);
    auto& badgeRect = RectOf(badge);
    badgeRect.SetAnchorMin({0.0f, 0.0f});
    badgeRect.SetAnchorMax({0.0f, 0.0f});
    // With the pivot in the middle of the bottom edge, the position set each frame is the point
    // the badge stands on, and it stays centred there.
    badgeRect.SetPivot({0.5f, 0.0f});
    badgeRect.SetSizeDelta({250.0f, 110.0f});
    data.powerCostCanvasGroup = &Group(badge, 0.0f, false);
    // The plate, the shard and the cost share this one rectangle, so they can be moved together
    // without touching the message, which is its sibling.
    GameObject& powerIcon = Stretched("PowerIcon", badge);
    Plate(powerIcon, CardColor, 55.0f).SetRaycastTarget(false);
    GameObject& badgeCrystal = Placed("Crystal", powerIcon, {0.0f, 0.5f}, {84.0f, 84.0f}, {60.0f, 0.0f});
    Picture(badgeCrystal, HudSprites::Crystal());
    GameObject& costObject = Child("Cost", powerIcon);
    RectOf(costObject).StretchToParent(110.0f, 0.0f, 24.0f, 0.0f);
    Text& costText = Label(costObject, 70.0f, CrystalTextColor, true);
    costText.SetText("0");
    data.powerIcon = &RectOf(powerIcon);
    data.powerCostText = &costText;
    GameObject& message = Placed("PowerMessage", badge, {0.5f, 1.0f}, {230.0f, 110.0f}, {0.0f, 70.0f});
    data.powerGroup = &Group(message, 0.0f, false);
    Plate(message, RedColor, 55.0f).SetRaycastTarget(false);
    data.powerText = &Label(Stretched("Text", message), 70.0f, TextColor, true);

    GameObject& bonuses = Stretched("Bonuses", hud);
    data.bonusContainer = &RectOf(bonuses);
    data.bonusTemplate = &FlyingBonusTemplate();

    // The experience panel's blocker: the tutorial shows it while it presents the panel.
    GameObject& blocker = Stretched("BlockButton", hud);
    // The plate is fully transparent: it gives the button a graphic as large as the screen without
    // hiding the HUD.
    Image& blockerImage = Plate(blocker, glm::vec4(0.0f), 0.0f);
    data.blockButton = &MakeButton(blocker, blockerImage);

    // The stop dialog.
    Dialog stopDialog = BuildDialog("StopDialog", hud, "stop yes", RedColor, "stop no");
    CardLine(*stopDialog.header, "Title", 70.0f, 120.0f, 84.0f, TextColor, true).SetText("");
    Localized(*stopDialog.header->Find("Title")->GetComponent<Text>(), "stop title");
    Localized(CardLine(*stopDialog.header, "Caption", 220.0f, 80.0f, 56.0f, MutedTextColor, false), "stop score");
    data.stopScoreText = &ScoreLine(*stopDialog.header, "Score", 330.0f, &HudSprites::Crystal());
    // BuildDialog returns the root still active; each dialog is switched off here by its caller,
    // once its card is filled.
    stopDialog.root->SetActive(false);
    data.stopGameRoot = stopDialog.root;
    data.stopHeader = &RectOf(*stopDialog.header);
    data.stopFooter = &RectOf(*stopDialog.footer);
    data.stopBackButton = &RectOf(*stopDialog.back);
    data.stopDialogAreaGroup = stopDialog.area;

    // The advertisement offer.
    Dialog adDialog = BuildDialog("AdDialog", hud, "ad watch", GreenColor, "ad no");
    // The title and the caption get no localisation code. The canvas receives the Text objects
    // themselves.
    data.adHeaderText = &CardLine(*adDialog.header, "Title", 60.0f, 120.0f, 84.0f, TextColor, true);
    data.adScoreDescriptionText = &CardLine(*adDialog.header, "Caption", 190.0f, 80.0f, 54.0f, MutedTextColor, false);
    data.adScoreText = &ScoreLine(*adDialog.header, "Score", 270.0f, nullptr);
    // The amounts are only words on a badge, not read from the rewards, so a changed reward needs
    // a changed string here.
    data.adCrystalsBonuses = &RewardBadge(*adDialog.header, "CrystalsBonuses", "+50", HudSprites::Crystal(), CrystalTextColor);
    data.adBlocksBonuses = &RewardBadge(*adDialog.header, "BlocksBonuses", "x2", HudSprites::DestroyedBlock(), OrangeColor);
    GameObject& yesLabel = *adDialog.yes->gameObject().Find("Label");
    // Moves the caption right to clear the play icon on the left; the smaller font, 66 instead of
    // 76, makes up for the lost width.
    RectOf(yesLabel).StretchToParent(150.0f, 0.0f, 30.0f, 0.0f);
    yesLabel.GetComponent<Text>()->SetFontSize(66.0f);
    GameObject& playIcon = Placed("PlayIcon", adDialog.yes->gameObject(), {0.0f, 0.5f}, {96.0f, 96.0f}, {56.0f, 0.0f});
    Picture(playIcon, HudSprites::Play()).SetColor(DarkTextColor);
    GameObject& hint = Child("Hint", adDialog.yes->gameObject());
    auto& hintRect = RectOf(hint);
    hintRect.SetAnchorMin({0.5f, 1.0f});
    hintRect.SetAnchorMax({0.5f, 1.0f});
    // Bottom pivot on the button's top edge: the pointer stands on the button and is centred over
    // it.
    hintRect.SetPivot({0.5f, 0.0f});
    hintRect.SetSizeDelta({110.0f, 110.0f});
    Picture(hint, HudSprites::Pointer()).SetColor(GreenColor);
    data.adHint = &hintRect;
    adDialog.root->SetActive(false);
    data.adRoot = adDialog.root;
    data.adHeader = &RectOf(*adDialog.header);
    data.adFooter = &RectOf(*adDialog.footer);
    data.adBackButton = &RectOf(*adDialog.back);
    data.adDialogAreaGroup = adDialog.area;

    auto& canvas = root.AddComponent<GameCanvas>();
    // All the fields have to be filled by now, which is why the component is added after the whole
    // tree.
    canvas.SetSceneData(data);
    const Ref<GameCanvas> hudRef(canvas);
    // Takes the handler as a member pointer, so one helper serves all eight buttons. The stored
    // listener keeps the reference and the handler by value; the button is needed only during this
    // call.
    const auto click = [hudRef](Button& button, void (GameCanvas::*handler)()) {
        button.OnClick().Add([hudRef, handler] {
            if (hudRef)
                (hudRef.Get()->*handler)();
        });
    };
    click(startButton, &GameCanvas::StartButton_OnClick);
    click(skinButton, &GameCanvas::ShopButton_OnClick);
    click(settingsButton, &GameCanvas::SettingsButton_OnClick);
    click(stopButton, &GameCanvas::StopButton_OnClick);
    click(*stopDialog.yes, &GameCanvas::StopGameDialogYesButton_OnClick);
    click(*stopDialog.no, &GameCanvas::StopGameDialogNoButton_OnClick);
    click(*adDialog.yes, &GameCanvas::AdDialogYesButton_OnClick);
    click(*adDialog.no, &GameCanvas::AdDialogNoButton_OnClick);

    // The voxel's and the board's events: the flying shard, the badge, the help button. The counters'
    // own listeners are the scene's.
    voxel.BonusPicked.Add([hudRef](Bonus& bonus) {
        if (hudRef)
            hudRef->Voxel_BonusPicked(bonus);
    });
    voxel.Moving.Add([hudRef] {
        if (hudRef)
            hudRef->Voxel_Moving();
    });
    voxel.Moved.Add([helpRef] {
        if (helpRef)
            helpRef->Voxel_Moved();
    });
    // The preview comes into view when the strategies that announce their blocks take over.
    platform.StrategyChanged.Add([hudRef](const Platform::Strategy& strategy) {
        // The cast gives null for any strategy that is not a Strategy1 or derived from it, so
        // other changes leave the preview as it is.
        if (hudRef && dynamic_cast<const Strategy1*>(&strategy))
            hudRef->ShowNextGroup();
    });
    Hud made;
    made.canvas = &canvas;
    made.stopButton = &stopButton;
    made.stopNoButton = stopDialog.no;
    made.blockButton = data.blockButton;
    made.blockButtonImage = &blockerImage;
    // The panel's parent is the HUD object, so the panel fades and blocks together with the rest.
    made.panelParent = &hud;
    return made;
}
