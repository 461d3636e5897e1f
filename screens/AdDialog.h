#pragma once
#include "engine/ui/Text.h"
#include "screens/Dialog.h"

class Scores;

// Offers a rewarded advertisement: for a second chance (the shards so far, +50 crystals), or to
// double the destroyed blocks. The choice is read once the dialog has closed.
class AdDialog : public Dialog {
public:
    static constexpr const char* Name = "AdDialog";
    static constexpr float HintPosition = 20.0f;
    static constexpr float HintDuration = 1.0f;
    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen, ::Scores& scores);

    WaitHandle OpenAdDialog(bool forBlocks);
    void AdDialogYesButton_OnClick();
    void AdDialogNoButton_OnClick();
    bool LastAdSelectedResult() const { return _lastAdSelectedResult; }

private:
    Ref<Text> _adHeaderText;
    Ref<Text> _adScoreText;
    Ref<Text> _adScoreDescriptionText;
    Ref<GameObject> _adCrystalsBonuses;
    Ref<GameObject> _adBlocksBonuses;
    Ref<GameObject> _adHint;
    Ref<::Scores> _scores;
    bool _lastAdSelectedResult = false;
    bool _hinting = false;
};
