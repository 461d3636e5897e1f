/*
 * Fills the shared dialog frame with a title, a caption and the score, and turns its answers into
 * closing. A yes sets _confirming until the dialog has shut, and only then is StopConfirmed
 * raised.
 */
#include "screens/StopDialog.h"

#include <string>

#include "progression/Scores.h"
#include "screens/DialogParts.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"

Layout StopDialog::Describe(const Screen::Frame& frame)
{
    using namespace HudStyle;
    return Dialog::Describe(Name, "stop yes", RedColor, "stop no",
                            {DialogParts::CardLine("Title", 70.0f, 120.0f, 84.0f, TextColor, true)
                                 .Text("stop title", 84.0f, TextColor)
                                 .Wrapped(),
                             DialogParts::CardLine("Caption", 220.0f, 80.0f, 56.0f, MutedTextColor, false)
                                 .Text("stop score", 56.0f, MutedTextColor, false)
                                 .Wrapped(),
                             DialogParts::ScoreLine("Score", 330.0f, &HudSprites::Crystal())},
                            frame);
}

void StopDialog::Wire(Screen& screen, ::Scores& scores)
{
    WireDialog(screen, Name);
    _scores = scores;
    _stopScoreText = screen.Part<Text>(std::string(Name) + "/Area/Header/Score/Value");
}

void StopDialog::StopButton_OnClick()
{
    // Once yes has been said the game is stopping; asking again would only hold the stop back.
    if (_confirming && CurrentState() == State::Closing)
        return;
    _confirming = false;
    // The score is read once per opening; the text does not follow later changes.
    _stopScoreText->SetText(std::to_string(_scores->Score()));
    Open();
}

void StopDialog::StopGameDialogYesButton_OnClick()
{
    // A second yes while the dialog is closing is dropped here, so one closing does not confirm
    // twice.
    if (CurrentState() != State::Open && CurrentState() != State::Opening)
        return;
    _confirming = true;
    const Ref<StopDialog> self(*this);
    Close([self] {
        if (!self)
            return;
        // Cleared before the event, so a listener already finds the dialog free to be asked again.
        self->_confirming = false;
        self->StopConfirmed.Invoke();
    });
}

void StopDialog::StopGameDialogNoButton_OnClick()
{
    // _confirming stays false after a no, so the stop button may reopen the dialog even while it
    // closes.
    Close([] {});
}
