#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

// The start-up screen: over everything from the first frame, it shows the studio's mark and then the
// game's name, one after the other (each fades in while it grows to full size, stays, fades out), while
// the game loads behind it; then the whole screen fades away and the start-up removes it.
//
// How to wire: `Screen::Create<IntroCanvas>("IntroCanvas", IntroCanvas::SortOrder)`; the game controller
// calls ShowLogos at start-up and Hide once the game is ready.
class IntroCanvas : public SceneSingleton<IntroCanvas> {
public:
    static constexpr int SortOrder = 90;
    // A logo starts a little small and grows to full size while it shows.
    static constexpr float LogoStartScale = 0.85f;

    // The colour of the opaque sheet it stands on: the whole first picture the game shows.
    static glm::vec4 OpeningColor();

    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen);

    // Completes when the last logo has faded out.
    WaitHandle ShowLogos();
    // The screen fades out; at the end its object is deactivated.
    WaitHandle Hide();

    const std::vector<Ref<UiGroup>>& Logos() const { return _logos; }
    UiGroup& Group() const { return *_group; }

    // Scene settings (each 1 s unless set).
    void SetDurations(float wait, float fade, float show);

private:
    Ref<UiGroup> _group;
    std::vector<Ref<UiGroup>> _logos;
    float _waitDuration = 1.0f;
    float _fadeDuration = 1.0f;
    float _showDuration = 1.0f;
};
