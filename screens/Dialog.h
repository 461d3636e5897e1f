#pragma once
#include <functional>

#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

// What the HUD's two dialogs share: the screen dims, a card comes down from above, a sheet with the
// yes button rises from below and the back button comes up to stand over it. Taps reach the dialog
// once it is fully open, and stop at once when it starts to close. The back key presses the back button.
// Opening and closing are one slide at a time: an open stops a close still sliding (whose end then does
// nothing) and a close stops an open; the handles complete when the slide ends or gives way to the next.
class Dialog : public Component {
public:
    enum class State { Closed, Opening, Open, Closing };

    struct Slides {
        float headerHidePosition = 760.0f;
        float headerShowPosition = -200.0f;
        float footerHidePosition = -460.0f;
        float backHidePosition = -320.0f;
        float backShowPosition = 520.0f;
    };

    // The dialog's tree, closed: the card holds `card`'s children, the root is inactive.
    static Layout Describe(const char* name, const char* yesCode, const glm::vec4& yesColor, const char* noCode,
                           std::vector<Layout> card, const Screen::Frame& frame);

    WaitHandle Open();
    // `closed` runs when the closing slide has ended (not when an open stopped it first). A dialog
    // already closing or closed keeps what it was doing.
    WaitHandle Close(std::function<void()> closed);
    // Gone at once, without a slide and without the closing's action (the game it belonged to is over).
    void CloseAtOnce();
    // On screen: opening, open or closing.
    bool IsOpen() const { return _state != State::Closed; }
    State CurrentState() const { return _state; }
    Button& YesButton() const { return *_yes; }
    Button& NoButton() const { return *_no; }

    void SetDurations(float animationDuration, float fadeDuration)
    {
        _animationDuration = animationDuration;
        _stopDialogFadeDurartion = fadeDuration;
    }
    void SetSlides(const Slides& slides) { _slides = slides; }

protected:
    // The part of Wire both dialogs share: the parts by name under the dialog's root.
    void WireDialog(Screen& screen, const std::string& name);

private:
    WaitHandle BeginSlide(State state);

    State _state = State::Closed;
    Sequence _slide;
    WaitHandle _slideDone;
    Ref<UiGroup> _area;
    Ref<GameObject> _header;
    Ref<GameObject> _footer;
    Ref<GameObject> _back;
    Ref<Button> _yes;
    Ref<Button> _no;
    Slides _slides;
    float _animationDuration = 1.0f;
    float _stopDialogFadeDurartion = 1.0f;
};
