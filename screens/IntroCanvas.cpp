#include "screens/IntroCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;

constexpr const char* LogoNames[] = {"StudioLogo", "GameLogo"};

// A logo in the middle of the window: its picture over its words. At the start it is unseen and small.
Layout Logo(const char* name, const UiSprite& picture, float pictureSize, Layout words)
{
    return Layout(name)
        .At({0.5f, 0.5f}, {1000.0f, 1000.0f})
        .Group(0.0f, false)
        .With([](GameObject& logo) { logo.transform().SetLocalScale(glm::vec3(IntroCanvas::LogoStartScale)); })
        .Add(Layout("Mark").At({0.5f, 0.5f}, glm::vec2(pictureSize), {0.0f, 110.0f}).Picture(picture))
        .Add(std::move(words));
}
}

glm::vec4 IntroCanvas::OpeningColor() { return glm::vec4(glm::vec3(SheetColor), 1.0f); }

Layout IntroCanvas::Describe(const Screen::Frame&)
{
    // Opaque, and taking every press: nothing of the game shows or answers until the intro has gone.
    return Layout("Intro")
        .Stretch()
        .Group(1.0f, true)
        .Plate(OpeningColor(), 0.0f, true)
        .Children({
            Logo(LogoNames[0], HudSprites::StudioMark(), 420.0f,
                 Layout("Name")
                     .At({0.5f, 0.5f}, {900.0f, 120.0f}, {0.0f, -220.0f})
                     .Literal("cubefold games", 78.0f, MutedTextColor)),
            Logo(LogoNames[1], HudSprites::SkinCube(), 300.0f,
                 Layout("Name")
                     .At({0.5f, 0.5f}, {1000.0f, 220.0f}, {0.0f, -170.0f})
                     .Text("game title", 170.0f, TextColor)),
        });
}

void IntroCanvas::Wire(Screen& screen)
{
    _group = screen.Part<UiGroup>("");
    for (const char* name : LogoNames)
        _logos.emplace_back(screen.Part<UiGroup>(name));
}

void IntroCanvas::SetDurations(float wait, float fade, float show)
{
    _waitDuration = wait;
    _fadeDuration = fade;
    _showDuration = show;
}

WaitHandle IntroCanvas::ShowLogos()
{
    Sequence sequence = Tweens::Sequence();
    sequence.AppendInterval(_waitDuration);
    const float part = 2.0f * _fadeDuration + _showDuration;
    float start = _waitDuration;
    for (const Ref<UiGroup>& logo : _logos) {
        UiGroup& group = *logo;
        // The fade out reads its start when the playhead reaches it: the logo is fully shown by then.
        sequence.Insert(start, Tweens::Fade(group, 1.0f, _fadeDuration).From(0.0f))
            .Insert(start, Tweens::Scale(group.transform(), 1.0f, part))
            .Insert(start + _fadeDuration + _showDuration, Tweens::Fade(group, 0.0f, _fadeDuration));
        start += part;
    }
    return sequence;
}

WaitHandle IntroCanvas::Hide()
{
    const Ref<GameObject> self(gameObject());
    return Tweens::Fade(*_group, 0.0f, _fadeDuration).OnComplete([self] {
        if (self)
            self->SetActive(false);
    });
}
