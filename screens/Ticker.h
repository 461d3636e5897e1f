#pragma once
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

// A label wider than its frame scrolls back and forth to show all of it: it waits, slides left until
// its end shows, waits, slides back, and again, for as long as it is enabled. One that fits stays put.
// It goes on the text's own object, inside the frame (a parent rectangle, usually with a mask).
class Ticker : public Component {
public:
    static constexpr float PauseDuration = 2.0f;
    static constexpr float SlideDuration = 2.0f;

    // How far the label slides: its preferred width minus its frame's; 0 while it fits.
    float Offset() const { return _offset; }

protected:
    void OnEnable() override;

private:
    Routine TickerRoutine();

    Ref<Text> _text;
    float _offset = 0.0f;
};
