#pragma once
#include <vector>

#include "board/Platform.h"
#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"
#include "screens/TextSizeMatch.h"

class AdDialog;
class Bonus;
class Experience;
class HeaderBar;
class Help;
class NextBlockPreview;
class Platform;
class PowerBadge;
class Scores;
class StopDialog;
class Template;
class Voxel;

// The overlay on top of the board for the whole run. It switches between the menu look (the title,
// the start and skin-store buttons) and the play look (stop button, the two counters, the next-block
// preview, the super-power cost badge that follows the voxel), runs the stop confirmation and the
// advertisement offer, and sends a shard icon up to the counter for every shard picked. Its parts are
// components of their own: HeaderBar, NextBlockPreview, PowerBadge, StopDialog and AdDialog.
//
// How to wire: `GameCanvas::Build(voxel, platform)` makes it as a screen and wires the voxel's and the
// board's events to it; the four events go to the game controller.
class GameCanvas : public SceneSingleton<GameCanvas> {
public:
    static constexpr float PrepareDuration = 0.5f;
    // Drawn above the banners, so a dialog's dim covers a banner instead of the banner covering it.
    static constexpr int SortOrder = 20;
    static constexpr float AnimationDuration = 0.3f;
    static constexpr float DialogFadeDuration = 0.3f;
    static constexpr float HelpDuration = 0.3f;

    static GameCanvas& Build(Voxel& voxel, Platform& platform);
    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen, Voxel& voxel, Platform& platform);
    // The board's rectangle on the canvas (its four corners through the main camera).
    static RectTransform::Rect BoardArea(const Screen::Frame& frame);

    // Raised by the buttons; listeners are wired in the scene (the game controller).
    Event<> StartClicked;
    Event<> ContinueClicked;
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
    bool LastAdSelectedResult() const;
    // On screen (opening, open or sliding shut).
    bool IsStopDialogOpen() const;
    bool IsAdDialogOpen() const;
    // How many of the two dialogs are on screen (never more than one).
    int OpenDialogs() const;
    // Both dialogs gone at once: the game they belonged to has ended.
    void CloseDialogsAtOnce();
    // The board may take the player's gestures: the HUD is the topmost screen that takes input and no
    // dialog is over it.
    bool BoardTakesInput() const;

    // The next-block preview.
    void ShowNextBlock();
    void ShowNextBlockAs(int index);
    WaitHandle ShowNextGroup();
    WaitHandle HideNextGroup();
    Image* NextIcon() const;

    // The super-power cost badge.
    void StartFollowingPowerUIToVoxel();
    void StartPowerUIShowing();
    // The hide's handle; none when the badge routine was not running.
    WaitHandle StopPowerUIShowing();
    void ForceShowPowerUI();
    WaitHandle ShowPowerMessage(int cost);
    bool IsPowerUIShowed() const;

    void LateUpdate() override;

    // Button handlers.
    void StartButton_OnClick();
    void ContinueButton_OnClick();
    // The menu offers to continue a saved game: the continue button shows beside the start button.
    void SetContinueOffered(bool offered);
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
    // The preview comes into view when a strategy that announces its blocks takes over.
    void Platform_StrategyChanged(const Platform::Strategy& strategy);

    UiGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    void SetHeaderButtonsBlocksRaycast(bool blocks);
    Button* BlockButton() const { return _blockButton.Get(); }
    Button* StartGameButton() const { return _startGameButton.Get(); }
    Button* ContinueButton() const { return _continueButton.Get(); }
    Button* StopButton() const;
    Button* StopNoButton() const;
    // What Enter (a gamepad's Start) presses: in the menu the continue or the start button, during
    // play the stop button; none while a dialog is open.
    Button* StartKeyButton() const;
    UiGroup* HelpGroup() const { return _helpGroup.Get(); }
    UiGroup* HelpParentGroup() const;
    ::Scores& Scores() const;
    // The experience panel of the menu.
    ::Experience* Experience() const;
    // The advertisement offer's no button.
    GameObject* AdBackButton() const;
    // The places banners keep clear of, in screen pixels, added to `areas`: the header, the next-block
    // card, the cost badge, the help button, the level badge and the menu's title, each while seen.
    void KeepClearAreas(std::vector<RectTransform::Rect>& areas) const;

private:
    Button* BackButton() const;

    Ref<Voxel> _voxel;
    Ref<UiGroup> _canvasGroup;
    Ref<Button> _startGameButton;
    Ref<Button> _continueButton;
    Ref<Screen> _screen;
    Ref<UiGroup> _startGameCanvasGroup;
    Ref<Help> _help;
    Ref<UiGroup> _helpGroup;
    Ref<Button> _blockButton;
    Ref<GameObject> _bonusContainer;
    const Template* _bonusTemplate = nullptr;
    Ref<HeaderBar> _header;
    Ref<NextBlockPreview> _preview;
    Ref<PowerBadge> _badge;
    Ref<StopDialog> _stopDialog;
    Ref<AdDialog> _adDialog;
    Ref<::Experience> _experience;
    std::vector<Ref<GameObject>> _keepClearParts;
    TextSizeMatch _startLabels;
    bool _startLabelsMatched = false;
    bool _isPreparedToMenu = true;
};
