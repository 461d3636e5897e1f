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
    // Half-cycles of the pointer's bob over the watch button before it rests where it started; the
    // player's next press or key while the dialog stands open sets it bobbing again.
    static constexpr int HintLoops = 6;
    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen, ::Scores& scores);

    WaitHandle OpenAdDialog(bool forBlocks);
    void AdDialogYesButton_OnClick();
    void AdDialogNoButton_OnClick();
    bool LastAdSelectedResult() const { return _lastAdSelectedResult; }
    // The pointer bobs now.
    bool IsHinting() const { return _hint.IsActive(); }

protected:
    void Update() override;

private:
    void StartHint();

    Ref<Text> _adHeaderText;
    Ref<Text> _adScoreText;
    Ref<Text> _adScoreDescriptionText;
    Ref<GameObject> _adCrystalsBonuses;
    Ref<GameObject> _adBlocksBonuses;
    Ref<GameObject> _adHint;
    Ref<::Scores> _scores;
    bool _lastAdSelectedResult = false;
    Tween _hint;
    float _hintRestY = 0.0f;
    bool _hintRestKnown = false;
};
