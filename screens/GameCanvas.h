#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSprite.h"
#include "game/SceneSingleton.h"

class Bonus;
class Experience;
class Help;
class Scores;
class Template;
class Voxel;

// The overlay on top of the board for the whole run. It switches between the menu look (start and
// skin-store buttons) and the play look (stop button, the two counters, the next-block preview, the
// super-power cost badge that follows the voxel), runs the stop confirmation and the advertisement
// offer, and sends a shard icon up to the counter for every shard picked.
//
// How to wire: HudBuilder lays it out and fills SceneData; the voxel's BonusPicked goes to
// Voxel_BonusPicked and its Moving to Voxel_Moving; the four events go to the game controller.
class GameCanvas : public SceneSingleton<GameCanvas> {
public:
    static constexpr float PrepareDuration = 0.5f;
    static constexpr float NextGroupFadeDuration = 0.5f;
    static constexpr float NextIconFadeDuration = 0.25f;
    static constexpr float NextIconShownAlpha = 0.5f;
    static constexpr float NextIconPulseDuration = 1.0f;
    static constexpr float PowerUIFadeDuration = 0.25f;
    // The badge appears once the voxel has stood still this long.
    static constexpr float PowerUIStillTime = 4.0f;
    static constexpr float PowerCostCountDuration = 0.5f;
    static constexpr float PowerMessageDuration = 2.0f;
    // The badge floats this far above the voxel, in board units.
    static constexpr float PowerUIHeight = 2.0f;
    static constexpr const char* PowerUITweenId = "powerui";

    // Everything the scene gives the HUD. Ends of the dialog slides are vertical anchored positions.
    struct SceneData {
        Voxel* voxel = nullptr;
        UiGroup* canvasGroup = nullptr;
        UiGroup* headerGroup = nullptr;
        Button* startGameButton = nullptr;
        UiGroup* startGameCanvasGroup = nullptr;
        UiGroup* skinGameCanvasGroup = nullptr;
        UiGroup* stopGameCanvasGroup = nullptr;
        UiGroup* nextGroup = nullptr;
        RectTransform* nextIconContainer = nullptr;
        const Template* nextIconTemplate = nullptr;
        UiGroup* powerCostCanvasGroup = nullptr;
        RectTransform* powerIcon = nullptr;
        Text* powerCostText = nullptr;
        Help* help = nullptr;
        UiGroup* helpGroup = nullptr;
        Button* blockButton = nullptr;
        ::Scores* scores = nullptr;
        UiGroup* scoresGroup = nullptr;
        LayoutElement* scoresLayoutElement = nullptr;
        UiGroup* destroyedBlocksGroup = nullptr;
        RectTransform* bonusContainer = nullptr;
        const Template* bonusTemplate = nullptr;
        RectTransform* bonusTarget = nullptr;
        std::vector<const Template*> blockTemplates;
        std::vector<UiSprite> sprites;
        GameObject* stopGameRoot = nullptr;
        RectTransform* stopHeader = nullptr;
        RectTransform* stopFooter = nullptr;
        RectTransform* stopBackButton = nullptr;
        Text* stopScoreText = nullptr;
        UiGroup* stopDialogAreaGroup = nullptr;
        GameObject* adRoot = nullptr;
        RectTransform* adHeader = nullptr;
        RectTransform* adFooter = nullptr;
        RectTransform* adBackButton = nullptr;
        Text* adHeaderText = nullptr;
        Text* adScoreText = nullptr;
        Text* adScoreDescriptionText = nullptr;
        GameObject* adCrystalsBonuses = nullptr;
        GameObject* adBlocksBonuses = nullptr;
        UiGroup* adDialogAreaGroup = nullptr;
        RectTransform* adHint = nullptr;
        float headerHidePosition = 0.0f;
        float headerShowPosition = 0.0f;
        float stopFooterHidePosition = 0.0f;
        float stopBackHidePosition = 0.0f;
        float stopBackShowPosition = 0.0f;
        UiGroup* powerGroup = nullptr;
        Text* powerText = nullptr;
        float stopDialogFadeDurartion = 1.0f;
        float animationDuration = 1.0f;
    };

    // Raised by the buttons; listeners are wired in the scene (the game controller).
    Event<> StartClicked;
    Event<> ShopClicked;
    Event<> StopConfirmed;
    Event<> SettingsClicked;

    // Menu and play looks.
    WaitHandle PrepareToMenu();
    WaitHandle PrepareToPlay();
    bool IsPreparedToMenu() const { return _isPreparedToMenu; }
    void SetIsPreparedToMenu(bool prepared) { _isPreparedToMenu = prepared; }

    // Counters.
    WaitHandle ShowScore();
    WaitHandle HideScore();
    WaitHandle ClearScore(float duration);
    WaitHandle ClearBlocksScore(float duration, int blocksCount);
    WaitHandle DecreaseScores(int value);

    // The advertisement offer: for a second chance, or to double the destroyed blocks.
    WaitHandle OpenAdDialog(bool forBlocks);
    // Lasts while the advertisement dialog is open.
    WaitHandle WaitWhileAdDialogClosed();
    bool LastAdSelectedResult() const { return _lastAdSelectedResult; }
    bool IsStopDialogOpen() const;
    bool IsAdDialogOpen() const;
    // The advertisement offer's no button.
    GameObject* AdBackButton() const { return _adBackButton.Get(); }

    // The next-block preview.
    void ShowNextBlock();
    void ShowNextBlockAs(int index);
    WaitHandle ShowNextGroup();
    WaitHandle HideNextGroup();
    Image* NextIcon() const { return _nextIcon.Get(); }

    // The super-power cost badge.
    void StartFollowingPowerUIToVoxel();
    void StartPowerUIShowing();
    Routine StartPowerUIShowingRoutine();
    // The hide's handle; none when the badge routine was not running.
    WaitHandle StopPowerUIShowing();
    void ForceShowPowerUI();
    WaitHandle ShowPowerMessage(int cost);
    bool IsPowerUIShowed() const { return _isPowerUIShowed; }

    // Button handlers.
    void StartButton_OnClick();
    void ShopButton_OnClick();
    void SettingsButton_OnClick();
    void StopButton_OnClick();
    void StopGameDialogYesButton_OnClick();
    void StopGameDialogNoButton_OnClick();
    void AdDialogYesButton_OnClick();
    void AdDialogNoButton_OnClick();
    // Event handlers.
    void Voxel_BonusPicked(::Bonus& bonus);
    void Voxel_Moving();
    void OnVoxelSuperPowerUsing();

    UiGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    void SetHeaderButtonsBlocksRaycast(bool blocks);
    Button* BlockButton() const { return _blockButton.Get(); }
    Button* StartGameButton() const { return _startGameButton.Get(); }
    UiGroup* HelpGroup() const { return _helpGroup.Get(); }
    UiGroup* HelpParentGroup() const;
    ::Scores& Scores() const { return *_scores; }
    // The experience panel of the menu; null until the scene gives one.
    ::Experience* Experience() const;
    void SetExperience(::Experience* experience);

    // Scene settings.
    void SetSceneData(const SceneData& data);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    WaitHandle PrepareTo(float start, float end, bool toMenu);
    WaitHandle OpenDialog(RectTransform& header, RectTransform& footer, RectTransform& back, UiGroup& area);
    WaitHandle CloseDialog(RectTransform& header, RectTransform& footer, RectTransform& back, UiGroup& area,
                           GameObject& root, std::function<void()> closed);
    void ReplaceNextIcon(const UiSprite& sprite);
    WaitHandle ShowPowerUI();
    WaitHandle HidePowerUI();
    int CurrentPowerCost() const;
    void PlaceBadge();

    Ref<Voxel> _voxel;
    Ref<UiGroup> _canvasGroup;
    Ref<UiGroup> _headerGroup;
    Ref<Button> _startGameButton;
    Ref<UiGroup> _startGameCanvasGroup;
    Ref<UiGroup> _skinGameCanvasGroup;
    Ref<UiGroup> _stopGameCanvasGroup;
    Ref<UiGroup> _nextGroup;
    Ref<GameObject> _nextIconContainer;
    const Template* _nextIconTemplate = nullptr;
    Ref<Image> _nextIcon;
    Ref<UiGroup> _powerCostCanvasGroup;
    Ref<GameObject> _powerIcon;
    Ref<Text> _powerCostText;
    Ref<Help> _help;
    Ref<UiGroup> _helpGroup;
    Ref<Button> _blockButton;
    float _stopDialogFadeDurartion = 1.0f;
    Ref<::Scores> _scores;
    Ref<UiGroup> _scoresGroup;
    Ref<LayoutElement> _scoresLayoutElement;
    Ref<UiGroup> _destroyedBlocksGroup;
    float _animationDuration = 1.0f;
    Ref<GameObject> _bonusContainer;
    const Template* _bonusTemplate = nullptr;
    Ref<GameObject> _bonusTarget;
    std::vector<const Template*> _blockTemplates;
    std::vector<UiSprite> _sprites;
    Ref<GameObject> _stopGameRoot;
    Ref<GameObject> _stopHeader;
    Ref<GameObject> _stopFooter;
    Ref<GameObject> _stopBackButton;
    Ref<Text> _stopScoreText;
    Ref<UiGroup> _stopDialogAreaGroup;
    Ref<GameObject> _adRoot;
    Ref<GameObject> _adHeader;
    Ref<GameObject> _adFooter;
    Ref<GameObject> _adBackButton;
    Ref<Text> _adHeaderText;
    Ref<Text> _adScoreText;
    Ref<Text> _adScoreDescriptionText;
    Ref<GameObject> _adCrystalsBonuses;
    Ref<GameObject> _adBlocksBonuses;
    Ref<UiGroup> _adDialogAreaGroup;
    float _headerHidePosition = 0.0f;
    float _headerShowPosition = 0.0f;
    float _stopFooterHidePosition = 0.0f;
    float _stopBackHidePosition = 0.0f;
    float _stopBackShowPosition = 0.0f;
    Ref<UiGroup> _powerGroup;
    Ref<Text> _powerText;
    Tween _powerTween;
    WaitHandle _powerUIShowingRoutine;
    bool _moved = false;
    float _lastMoveTime = 0.0f;
    bool _isPowerUIShowed = false;
    bool _lastAdSelectedResult = false;
    bool _isPreparedToMenu = true;
    Ref<GameObject> _adHint;
    Ref<::Experience> _experience;

    Sequence _scoreSequence;
    bool _following = false;
    float _powerUIOffset = 0.0f;
    int _shownPowerCost = 0;
};
