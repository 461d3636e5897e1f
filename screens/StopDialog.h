#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "screens/Dialog.h"

class Scores;

// Asks whether to end the game in progress, showing the shards collected so far. Yes raises
// StopConfirmed once the dialog has closed; no just closes it.
class StopDialog : public Dialog {
public:
    static constexpr const char* Name = "StopDialog";
    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen, ::Scores& scores);

    Event<> StopConfirmed;

    void StopButton_OnClick();
    void StopGameDialogYesButton_OnClick();
    void StopGameDialogNoButton_OnClick();

private:
    Ref<Text> _stopScoreText;
    Ref<::Scores> _scores;
    // Yes was pressed and the dialog is sliding shut: the stop is on its way.
    bool _confirming = false;
};
