#pragma once
#include <string>
#include <vector>

#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "feedback/SoundPlayType.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

class Record;
class RecycledRows;
class ScrollList;
class Sequence;
class SoundSelector;
namespace UI {
class Toggle;
}

// The settings screen: the best score, the four sound modes, the vibration switch, the developer's
// page, and the ratings, a second view listing the leaderboard "Scores" with the players' nicknames.
//
// How to wire: `Screen::Create<OptionsCanvas>("OptionsCanvas", OptionsCanvas::SortOrder)`; the game
// controller opens it from the menu's settings button and listens to BackClicked and
// SoundPlayTypeChanged; the vibration switch's Toggled goes to the vibration manager.
class OptionsCanvas : public SceneSingleton<OptionsCanvas> {
public:
    static constexpr int SortOrder = 41;
    static constexpr float DefaultAnimationDuration = 0.6f;
    static constexpr const char* LeaderboardName = "Scores";
    // The ratings show the best players and the player's neighbours on each side.
    static constexpr int TopRows = 50;
    static constexpr int AroundRows = 5;

    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen);

    WaitHandle Open();
    WaitHandle Close();
    WaitHandle ShowRatings();
    WaitHandle HideRatings();
    void UpdateRatings();
    void RecordButton_Clicked();
    void OpenDeveloperPage();
    void BackButton_OnClick();
    void SoundSelector_PlayTypeChanged(SoundPlayType type);
    void DataManager_ScoreUpdated(int score);

    bool IsRatingsShowing() const { return _isRatingsShowing; }
    bool IsOpen() const;
    // Raised by the back button with whether the ratings were up when it was pressed, read before the
    // screen acts on the press: back from the ratings leaves the settings open.
    Event<bool> BackClicked;
    Event<SoundPlayType> SoundPlayTypeChanged;

    ::SoundSelector& GetSoundSelector() const { return *_soundSelector; }
    UI::Toggle& VibrationToggle() const { return *_vibrationToggle; }
    const std::string& RecordText() const { return _recordText->String(); }
    // The rows on screen now, top first (the list keeps only those).
    std::vector<Record*> Records() const;
    int RatingsCount() const { return static_cast<int>(_rows.size()); }
    ScrollList& RatingsList() const;
    bool NoScoresShown() const;

    // A nickname wider than its panel keeps its first n characters and "...", n being how many
    // characters of its average width fit the panel, less five; at least one character is kept.
    static std::string CutNickname(const std::string& nickname, float preferredWidth, float parentWidth);

    // Scene settings.
    void SetAnimationDuration(float duration) { _animationDuration = duration; }
    void SetDeveloperPage(std::string address) { _developerPage = std::move(address); }

private:
    struct Row {
        int rank;
        std::string nickname;
        long long score;
    };
    void ShowRows(std::vector<Row> rows);
    void BindRow(GameObject& slot, int index);
    void ClearRatings();
    void CutNicknames();
    void SetRaycastBlock(bool on);
    void ResetToSettings();
    void UpdateMainHeight();
    void FooterTo(float y, Sequence& sequence);

    Ref<Screen> _screen;
    Ref<Image> _main;
    Ref<UiGroup> _settingsCanvasGroup;
    Ref<UiGroup> _ratingsCanvasGroup;
    Ref<GameObject> _ratingsHeader;
    Ref<GameObject> _footer;
    Ref<GameObject> _backButton;
    Ref<Image> _raycastBlock;
    Ref<Text> _recordText;
    Ref<GameObject> _watchRecordText;
    Ref<GameObject> _watchRecordDetailsText;
    Ref<::SoundSelector> _soundSelector;
    Ref<GameObject> _noScores;
    Ref<GameObject> _signInForScores;
    Ref<UiGroup> _developerNote;
    Tween _developerNoteTween;
    static constexpr float DeveloperNoteFade = 0.25f;
    static constexpr float DeveloperNoteHold = 2.0f;
    float _ratingsHeaderHidePosition = 0.0f;
    float _ratingsHeaderShowPosition = 0.0f;
    float _footerHidePosition = 0.0f;
    float _footerRatingsPosition = 0.0f;
    float _backShowPosition = 0.0f;
    float _ratingButtonAllPosition = 0.0f;
    float _ratingButtonNearPosition = 0.0f;
    float _animationDuration = DefaultAnimationDuration;
    Ref<UiGroup> _footerRecordCanvasGroup;
    Ref<GameObject> _ratingButton;
    Ref<GameObject> _ratingContent;
    Ref<RecycledRows> _ratingRows;
    std::vector<Row> _rows;
    float _positionWidth = -1.0f;      // the position column's width, once measured
    float _nicknamePanelWidth = 0.0f;  // the nickname panel's width, once laid out
    Ref<UI::Toggle> _vibrationToggle;
    bool _isRatingsShowing = false;
    std::string _developerPage;
    // Bumped by every rebuild, so the answers of an older request are dropped.
    int _ratingsRequest = 0;
};
