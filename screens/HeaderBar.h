#pragma once
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"
#include "screens/TextSizeMatch.h"

class Scores;

// The HUD's header: the skin-store button (menu) or the stop button (play) on the left, the settings
// button on the right and the two counters, the shards of this game and the blocks destroyed. On a
// portrait window the counters sit between the buttons and grow from nothing, pushing them to the
// edges; on a landscape one the buttons take the corners and the counters stand under the left one,
// clear of the board.
class HeaderBar : public Component {
public:
    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen);

    // The counters: their width, then the score, then the destroyed blocks, each in `_animationDuration`.
    WaitHandle ShowScore();
    WaitHandle HideScore();
    // The skin and stop buttons swap over half a second.
    WaitHandle PrepareTo(bool toMenu, float duration);
    void SetButtonsBlocksRaycast(bool blocks) { _group->SetBlocksRaycasts(blocks); }

    Button& SkinButton() const { return *_skinButton; }
    Button& StopButton() const { return *_stopButton; }
    Button& SettingsButton() const { return *_settingsButton; }
    ::Scores& Scores() const { return *_scores; }
    RectTransform& BonusTarget() const;

    void SetAnimationDuration(float duration) { _animationDuration = duration; }

    // The counters' captions are matched once the counters stand at full width.
    void LateUpdate() override;

private:
    void Relaid(const Screen::Frame& frame);

    Ref<UiGroup> _group;
    Ref<UiGroup> _skinGroup;
    Ref<UiGroup> _stopGroup;
    Ref<Button> _skinButton;
    Ref<Button> _stopButton;
    Ref<Button> _settingsButton;
    Ref<UiGroup> _scoresGroup;
    Ref<UiGroup> _destroyedBlocksGroup;
    Ref<LayoutElement> _scoresLayoutElement;
    Ref<::Scores> _scores;
    Ref<GameObject> _bonusTarget;
    Sequence _scoreSequence;
    TextSizeMatch _captions;
    int _fullWidthFrames = 0;
    float _animationDuration = 1.0f;
};
