#pragma once
#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "progression/ExperienceRecord.h"
#include "progression/LevelData.h"
#include "progression/Levels.h"

// The experience panel of the menu. In its level view it is a floating badge with the level number; in
// its details view it shows the current level's six bonuses, the bar of collected blocks and the number
// of the next level. At the end of a game it animates the destroyed blocks filling the bar and each
// level-up, from what it showed to what the settlement wrote.
//
// It holds no progress of its own: the level and the blocks collected are the player record's (the game's
// settlement changes them, in one write with the bank); the panel only reads and shows them. Without a
// record (a run that keeps no files) the progress of the run is kept here in memory.
//
// How to wire: ExperiencePanel lays it out in the HUD with the HUD's full-screen block button (the
// tutorial reaches it through the HUD); give it the level table (SetLevels) and the player's record
// (SetRecord; without one it keeps the progress in memory for the run). The strategies read the bonuses
// through the scene.
class Experience : public SceneSingleton<Experience> {
public:
    static constexpr float PortionDuration = 2.0f;
    static constexpr float PortionPause = 1.0f;
    static constexpr float LevelUpDuration = 4.0f;
    static constexpr int LevelUpVibrationMilliseconds = 2000;
    static constexpr const char* MaxText = "max";
    // Half-cycles of the swim before the badge rests where it started; the player's next press or key
    // sets it swimming again. An even number: the rest is the start.
    static constexpr int SwimLoops = 4;

    struct SceneData {
        glm::vec2 minimazedSize{220.0f, 220.0f};
        float minimazedCorners = 1.0f;
        glm::vec2 maximazedSize{900.0f, 940.0f};
        float maximazedCorners = 0.5f;
        float swimPosYStart = 0.0f;
        float swimPosY = 10.0f;
        float swimDuration = 1.5f;
        UiGroup* group = nullptr;
        Image* image = nullptr;
        float fadeDuration = 0.4f;
        float animateDuration = 0.6f;
        UiGroup* levelGroup = nullptr;
        UiGroup* detailsGroup = nullptr;
        Button* experienceButton = nullptr;
        Image* blockButtonImage = nullptr;
        Button* blockButton = nullptr;
        Text* simpleText = nullptr;
        Text* bombText = nullptr;
        Text* stoneText = nullptr;
        Text* perimeter1Text = nullptr;
        Text* perimeter2Text = nullptr;
        Text* perimeter3Text = nullptr;
        Slider* slider = nullptr;
        Text* blocksText = nullptr;
        Text* nextLevelText = nullptr;
        Text* minimazedLevelText = nullptr;
        RectTransform* nextLevelCircle = nullptr;
        RectTransform* nextLevelForegroundCircle = nullptr;
        Image* nextLevelForegroundCircleImage = nullptr;
        RectTransform* arrow = nullptr;
        const Levels* levels = nullptr;
        // The hint bubble of the details view (the HUD's Description).
        Component* description = nullptr;
        // The next-level text's size when it reads "max" (a shorter word in a smaller size).
        float maxLevelFontSize = 10.0f;
    };

    // "+5%", "+2.5%", "+0%", "-1.25%": a sign for 0 and above, at most two decimals, a point always.
    static std::string FormatBonus(float value);


    bool IsMaxLevel() const;
    const LevelData& CurrentLevel() const;
    float GetSimpleBonus() const { return CurrentLevel().SimplePercent(); }
    float GetBombBonus() const { return CurrentLevel().BombPercent(); }
    float GetStoneBonus() const { return CurrentLevel().StonePercent(); }
    float GetPerimeter1Bonus() const { return CurrentLevel().Perimeter1Percent(); }
    float GetPerimeter2Bonus() const { return CurrentLevel().Perimeter2Percent(); }
    float GetPerimeter3Bonus() const { return CurrentLevel().Perimeter3Percent(); }

    // The player's level index, brought inside the table, and the blocks collected toward the next one.
    int Level() const;
    int CollectedBlocks() const;

    void SilientUpdateFromFile();
    void SilientUpdate(int levelIndex, int collectedBlocks);
    // Animates blocks pouring into the bar from the level and count shown now. The record has them
    // already (the settlement wrote them); a panel without a record adds them to the run's progress.
    WaitHandle IncreaseBlocks(int blocks);
    // The same animation from the given level and count; the player's record is neither read nor written.
    WaitHandle SimulateIncreaseBlocks(int blocks, int level, int collectedBlocks);

    WaitHandle Show();
    WaitHandle Hide();
    WaitHandle SwitchToDetails();
    WaitHandle SwitchToLevel();
    // The swim plays SwimLoops half-cycles, then rests until the player presses or holds a key while
    // the panel shows; StopSwimming ends both.
    void StartSwimming();
    void StopSwimming();
    // Swimming, or resting between swims.
    bool IsSwimming() const { return _swimming; }
    // The swim moves now (not resting, not held under a covering screen).
    bool SwimMoves() const { return _swimTween.IsPlaying(); }
    void ShowArrow();
    void HideArrow();
    bool ButtonInteractable() const;
    void SetButtonInteractable(bool interactable);

    void ExperienceButton_OnClick();
    void BlockButton_OnClick();

    Component* Description() const { return _description.Get(); }
    UiGroup* Group() const { return _group.Get(); }

    // Scene settings.
    void SetSceneData(const SceneData& data);
    void SetRecord(ExperienceRecord* record) { _record = record; }
    // Shows level 1 of the table until the record is read.
    void SetLevels(const Levels* levels);
    const Levels* LevelTable() const { return _levels; }
    // What the panel shows now (the start of the next pour).
    int ShownLevel() const { return _shownLevel; }
    int ShownCollectedBlocks() const { return _shownCollected; }
    bool ShowsMaxLevel() const { return !_levels || _shownLevel >= _levels->LastIndex(); }
    void SetArrow(RectTransform* arrow) { _arrow = arrow ? &arrow->gameObject() : nullptr; }
    // The open card's size (the window may be smaller than the card).
    void SetMaximazedSize(glm::vec2 size) { _maximazedSize = size; }

protected:
    void Update() override;

private:
    int StoredLevel() const;
    Routine AnimateRoutine(int blocks, int level, int collectedBlocks);
    WaitHandle LevelUp(int newLevel);
    RectTransform& PanelRect();
    void SetBadgeTextAlpha(float alpha);

    glm::vec2 _minimazedSize{220.0f, 220.0f};
    float _minimazedCorners = 1.0f;
    glm::vec2 _maximazedSize{900.0f, 940.0f};
    float _maximazedCorners = 0.5f;
    float _swimPosYStart = 0.0f;
    float _swimPosY = 10.0f;
    float _swimDuration = 1.5f;
    Ref<UiGroup> _group;
    Ref<Image> _image;
    float _fadeDuration = 0.4f;
    float _animateDuration = 0.6f;
    Ref<UiGroup> _levelGroup;
    Ref<UiGroup> _detailsGroup;
    Tween _swimTween;
    bool _swimming = false;
    Ref<Button> _experienceButton;
    Ref<Image> _blockButtonImage;
    Ref<Button> _blockButton;
    Ref<Text> _simpleText;
    Ref<Text> _bombText;
    Ref<Text> _stoneText;
    Ref<Text> _perimeter1Text;
    Ref<Text> _perimeter2Text;
    Ref<Text> _perimeter3Text;
    Ref<Slider> _slider;
    Ref<Text> _blocksText;
    Ref<Text> _nextLevelText;
    Ref<Text> _minimazedLevelText;
    Ref<GameObject> _nextLevelCircle;
    Ref<GameObject> _nextLevelForegroundCircle;
    Ref<Image> _nextLevelForegroundCircleImage;
    Ref<GameObject> _arrow;
    const Levels* _levels = nullptr;
    Ref<Component> _description;

    ExperienceRecord* _record = nullptr;
    // The progress of a run without a record.
    int _level = 0;
    int _collectedBlocks = 0;
    int _shownLevel = 0;
    int _shownCollected = 0;
    float _nextLevelFontSize = 0.0f;
    float _maxLevelFontSize = 10.0f;
};
