/*
 * Runs the skin store: a scrolling grid of tiles, a view of one skin with its buy button, and a
 * footer with the bank that also serves as the score counter outside the store. Describe builds
 * the tree, Wire connects it and must come first, and UpdateSkinsState fills the grid from the
 * catalogue and the player's record. Slides, purchases and choices raise a see-through shield over
 * the screen and lower it when done. The name of the skin on view links SetSkinData, the arrows
 * and the two routines.
 */
#include "store/SkinStoreCanvas.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiTweens.h"
#include "feedback/SoundManager.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"
#include "store/BuyButtonMaskWidthAligner.h"
#include "store/BuyOverlay.h"
#include "store/GeneralSkin.h"
#include "store/SkinGrid.h"

namespace {
using namespace HudStyle;

constexpr glm::vec4 BackgroundColor{0.07f, 0.08f, 0.12f, 1.0f};
constexpr float FooterHeight = 240.0f;
// The footer's lower edge goes 280 below the screen, which leaves its 240 height hidden with 40 to
// spare.
constexpr float FooterHidePosition = -FooterHeight - 40.0f;
constexpr glm::vec2 BackSize{620.0f, 150.0f};
// The button's pivot is its top edge, so 240 + 30 + 150 = 420 puts it between 270 and 420, 30
// above the footer. At 0 it hangs just below the screen.
constexpr float BackShowPosition = FooterHeight + 30.0f + BackSize.y;
constexpr float TopHeight = 425.0f;
// One full sheet height above the place where it is shown.
constexpr float TopHidePosition = SkinStoreCanvas::TopShowPosition + TopHeight;
// The room the footer and the back button over it take at the bottom.
constexpr float BottomRoom = BackShowPosition + 20.0f;
constexpr glm::vec2 TileSpacing{30.0f, 30.0f};

// Turns a skin's name into the start of a text code. The unsigned char matters, as tolower is
// undefined for negative values.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const std::string& GetText(const std::string& code) { return LocalizationManager::Instance().GetText(code); }

// Reads the leading digits of a text, so "120 x" gives 120. Empty text, text without leading
// digits or a number too big for an int leaves the value at 0.
int ShownNumber(const Text& text)
{
    int value = 0;
    const std::string& shown = text.String();
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return value;
}
}

// Where the single-skin view puts its parts: in portrait one column; in landscape the picture on the
// left and the texts beside it.
struct SkinStoreCanvas::Places {
    // The defaults are for portrait: the picture runs from -120 down to -620, and the name starts
    // 30 below it at -650.
    float pictureAnchorX = 0.5f;
    float pictureY = -120.0f;
    float pictureSize = 500.0f;
    float textAnchorX = 0.5f;
    float textWidth = 940.0f;
    float nameY = -650.0f;
    float overlayEndY = -560.0f;
};

// Describe, Wire and the relayout handler take their numbers from here, so the store's picture and
// the one in the buy show keep the same place.
SkinStoreCanvas::Places SkinStoreCanvas::PlacesFor(const Screen::Frame& frame)
{
    Places places;
    // The picture moves to the left and grows to 640, and the texts start near the top, since they
    // no longer stand below it.
    if (frame.Landscape()) {
        places.pictureAnchorX = 0.3f;
        places.pictureY = -260.0f;
        places.pictureSize = 640.0f;
        places.textAnchorX = 0.68f;
        places.textWidth = 1300.0f;
        places.nameY = -200.0f;
        places.overlayEndY = -380.0f;
    }
    return places;
}

Layout SkinStoreCanvas::Describe(const Screen::Frame& frame)
{
    const Places p = PlacesFor(frame);
    const float x = p.textAnchorX;
    // Makes a block with its pivot at the top, so y is the block's upper edge. In portrait the
    // blocks start at -650, -770, -960, -1150 and -1260; the offsets below must leave room for
    // each block's height.
    auto text = [&](const char* name, float y, float height) {
        return Layout(name).Anchors({x, 1.0f}, {x, 1.0f}, {0.5f, 1.0f}).Size({p.textWidth, height}).Offset({0.0f, y});
    };
    // Starts transparent and deaf to presses. Each arrow's centre lies 60 beyond the picture's
    // edge at half its height: in portrait that is 310 to either side and 370 down. The price's
    // parts sit in a row, so a longer number pushes the word along.
    Layout concrete =
        Layout("Concrete")
            .Stretch(0.0f, BottomRoom, 0.0f, 0.0f)
            .Group(0.0f, false)
            .Children({
                Layout("Picture")
                    .Anchors({p.pictureAnchorX, 1.0f}, {p.pictureAnchorX, 1.0f}, {0.5f, 1.0f})
                    .Size(glm::vec2(p.pictureSize))
                    .Offset({0.0f, p.pictureY})
                    .Picture(UiSprite{}),
                Layout("LeftButton")
                    .Anchors({p.pictureAnchorX, 1.0f}, {p.pictureAnchorX, 1.0f}, {0.5f, 0.5f})
                    .Size({150.0f, 150.0f})
                    .Offset({-p.pictureSize * 0.5f - 60.0f, p.pictureY - p.pictureSize * 0.5f})
                    .Plate(PlateColor, 75.0f)
                    .Button()
                    .Add(Layout("Icon").Stretch(30.0f, 30.0f, 30.0f, 30.0f).Picture(HudSprites::ArrowLeft())),
                Layout("RightButton")
                    .Anchors({p.pictureAnchorX, 1.0f}, {p.pictureAnchorX, 1.0f}, {0.5f, 0.5f})
                    .Size({150.0f, 150.0f})
                    .Offset({p.pictureSize * 0.5f + 60.0f, p.pictureY - p.pictureSize * 0.5f})
                    .Plate(PlateColor, 75.0f)
                    .Button()
                    .Add(Layout("Icon").Stretch(30.0f, 30.0f, 30.0f, 30.0f).Picture(HudSprites::ArrowRight())),
                text("Name", p.nameY, 110.0f).Literal("", 84.0f, TextColor),
                text("Description", p.nameY - 120.0f, 180.0f).Literal("", 44.0f, MutedTextColor, false).Wrapped(),
                text("PowerElements", p.nameY - 310.0f, 170.0f)
                    .Plate(PlateColor, 36.0f)
                    .Add(Layout("PowerText")
                             .Stretch(30.0f, 10.0f, 30.0f, 10.0f)
                             .Literal("", 40.0f, TextColor, false)
                             .Wrapped()),
                text("Price", p.nameY - 500.0f, 90.0f)
                    .Row(16.0f)
                    .Children({
                        Layout("Crystal").Sized({70.0f, 70.0f}).Picture(HudSprites::Crystal()),
                        Layout("Cost").Sized({-1.0f, 90.0f}).Literal("", 72.0f, CostUnboughtedColor),
                        Layout("CostAppendix").Sized({-1.0f, 90.0f}).Text("points", 48.0f, CostUnboughtedColor, false),
                    }),
                text("BuyButton", p.nameY - 610.0f, 150.0f)
                    .Size({620.0f, 150.0f})
                    .Plate(BuyButtonUnboughtColor, 75.0f)
                    .Button()
                    .Children({
                        // A shine over the button's top half, drawn inside the button's rounded ends: inset from its
                        // sides and top so its own corners never cross the button's curve.
                        Layout("Mask")
                            .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
                            .Size({620.0f - 2.0f * BuyButtonMaskWidthAligner::Inset, 62.0f})
                            .Offset({0.0f, -10.0f})
                            .Plate(glm::vec4(1.0f, 1.0f, 1.0f, 0.10f), 28.0f),
                        Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Literal("", 64.0f, BuyTextAvailableColor),
                    }),
            });

    // The content starts with no height because SkinGrid sets it from the rows. The list's
    // transparent plate is there to catch drags between the tiles.
    Layout skins =
        Layout("Skins")
            .Stretch(0.0f, BottomRoom, 0.0f, TopHeight - TopShowPosition)
            .Group(1.0f, true)
            .Add(Layout("List")
                     .Stretch()
                     .Plate(glm::vec4(0.0f), 0.0f, true)
                     .Add(Layout("Content").Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}).Size({0.0f, 0.0f})));

    // The show's picture starts with the size and height of the store's own, so the swap at the
    // start of a purchase isn't noticed. In the tree below, the overlay comes after the footer and
    // the back button to cover them, and the shield comes last to lie over everything.
    Layout overlay = BuyOverlay::Describe(glm::vec2(p.pictureSize), p.pictureY, p.overlayEndY);
    // The overlay centres its picture by default; in landscape the store's picture stands at 0.3
    // of the width.
    overlay.Edit("Skin").Anchors({p.pictureAnchorX, 1.0f}, {p.pictureAnchorX, 1.0f}, {0.5f, 1.0f});

    // Closed, the whole screen is see-through and takes no presses.
    return Layout("SkinStore")
        .Stretch()
        .Group(0.0f, false)
        .Children({
            Layout("Main")
                .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                .Size({0.0f, 0.0f})
                .Plate(glm::vec4(BackgroundColor.x, BackgroundColor.y, BackgroundColor.z, 0.0f), 0.0f, true),
            Layout("Elements")
                .Stretch()
                .Group(0.0f, true)
                .Children({
                    std::move(skins),
                    std::move(concrete),
                    Layout("TopForeground")
                        .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                        .Size({0.0f, TopHeight})
                        .Offset({0.0f, TopShowPosition})
                        .Animated()
                        .Plate(SheetColor, 70.0f)
                        .Add(Layout("Title")
                                 .Anchors({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f})
                                 .Size({-120.0f, 200.0f})
                                 .Offset({0.0f, 40.0f})
                                 .Text("store", 96.0f, TextColor)),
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
                        .Plate(PlateColor, 60.0f)
                        .Children({
                            Layout("Icon")
                                .Anchors({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f})
                                .Size({120.0f, 120.0f})
                                .Offset({30.0f, 0.0f})
                                .Picture(HudSprites::Crystal()),
                            Layout("Caption")
                                .Anchors({0.0f, 0.62f}, {1.0f, 1.0f}, {0.5f, 0.5f})
                                .Size({-200.0f, 0.0f})
                                .Offset({70.0f, -6.0f})
                                .Text("total score", CaptionSize, MutedTextColor, true, Alignment::MiddleLeft),
                            Layout("RecordText")
                                .Anchors({0.0f, 0.0f}, {1.0f, 0.62f}, {0.5f, 0.5f})
                                .Size({-200.0f, 0.0f})
                                .Offset({70.0f, 6.0f})
                                .Literal("0", 92.0f, CrystalTextColor, true, Alignment::MiddleLeft),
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
            std::move(overlay),
            Layout("RaycastBlock").Stretch().Plate(glm::vec4(0.0f), 0.0f, true),
        });
}

// Has to run once before the other methods, which use the parts found here without testing them.
// The catalogue is kept by pointer, so it must outlive this object.
void SkinStoreCanvas::Wire(Screen& screen, Voxel& voxel, const SkinsData& skins)
{
    _screen = screen;
    _voxel = voxel;
    _skinsAsset = &skins;
    // The empty path names the screen's root, whose group shows or hides the store as a whole.
    _canvasGroup = screen.Part<UiGroup>("");
    _main = screen.Part<Image>("Main");
    _elementsGroup = screen.Part<UiGroup>("Elements");
    _topForeground = screen.Part("Elements/TopForeground");
    _footer = screen.Part("Footer");
    _backButton = screen.Part("BackButton");
    _raycastBlock = screen.Part<Image>("RaycastBlock");
    _recordText = screen.Part<Text>("Footer/Record/RecordText");
    _footerHidePosition = FooterHidePosition;
    _backShowPosition = BackShowPosition;
    _topHidePosition = TopHidePosition;
    _buyOverlay = screen.Part<::BuyOverlay>("BuyOverlay");

    _skinsGroup = screen.Part<UiGroup>("Elements/Skins");
    GameObject& list = screen.Part("Elements/Skins/List");
    _content = screen.Part("Elements/Skins/List/Content");
    // The grid and the tiles must agree on the cell size, so it comes from GeneralSkin's own
    // constants.
    auto& grid = _content->AddComponent<SkinGrid>();
    grid.SetCellSize({GeneralSkin::Width, GeneralSkin::Height});
    grid.SetSpacing(TileSpacing);
    grid.SetPadding(40.0f, 40.0f);
    list.AddComponent<ScrollList>().SetContent(&_content->TransformAs<RectTransform>());

    const std::string concrete = "Elements/Concrete/";
    _concreteGroup = screen.Part<UiGroup>("Elements/Concrete");
    _concreteImage = screen.Part<Image>(concrete + "Picture");
    // Grey until SetSkinData knows whether the skin is owned.
    _concreteImage->SetMaterialFloat("_Saturation", 0.0f);
    _concreteName = screen.Part<Text>(concrete + "Name");
    _concreteDescription = screen.Part<Text>(concrete + "Description");
    _concretePowerDescriptionElements = screen.Part(concrete + "PowerElements");
    _concretePowerDescriptionText = screen.Part<Text>(concrete + "PowerElements/PowerText");
    _concreteCost = screen.Part<Text>(concrete + "Price/Cost");
    _concreteCostAppendix = screen.Part<Text>(concrete + "Price/CostAppendix");
    _concreteBuyButtonImage = screen.Part<Image>(concrete + "BuyButton");
    _concreteBuyButtonText = screen.Part<Text>(concrete + "BuyButton/Label");
    // The shine has to follow the button's real width, which a layout may change.
    screen.Part(concrete + "BuyButton/Mask")
        .AddComponent<BuyButtonMaskWidthAligner>()
        .SetButton(&screen.Part(concrete + "BuyButton"));

    // Over the menu, nothing of the HUD answers a press on the store, its footer included.
    screen.SetOpaque();
    screen.OnClick("BackButton", [this] { BackButton_OnClick(); });
    screen.OnClick(concrete + "LeftButton", [this] { LeftButton_OnClick(); });
    screen.OnClick(concrete + "RightButton", [this] { RightButton_OnClick(); });
    screen.OnClick(concrete + "BuyButton", [this] { BuyButton_OnClick(); });
    // The back key waits, like a finger, while the shield is up (a purchase, a slide).
    screen.SetBackButton([this]() -> Button* { return IsShielded() ? nullptr : _backButton->GetComponent<Button>(); });
    // The page keys (a gamepad's shoulder buttons) turn the skins in one skin's view.
    for (const auto& [key, path] :
         {std::pair{Input::Key::Previous, "LeftButton"}, std::pair{Input::Key::Next, "RightButton"}}) {
        // Taken by reference for the handler below, which offers the button while one skin is on
        // view and the shield is down. In the grid the page keys find no button.
        Button& button = screen.Part<Button>(concrete + path);
        screen.SetKeyButton(
            key, [this, &button]() -> Button* { return isConcreteMode && !IsShielded() ? &button : nullptr; });
    }

    // The buy show starts where the picture stands in this window's shape.
    const Ref<SkinStoreCanvas> self(*this);
    screen.Relaid.Add([self](const Screen::Frame& frame) {
        if (!self)
            return;
        // A new window shape changes both the picture's place and the parent's height, so the
        // show's positions and the main plate are worked out again.
        const Places places = PlacesFor(frame);
        self->_buyOverlay->SetPositions(places.pictureY, places.overlayEndY);
        self->UpdateMainHeight();
    });
    // Sets the positions for the present window, without waiting for the first relayout.
    const Places places = PlacesFor(screen.CurrentFrame());
    _buyOverlay->SetPositions(places.pictureY, places.overlayEndY);

    // Closed: nothing shown, the shield up.
    _concreteGroup->SetBlocksRaycasts(false);
    // The shield stays up until Open has finished its slide.
    SetRaycastBlock(true);
    UpdateMainHeight();
}

// Rebuilds the grid from the catalogue and the record, then makes the voxel wear the recorded
// skin. The handle is the voxel's change, or an empty one when there is nothing to wait for.
WaitHandle SkinStoreCanvas::UpdateSkinsState()
{
    const DataManager& data = DataManager::Instance();
    UpdateTotalScoresTo(data.TotalScore());
    for (const auto& child : _content->Children())
        GameObject::Destroy(child.get());
    // The list is emptied along with the tiles, so Tile can't find one from the former grid.
    _skins.clear();
    _selectedSkin = nullptr;

    const std::vector<SkinData>& catalogue = _skinsAsset->Skins();
    for (const SkinData& skin : catalogue) {
        GameObject& object = GeneralSkin::Describe(skin.Name()).Build(*_content);
        GeneralSkin& tile = *object.GetComponent<GeneralSkin>();
        tile.SetIcon(skin.Sprite());
        tile.SetOriginalName(skin.Name());
        tile.SetTextName(GetText(Lower(skin.Name()) + " skin name"));
        tile.SetCost(skin.Cost());
        // Ownership decides two things on a tile: the mark in place of the price, and colour in
        // place of grey.
        const bool owned = Owns(skin.Name());
        tile.ShowBought(owned);
        tile.SetSaturation(owned ? 1.0f : 0.0f);
        // The click handler tests this reference, as the tile may be destroyed by a later rebuild.
        const Ref<GeneralSkin> pressed(tile);
        tile.GetButton().OnClick().Add([] { SoundManager::Instance().PlayClickSound(); });
        tile.GetButton().OnClick().Add([this, pressed] {
            if (pressed)
                SwitchToConcreteSkin(*pressed);
        });
        _skins.emplace_back(tile);
    }
    // Leaves before the fallback below, which takes the first tile and needs at least one.
    if (catalogue.empty())
        return {};

    std::string worn = data.SelectedSkin();
    GeneralSkin* selected = Tile(worn);
    // The choice falls from the recorded skin to the starting skin, then to the first tile.
    if (!selected) {
        // A record from another install (through the cloud) may wear a skin this catalogue lacks.
        selected = Tile(SkinsData::StartingSkinName);
        if (!selected)
            selected = _skins.front().Get();
        Log::Error("The worn skin \"" + JsonText::Clip(worn) + "\" is not in the catalogue; the voxel wears \"" +
                   selected->OriginalName() + "\"");
        // The record takes the substitute too, so that SetSkinData, which compares names with the
        // record, shows the same skin as worn.
        DataManager::Instance().SelectSkin(selected->OriginalName());
    }
    _selectedSkin = *selected;
    selected->SetSelected(true);
    // The scene dresses the voxel in the starting skin; wearing it again would only replay the change.
    if (_voxel->CurrentSkinName() == selected->OriginalName())
        return {};
    // The name comes from a tile built out of this catalogue, so the lookup has an entry to find.
    return _voxel->ChangeSkin(*_skinsAsset->Find(selected->OriginalName()));
}

// Gives null when no live tile has the name, and callers have to test for that. The match is
// exact, including case.
GeneralSkin* SkinStoreCanvas::Tile(const std::string& name) const
{
    for (const Ref<GeneralSkin>& tile : _skins)
        if (tile && tile->OriginalName() == name)
            return tile.Get();
    return nullptr;
}

// Reads the record afresh on each call, so a purchase counts as soon as it is recorded.
bool SkinStoreCanvas::Owns(const std::string& name) const
{
    const std::vector<std::string>& bought = DataManager::Instance().BoughtSkins();
    return std::find(bought.begin(), bought.end(), name) != bought.end();
}

// The shield is a transparent image on top of the screen; as a raycast target it takes the presses
// meant for what lies below.
void SkinStoreCanvas::SetRaycastBlock(bool on) { _raycastBlock->SetRaycastTarget(on); }

// The image's own flag is the state, so there is no second one to keep in step.
bool SkinStoreCanvas::IsShielded() const { return _raycastBlock->RaycastTarget(); }

// Tells whether the store takes presses from what lies behind it. This can be true while the
// shield is up, as during a slide.
bool SkinStoreCanvas::TakesInput() const { return _canvasGroup->BlocksRaycasts(); }

const std::string& SkinStoreCanvas::RecordText() const { return _recordText->String(); }

// Stretches the main plate from the top of the screen to the footer's upper edge. With a parent
// 1920 high and the footer at 0, that is 1920 - 0 - 240 = 1680; with the footer hidden at -280 it
// is 1960.
void SkinStoreCanvas::UpdateMainHeight()
{
    auto& footer = _footer->TransformAs<RectTransform>();
    auto& main = _main->rectTransform();
    const float parentHeight = main.ParentRect().size.y;
    const float height = parentHeight - footer.AnchoredPosition().y - footer.SizeDelta().y;
    // Never below zero, in case the footer stands higher than the window is tall.
    main.SetSizeDelta({main.SizeDelta().x, std::max(0.0f, height)});
}

// Adds the footer's slide to a sequence the caller owns. The main plate is measured again on every
// update, or a gap or an overlap would show between the two while the footer moves.
void SkinStoreCanvas::FooterTo(float y, Ease ease, Sequence& sequence, float at)
{
    const Ref<SkinStoreCanvas> self(*this);
    sequence.Insert(at, Tweens::AnchorPosY(_footer->TransformAs<RectTransform>(), y, _animationDuration)
                            .SetEase(ease)
                            .OnUpdate(BindRef(self, &SkinStoreCanvas::UpdateMainHeight)));
}

// Shows the root at once and then slides and fades the parts in. The shield Wire or Close left up
// stays until the end, so a press during the slide does nothing.
WaitHandle SkinStoreCanvas::Open()
{
    _canvasGroup->SetAlpha(1.0f);
    // Set before the slide, so the menu behind stops getting presses straight away.
    _canvasGroup->SetBlocksRaycasts(true);
    const Ref<SkinStoreCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    FooterTo(0.0f, Ease::OutExpo, sequence, 0.0f);
    sequence
        .Insert(0.0f,
                Tweens::AnchorPosY(_backButton->TransformAs<RectTransform>(), _backShowPosition, _animationDuration)
                    .SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_main, 1.0f, _animationDuration * 0.5f).From(0.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_elementsGroup, 1.0f, _animationDuration).From(0.0f).SetEase(Ease::OutQuad))
        .OnComplete([self] {
            // The store answers presses from this point on.
            if (self)
                self->SetRaycastBlock(false);
        })
        .SetTarget(gameObject());
    return sequence;
}

WaitHandle SkinStoreCanvas::Close()
{
    // Raised first, so a second press can't start another closing; it stays up for the next Open.
    SetRaycastBlock(true);
    const Ref<SkinStoreCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    // The contents vanish in an eighth of the time and the background in half, while the footer
    // and the back button take the full time to slide away.
    sequence
        .Insert(0.0f, Tweens::Fade(*_elementsGroup, 0.0f, _animationDuration / 8.0f).From(1.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::Fade(*_main, 0.0f, _animationDuration * 0.5f).From(1.0f).SetEase(Ease::OutQuad))
        .Insert(0.0f, Tweens::AnchorPosY(_backButton->TransformAs<RectTransform>(), 0.0f, _animationDuration)
                          .SetEase(Ease::OutExpo));
    FooterTo(_footerHidePosition, Ease::OutExpo, sequence, 0.0f);
    sequence
        .OnComplete([self] {
            if (!self)
                return;
            // The root is hidden at the very end, since hiding it earlier would cut the slide
            // short.
            self->_canvasGroup->SetBlocksRaycasts(false);
            self->_canvasGroup->SetAlpha(0.0f);
        })
        .SetTarget(gameObject());
    return sequence;
}

void SkinStoreCanvas::BackButton_OnClick()
{
    // One button serves both views: from a single skin it leads back to the grid, from the grid
    // out of the store.
    if (isConcreteMode)
        SwitchToAllSkins();
    else
        Close();
}

// Cross-fades from the grid to one skin. The mode and the groups switch at once, while the shield
// holds presses back until the fade is over.
WaitHandle SkinStoreCanvas::SwitchToConcreteSkin(GeneralSkin& tile)
{
    isConcreteMode = true;
    // Both groups fill the same room, so just one of them may take presses, whatever their alpha.
    _skinsGroup->SetBlocksRaycasts(false);
    _concreteGroup->SetBlocksRaycasts(true);
    SetRaycastBlock(true);
    // Filled in before the fade starts, so the former skin doesn't show through it.
    if (const SkinData* skin = _skinsAsset->Find(tile.OriginalName()))
        SetSkinData(*skin);
    const Ref<SkinStoreCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    sequence
        .Insert(0.0f,
                Tweens::AnchorPosY(_topForeground->TransformAs<RectTransform>(), _topHidePosition, _animationDuration)
                    .SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_skinsGroup, 0.0f, _animationDuration).From(1.0f).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_concreteGroup, 1.0f, _animationDuration).From(0.0f).SetEase(Ease::OutExpo))
        .OnComplete([self] {
            if (self)
                self->SetRaycastBlock(false);
        })
        .SetTarget(gameObject());
    return sequence;
}

// The reverse of SwitchToConcreteSkin, except that the top sheet returns in half the time.
WaitHandle SkinStoreCanvas::SwitchToAllSkins()
{
    isConcreteMode = false;
    _skinsGroup->SetBlocksRaycasts(true);
    _concreteGroup->SetBlocksRaycasts(false);
    SetRaycastBlock(true);
    const Ref<SkinStoreCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    sequence
        .Insert(0.0f, Tweens::AnchorPosY(_topForeground->TransformAs<RectTransform>(), TopShowPosition,
                                         _animationDuration * 0.5f)
                          .SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_skinsGroup, 1.0f, _animationDuration).From(0.0f).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(*_concreteGroup, 0.0f, _animationDuration).From(1.0f).SetEase(Ease::OutExpo))
        .OnComplete([self] {
            if (self)
                self->SetRaycastBlock(false);
        })
        .SetTarget(gameObject());
    return sequence;
}

// Fills the single-skin view from the catalogue and the record, and brings the tile's colour into
// line. It copies state and doesn't follow it, so it must be called again after a purchase or a
// choice.
void SkinStoreCanvas::SetSkinData(const SkinData& data)
{
    const DataManager& record = DataManager::Instance();
    const std::string& name = data.Name();
    _concreteImage->SetSprite(data.Sprite());
    // This name is what the arrows, the buy button and both routines later take as the skin on
    // view.
    _concreteOriginalName = name;
    _concreteName->SetText(GetText(name + " skin name"));
    _concreteDescription->SetText(GetText(name + " skin description"));
    _concreteCost->SetText(std::to_string(data.Cost()));
    // May be null when the grid has no tile for this skin; the view is filled all the same.
    GeneralSkin* tile = Tile(name);
    if (Owns(name)) {
        _concreteCost->SetColor(CostBoughtedColor);
        _concreteCostAppendix->SetColor(CostBoughtedColor);
        _concreteBuyButtonText->SetColor(BuyTextBoughtColor);
        _concreteImage->SetMaterialFloat("_Saturation", 1.0f);
        if (tile)
            tile->SetSaturation(1.0f);
        _concretePowerDescriptionElements->SetActive(true);
        _concretePowerDescriptionText->SetText(GetText(name + " skin power") + "\n" + GetText("skin power cost") + " " +
                                               std::to_string(data.Penalty()));
        // An owned skin shows one of two labels, depending on whether the record says it is worn.
        const bool worn = record.SelectedSkin() == name;
        _concreteBuyButtonText->SetText(GetText(worn ? "your skin" : "choose skin"));
        _concreteBuyButtonImage->SetColor(worn ? BuyButtonSelectedColor : BuyButtonUnselectedColor);
        return;
    }
    // From here on the skin isn't owned: grey, with its power hidden. The button first gets the
    // colour for a skin the bank can pay for.
    _concreteCost->SetColor(CostUnboughtedColor);
    _concreteCostAppendix->SetColor(CostUnboughtedColor);
    _concreteBuyButtonImage->SetColor(BuyButtonUnboughtColor);
    _concreteImage->SetMaterialFloat("_Saturation", 0.0f);
    if (tile)
        tile->SetSaturation(0.0f);
    _concretePowerDescriptionElements->SetActive(false);
    _concreteBuyButtonText->SetText(GetText("buy skin"));
    // A bank equal to the cost is enough: 500 buys a skin of 500. BuyButton_OnClick draws the line
    // at the same place, and the two must stay alike.
    if (record.TotalScore() >= data.Cost()) {
        _concreteBuyButtonText->SetColor(BuyTextAvailableColor);
    } else {
        // Replaces the button colour set above when the bank falls short.
        _concreteBuyButtonImage->SetColor(BuyButtonCrystalsColor);
        _concreteBuyButtonText->SetColor(BuyTextCrystalsColor);
    }
}

// Looked up by name each time; null when the catalogue has no such skin, for which the click
// handlers test.
const SkinData* SkinStoreCanvas::Shown() const { return _skinsAsset->Find(_concreteOriginalName); }

void SkinStoreCanvas::LeftButton_OnClick()
{
    const std::vector<SkinData>& catalogue = _skinsAsset->Skins();
    const SkinData* shown = Shown();
    if (!shown)
        return;
    // The distance between two pointers gives the index, which holds as long as Find returns an
    // element of this same vector.
    const auto index = shown - catalogue.data();
    // The index is signed, so the first skin gives max(-1, 0) = 0, equal to itself, and nothing
    // changes. The arrows stop at the ends and don't wrap round.
    const auto next = std::max<std::ptrdiff_t>(index - 1, 0);
    if (next != index)
        SetSkinData(catalogue[static_cast<std::size_t>(next)]);
}

void SkinStoreCanvas::RightButton_OnClick()
{
    const std::vector<SkinData>& catalogue = _skinsAsset->Skins();
    const SkinData* shown = Shown();
    if (!shown)
        return;
    const auto index = shown - catalogue.data();
    // With five skins the last index is 4, and min(5, 4) = 4 leaves it there. The size is made
    // signed so both sides have one type.
    const auto next = std::min<std::ptrdiff_t>(index + 1, static_cast<std::ptrdiff_t>(catalogue.size()) - 1);
    if (next != index)
        SetSkinData(catalogue[static_cast<std::size_t>(next)]);
}

// One button with three outcomes: an owned skin is put on, one beyond the bank's means gets a
// refusing sound, and any other starts the purchase.
void SkinStoreCanvas::BuyButton_OnClick()
{
    const SkinData* shown = Shown();
    if (!shown)
        return;
    if (Owns(shown->Name())) {
        StartRoutine(SelectRoutine());
        return;
    }
    if (DataManager::Instance().TotalScore() < shown->Cost()) {
        SoundManager::Instance().PlayNotAllowedSound();
        return;
    }
    // Up for the whole purchase; BuyRoutine lowers it after the record is written. Without it the
    // arrows could change the skin while it is being bought.
    SetRaycastBlock(true);
    const Ref<SkinStoreCanvas> self(*this);
    // The overlay borrows the picture and the bank's plate and calls back at its BuyTime, when the
    // routine does the actual buying.
    _buyOverlay->BuyProcess(*_concreteImage, *_footer, _screen->Part("Footer/Record"), shown->Cost(), [self] {
        if (self)
            self->StartRoutine(self->BuyRoutine());
    });
    Engine::Current().Service<Analytics>().LogEvent("skin_bought");
}

// Puts on the skin on view: moves the outline, writes the record, refreshes the view and changes
// the voxel, with the shield up from start to end.
Routine SkinStoreCanvas::SelectRoutine()
{
    SetRaycastBlock(true);
    // A copy, because the routine pauses below and must go on with the skin it began with.
    const std::string name = _concreteOriginalName;
    // Null when no tile was outlined or the tile is gone.
    if (GeneralSkin* old = _selectedSkin.Get())
        old->SetSelected(false);
    _selectedSkin = Tile(name);
    // Must finish before SetSkinData, which reads the worn skin from the record to choose the
    // label.
    co_await DataManager::Instance().SelectSkin(name);
    const SkinData* skin = _skinsAsset->Find(name);
    // Fetched again after the pause, since a rebuild of the grid may have destroyed the tile
    // meanwhile.
    if (GeneralSkin* selected = _selectedSkin.Get())
        selected->SetSelected(true);
    if (skin) {
        SetSkinData(*skin);
        // Waiting here keeps the shield up until the voxel has changed, so two changes can't
        // overlap through this button.
        co_await _voxel->ChangeSkin(*skin);
    }
    SetRaycastBlock(false);
}

// Records the purchase and then brings the screen into line with it. The overlay starts it under
// the white flash.
Routine SkinStoreCanvas::BuyRoutine()
{
    const std::string name = _concreteOriginalName;
    co_await DataManager::Instance().BuySkin(name);
    // Writes the recorded bank over whatever number the count left in the text.
    UpdateTotalScoresTo(DataManager::Instance().TotalScore());
    // The skin is in the record by now, so this takes the owned branch and also colours the tile.
    if (const SkinData* skin = _skinsAsset->Find(name))
        SetSkinData(*skin);
    // SetSkinData changes the tile's colour alone, so the mark in place of the price is set here.
    if (GeneralSkin* tile = Tile(name))
        tile->ShowBought(true);
    SetRaycastBlock(false);
}

// Shows the footer by itself as a counter, without the store around it. The shield is left as it
// was, so up after Wire or Close, and the screen takes presses without acting on them.
WaitHandle SkinStoreCanvas::OpenTotalScore()
{
    _canvasGroup->SetAlpha(1.0f);
    _canvasGroup->SetBlocksRaycasts(true);
    // Both are switched off so that the footer stands alone; CloseTotalScore switches them on
    // again, so each opening needs its closing before the store is next opened.
    _main->gameObject().SetActive(false);
    _backButton->SetActive(false);
    Sequence sequence = Tweens::Sequence();
    FooterTo(0.0f, Ease::OutExpo, sequence, 0.0f);
    sequence.SetTarget(gameObject());
    return sequence;
}

WaitHandle SkinStoreCanvas::CloseTotalScore()
{
    const Ref<SkinStoreCanvas> self(*this);
    Sequence sequence = Tweens::Sequence();
    // Starts slowly and speeds up, the opposite of the slide in.
    FooterTo(_footerHidePosition, Ease::InExpo, sequence, 0.0f);
    sequence
        .OnComplete([self] {
            if (!self)
                return;
            // The root goes blind and transparent after the slide, and before the two parts below
            // come back, so they don't flash up.
            self->_canvasGroup->SetBlocksRaycasts(false);
            self->_canvasGroup->SetAlpha(0.0f);
            self->_main->gameObject().SetActive(true);
            self->_backButton->SetActive(true);
        })
        .SetTarget(gameObject());
    return sequence;
}

// Changes the text at once and leaves the record alone.
void SkinStoreCanvas::UpdateTotalScoresTo(int scores) { _recordText->SetText(std::to_string(scores)); }

// Counts from the number now on screen to the score, so it carries on from wherever the text
// stands. From 500 to 300 in 3 seconds it shows about 400 halfway. Just the text moves; the bank
// itself is written elsewhere.
WaitHandle SkinStoreCanvas::AnimateTotalScoreTo(int score, float duration)
{
    Text& counter = *_recordText;
    // Both functions test this reference, as the tween may outlast the text.
    const Ref<Text> written(counter);
    return Tweens::To(
               counter, [written] { return written ? ShownNumber(*written) : 0; },
               [written](int value) {
                   if (written)
                       written->SetText(std::to_string(value));
               },
               score, duration)
        .SetEase(Ease::Linear);
}
