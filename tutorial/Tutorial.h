#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

// The overlay the guided tutorial talks through. It shows one of its forty description panels at a
// time until the player taps the continue button, fences the screen with blockers over the header's
// halves and the body, and carries the tutorial's own stop button, start button and a stand-in for the
// experience panel. Small waits end when the player presses a given header button or opens a skin in
// the store. The script decides what to show and when; the overlay only shows it.
//
// How to wire: `Tutorial::Build()` makes two screens, the blockers under the store and options screens
// and the panels and buttons over them; give it the HUD's settings and store buttons and the store's
// back button and single-skin group (SetButtons); send StopClicked to the game controller.
class Tutorial : public SceneSingleton<Tutorial> {
public:
    // The blockers lie over the HUD and under the store and options screens, which the player must be
    // able to close while the rest is fenced; the panels lie over them and over the help.
    static constexpr int BlockersSortOrder = 25;
    static constexpr int SortOrder = 50;
    static constexpr float DescriptionFadeDuration = 0.5f;
    static constexpr float StopButtonFadeDuration = 0.5f;

    enum class BlockType : std::int32_t {
        None = 0,
        Header = 1,
        HeaderLeft = 2,
        HeaderRight = 3,
        HeaderLeftAndBody = 4,
        HeaderRightAndBody = 5,
        All = 6,
    };

    // The panels in the order the tutorial shows them.
    static constexpr int PanelsCount = 40;
    static constexpr std::array<const char*, PanelsCount> PanelNames{
        "HelpButton",
        "StopButton",
        "StartGameButton",
        "Control",
        "ControlMove1",
        "ControlMove2",
        "BlocksDestroy",
        "BlocksPoints",
        "Shards",
        "ShardsCollected",
        "ShardsDestroying",
        "ShardsDestroying2",
        "Bomb",
        "BombChain",
        "Stone",
        "StoneDestroying",
        "StoneDestroying2",
        "StoneBomb",
        "AbilityPenalty",
        "AbilityUse",
        "AbilityPenaltyIncrease",
        "AbilityHint",
        "NextBlock",
        "NextBlock2",
        "GameOver",
        "GameOver2",
        "GameOver3",
        "TotalShards",
        "Perks1",
        "Perks2",
        "Perks3",
        "Perks4",
        "BestScore",
        "BestScore2",
        "Store1",
        "Store2",
        "Store3",
        "Store4",
        "Store5",
        "Completed",
    };
    // The panel's object name ("BombChainGroupDescription") and its text's code ("tutorial bomb chain").
    static std::string PanelObjectName(int panel);
    static std::string PanelTextCode(int panel);

    static Tutorial& Build();
    static Layout Describe(const Screen::Frame& frame);
    static Layout DescribeBlockers(const Screen::Frame& frame);
    void Wire(Screen& screen, Screen& blockers);
    // The HUD's settings and store buttons, the store's back button and its single-skin group.
    void SetButtons(Button* settingsButton, Button* storeButton, Button* storeBackButton,
                    UiGroup* storeConcreteCanvasGroup);

    // The overlay is there only while the tutorial runs.
    void Open();
    void Close();
    bool IsOpen() const;

    void SetBlock(BlockType block);
    bool StoreBackButtonInteractable() const;
    void SetStoreBackButtonInteractable(bool interactable);

    WaitHandle ShowHelpButtonDescription() { return ShowPanel(0); }
    WaitHandle ShowStopButtonDescription() { return ShowPanel(1); }
    WaitHandle ShowStartGameButtonDescription() { return ShowPanel(2); }
    WaitHandle ShowControlDescription() { return ShowPanel(3); }
    WaitHandle ShowControlMove1Description() { return ShowPanel(4); }
    WaitHandle ShowControlMove2Description() { return ShowPanel(5); }
    WaitHandle ShowBlocksDestroyDescription() { return ShowPanel(6); }
    WaitHandle ShowBlocksPointsDescription() { return ShowPanel(7); }
    WaitHandle ShowShardsDescription() { return ShowPanel(8); }
    WaitHandle ShowShardsCollectedDescription() { return ShowPanel(9); }
    WaitHandle ShowShardsDestroyingDescription() { return ShowPanel(10); }
    WaitHandle ShowShardsDestroying2Description() { return ShowPanel(11); }
    WaitHandle ShowBombDescription() { return ShowPanel(12); }
    WaitHandle ShowBombChainDescription() { return ShowPanel(13); }
    WaitHandle ShowStoneDescription() { return ShowPanel(14); }
    WaitHandle ShowStoneDestroyingDescription() { return ShowPanel(15); }
    WaitHandle ShowStoneDestroying2Description() { return ShowPanel(16); }
    WaitHandle ShowStoneBombDescription() { return ShowPanel(17); }
    WaitHandle ShowAbilityPenaltyDescription() { return ShowPanel(18); }
    WaitHandle ShowAbilityUseDescription() { return ShowPanel(19); }
    WaitHandle ShowAbilityPenaltyIncreaseDescription() { return ShowPanel(20); }
    WaitHandle ShowAbilityHintDescription() { return ShowPanel(21); }
    WaitHandle ShowNextBlockDescription() { return ShowPanel(22); }
    WaitHandle ShowNextBlock2Description() { return ShowPanel(23); }
    WaitHandle ShowGameOverDescription() { return ShowPanel(24); }
    WaitHandle ShowGameOver2Description() { return ShowPanel(25); }
    WaitHandle ShowGameOver3Description() { return ShowPanel(26); }
    WaitHandle ShowTotalShardsDescription() { return ShowPanel(27); }
    WaitHandle ShowPerks1Description() { return ShowPanel(28); }
    WaitHandle ShowPerks2Description() { return ShowPanel(29); }
    WaitHandle ShowPerks3Description() { return ShowPanel(30); }
    WaitHandle ShowPerks4Description() { return ShowPanel(31); }
    WaitHandle ShowBestScoreDescription() { return ShowPanel(32); }
    WaitHandle ShowBestScore2Description() { return ShowPanel(33); }
    WaitHandle ShowStore1Description() { return ShowPanel(34); }
    WaitHandle ShowStore2Description() { return ShowPanel(35); }
    WaitHandle ShowStore3Description() { return ShowPanel(36); }
    WaitHandle ShowStore4Description() { return ShowPanel(37); }
    WaitHandle ShowStore5Description() { return ShowPanel(38); }
    WaitHandle ShowCompletedDescription() { return ShowPanel(39); }
    // Fades the panel in, waits for the continue button's tap and fades it out again.
    WaitHandle ShowDescriptionAndWaitForTap(UiGroup& panel);

    // Takes the panel shown now off the screen and lets go of its wait (the tutorial was stopped).
    void HideDescriptions();

    WaitHandle ShowStopButton();
    WaitHandle HideStopButton();
    void SetStopButtonBlocksRaycast(bool blocks);
    void SetStartGameActiveState(bool active);
    WaitHandle WaitForStartClick();
    WaitHandle WaitForSettingsButtonClick();
    WaitHandle WaitForStoreButtonClick();
    WaitHandle WaitForStoreSkinClick();

    void StartButton_OnClick();
    void ContinueButton_OnClick();
    void StopButton_OnClick();
    // Raised by the stop button; the scene sends it to the game controller.
    Event<> StopClicked;

    // What the screen shows now, for the tests and the built-in player.
    UiGroup& Panel(int panel) const { return *_panels[static_cast<std::size_t>(panel)]; }
    // The panel shown now (fully or fading), or -1.
    int ShownPanel() const;

    // What each panel speaks of: objects by name or the end of their path, "Voxel" for the voxel on the
    // board. The panel's card and the stop button stand clear of them.
    static std::vector<std::string> PanelSubjects(int panel);
    // Where a panel's subjects stand on screen now (pixels, y up); the hidden ones are left out.
    std::vector<RectTransform::Rect> SubjectRects(int panel) const;
    RectTransform::Rect CardScreenRect() const;
    RectTransform::Rect StopScreenRect() const;
    // The voxel the board panels speak of.
    void SetVoxel(GameObject* voxel) { _voxel = voxel; }
    bool ContinueShown() const;
    bool StartShown() const;
    bool StopButtonTakesPresses() const;
    bool WaitingForSettings() const { return _settingsListener != 0; }
    bool WaitingForStore() const { return _storeListener != 0; }
    Button& ContinueButton() const { return *_continueButton; }
    Button& StartGameButton() const { return *_startGameButton; }
    Button& StopButton() const { return *_stopButton; }
    GameObject& Blocker() const { return *_blocker; }
    GameObject& HeaderBlocker() const { return *_headerBlocker; }
    Image& HeaderLeftBlocker() const { return *_headerLeftBlocker; }
    Image& HeaderRightBlocker() const { return *_headerRightBlocker; }

private:
    WaitHandle ShowPanel(int panel) { return ShowDescriptionAndWaitForTap(*_panels[static_cast<std::size_t>(panel)]); }
    // What waits here ends with the player's press (or what the press set going): the window sleeps
    // meanwhile rather than polling.
    WaitHandle WaitForInput(std::function<bool()> done);
    Routine WaitForInputRoutine(std::function<bool()> done);
    Routine ShowDescriptionRoutine(Ref<UiGroup> panel);
    WaitHandle FadeStopButton(float from, float to);
    void PlaceCard(int panel);
    void PlaceStopButton(int panel);
    // The flag and the listener are the overlay's own members, so they live as long as the lambdas do.
    WaitHandle WaitForButtonClick(const Ref<Button>& button, Event<>::Id& listener, bool& keepWaiting,
                                  const char* what);

    Ref<Screen> _screen;
    Ref<Screen> _blockers;
    Ref<GameObject> _card;
    Ref<GameObject> _highPlace;
    Ref<GameObject> _lowPlace;
    Ref<GameObject> _middlePlace;
    Ref<GameObject> _voxel;
    std::array<Ref<UiGroup>, PanelsCount> _panels;
    Ref<GameObject> _blocker;
    Ref<GameObject> _headerBlocker;
    Ref<Image> _headerLeftBlocker;
    Ref<Image> _headerRightBlocker;
    Ref<Button> _storeBackButton;
    Ref<Button> _continueButton;
    Ref<UiGroup> _stopGraphicCanvasGroup;
    Ref<UiGroup> _stopButtonCanvasGroup;
    Ref<Button> _stopButton;
    Ref<Button> _startGameButton;
    Ref<GameObject> _experienceDummy;
    Ref<Button> _settingsButton;
    Ref<Button> _storeButton;
    Ref<UiGroup> _storeConcreteCanvasGroup;
    Event<>::Id _settingsListener = 0;
    Event<>::Id _storeListener = 0;

    bool _keepAwaitingContinueButtonClick = true;
    WaitHandle _continueClicked;
    bool _keepAwaitingContinue = true;
    bool _keepWaitingStart = true;
    bool _keepWaitingSettings = true;
    bool _keepWaitingStore = true;
};
