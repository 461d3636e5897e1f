#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"
#include "store/BankCounter.h"

class BuyOverlay;
class GeneralSkin;
class Sequence;
class SkinData;
class SkinsData;
class Voxel;

// The skin store, laid over the menu: a grid of every skin of the catalogue, and one skin at a time
// with its picture, name, description, price and, once owned, its power and what a use costs. A skin
// is bought with crystals from the bank through the buy show, and worn by pressing its button again.
// The footer's bank counter also counts the bank up after each game (OpenTotalScore and the rest).
//
// How to wire: `Screen::Create<SkinStoreCanvas>("SkinStoreCanvas", SkinStoreCanvas::SortOrder, voxel,
// catalogue)`; the game controller calls UpdateSkinsState once the record has loaded, and Open from the
// menu's skin button.
class SkinStoreCanvas : public SceneSingleton<SkinStoreCanvas>, public BankCounter {
public:
    static constexpr int SortOrder = 40;
    static constexpr float DefaultAnimationDuration = 0.6f;
    // Where the top panel stands in the grid view.
    static constexpr float TopShowPosition = 125.0f;

    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen, Voxel& voxel, const SkinsData& skins);

    // Builds the grid from the catalogue and the record and dresses the voxel in the worn skin; the
    // handle is the voxel's change of skin.
    WaitHandle UpdateSkinsState();
    WaitHandle Open();
    WaitHandle Close();
    WaitHandle SwitchToConcreteSkin(GeneralSkin& tile);
    WaitHandle SwitchToAllSkins();
    // The bank counter alone, raised after a game and lowered again.
    WaitHandle OpenTotalScore() override;
    WaitHandle CloseTotalScore() override;
    void UpdateTotalScoresTo(int scores);
    WaitHandle AnimateTotalScoreTo(int score, float duration) override;

    void LeftButton_OnClick();
    void RightButton_OnClick();
    void BuyButton_OnClick();
    void BackButton_OnClick();

    // The screen takes presses (open, or showing the bank after a game).
    bool TakesInput() const;
    UiGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    // The input shield is up: an animation or a purchase is running.
    bool IsShielded() const;
    bool IsConcreteMode() const { return isConcreteMode; }
    const std::string& ConcreteOriginalName() const { return _concreteOriginalName; }
    const std::vector<Ref<GeneralSkin>>& Skins() const { return _skins; }
    GeneralSkin* SelectedSkin() const { return _selectedSkin.Get(); }
    GeneralSkin* Tile(const std::string& name) const;
    const std::string& RecordText() const;
    Text& ConcreteBuyButtonText() const { return *_concreteBuyButtonText; }
    Image& ConcreteBuyButtonImage() const { return *_concreteBuyButtonImage; }
    Image& ConcreteImage() const { return *_concreteImage; }
    GameObject& ConcretePowerDescriptionElements() const { return *_concretePowerDescriptionElements; }
    Text& ConcretePowerDescriptionText() const { return *_concretePowerDescriptionText; }
    Text& ConcreteName() const { return *_concreteName; }
    ::BuyOverlay& GetBuyOverlay() const { return *_buyOverlay; }

    // Scene settings.
    void SetAnimationDuration(float duration) { _animationDuration = duration; }

    // The store's colours.
    static constexpr glm::vec4 CostUnboughtedColor{0.62f, 0.92f, 1.0f, 1.0f};
    static constexpr glm::vec4 CostBoughtedColor{0.66f, 0.72f, 0.85f, 1.0f};
    static constexpr glm::vec4 BuyButtonUnboughtColor{0.98f, 0.62f, 0.22f, 1.0f};
    static constexpr glm::vec4 BuyButtonUnselectedColor{0.14f, 0.50f, 0.30f, 1.0f};
    static constexpr glm::vec4 BuyButtonSelectedColor{0.30f, 0.34f, 0.46f, 1.0f};
    static constexpr glm::vec4 BuyButtonCrystalsColor{0.22f, 0.25f, 0.34f, 1.0f};
    static constexpr glm::vec4 BuyTextCrystalsColor{0.66f, 0.72f, 0.85f, 1.0f};
    static constexpr glm::vec4 BuyTextAvailableColor{0.12f, 0.10f, 0.10f, 1.0f};
    static constexpr glm::vec4 BuyTextBoughtColor{0.95f, 0.96f, 1.0f, 1.0f};

private:
    struct Places;
    static Places PlacesFor(const Screen::Frame& frame);
    void SetSkinData(const SkinData& data);
    const SkinData* Shown() const;
    bool Owns(const std::string& name) const;
    void SetRaycastBlock(bool on);
    void UpdateMainHeight();
    void FooterTo(float y, Ease ease, Sequence& sequence, float at);
    Routine SelectRoutine();
    Routine BuyRoutine();

    Ref<Screen> _screen;
    Ref<UiGroup> _canvasGroup;
    Ref<Image> _main;
    Ref<UiGroup> _elementsGroup;
    Ref<GameObject> _topForeground;
    Ref<GameObject> _footer;
    Ref<GameObject> _backButton;
    Ref<Image> _raycastBlock;
    Ref<Text> _recordText;
    float _footerHidePosition = 0.0f;
    float _backShowPosition = 0.0f;
    float _topHidePosition = 0.0f;
    Ref<::BuyOverlay> _buyOverlay;

    Ref<UiGroup> _skinsGroup;
    Ref<GameObject> _content;

    Ref<UiGroup> _concreteGroup;
    Ref<Image> _concreteImage;
    Ref<Text> _concreteName;
    std::string _concreteOriginalName;
    Ref<Text> _concreteDescription;
    Ref<GameObject> _concretePowerDescriptionElements;
    Ref<Text> _concretePowerDescriptionText;
    Ref<Text> _concreteCost;
    Ref<Text> _concreteCostAppendix;
    Ref<Image> _concreteBuyButtonImage;
    Ref<Text> _concreteBuyButtonText;

    float _animationDuration = DefaultAnimationDuration;
    bool isConcreteMode = false;
    std::vector<Ref<GeneralSkin>> _skins;
    Ref<GeneralSkin> _selectedSkin;
    Ref<Voxel> _voxel;
    const SkinsData* _skinsAsset = nullptr;
};
