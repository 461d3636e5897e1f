/*
 * Runs a rewarded advertisement as an overlay of the game's own objects and reports how it ended.
 * Show builds the overlay and zeroes the clock, OnTweens then advances that clock, and Finish
 * tears everything down and raises one of two events. The overlay, button and countdown are held
 * through Ref handles, so their disappearance from outside is noticed. Initialize has to run
 * first, or Show only queues a skip.
 */
#include "engine/platform/Advertising.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
using Kind = GameObject::TransformKind;

constexpr glm::vec4 ScreenColor{0.05f, 0.06f, 0.10f, 1.0f};
constexpr glm::vec4 BadgeColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 SkipColor{0.95f, 0.96f, 1.0f, 1.0f};
constexpr glm::vec4 SkipTextColor{0.10f, 0.10f, 0.12f, 1.0f};
constexpr glm::vec4 TextColor{1.0f, 1.0f, 1.0f, 1.0f};
}

void Advertising::Initialize()
{
    if (_initialized)
        return;
    _initialized = true;
    Log::Info("Advertising initialised: rewarded advertisements are shown by the game itself");
}

bool Advertising::HasConsent(std::string_view network) const { return _consents.find(network) != _consents.end(); }

void Advertising::GrantConsent(std::string_view network) { _consents.emplace(network); }

bool Advertising::IsReady() const { return _initialized && !_showing; }

void Advertising::Show()
{
    if (!IsReady()) {
        Log::Error("No rewarded advertisement is ready");
        // Raised from the next OnTweens rather than here, so the caller of Show has returned
        // before its Skipped handler runs.
        _skipPending = true;
        return;
    }
    _showing = true;
    _elapsed = 0.0f;
    BuildOverlay();
}

void Advertising::BuildOverlay()
{
    GameObject& root = GameObject::Create("AdvertisementOverlay", nullptr, Kind::Rect);
    root.AddComponent<Canvas>().SetSortOrder(OverlaySortOrder);
    // The screen takes every press while the advertisement runs: nothing behind it can be touched.
    GameObject& screen = GameObject::Create("Screen", root, Kind::Rect);
    screen.TransformAs<RectTransform>().StretchToParent();
    screen.AddComponent<Image>().SetColor(ScreenColor);

    GameObject& art = GameObject::Create("Art", root, Kind::Rect);
    art.TransformAs<RectTransform>().StretchToParent();
    // An empty std::function throws when called, so a game without a builder just gets the plain
    // screen.
    if (_artBuilder)
        _artBuilder(art);

    GameObject& badge = GameObject::Create("Countdown", root, Kind::Rect);
    badge.TransformAs<RectTransform>().Place({1.0f, 1.0f}, {150.0f, 150.0f}, {-120.0f, -130.0f});
    Image& badgeImage = badge.AddComponent<Image>();
    badgeImage.SetColor(BadgeColor);
    badgeImage.SetCornerRadius(75.0f);
    badgeImage.SetRaycastTarget(false);
    GameObject& number = GameObject::Create("Number", badge, Kind::Rect);
    number.TransformAs<RectTransform>().StretchToParent();
    Text& countdown = number.AddComponent<Text>();
    countdown.SetFontSize(80.0f);
    countdown.SetBold(true);
    countdown.SetColor(TextColor);
    countdown.SetAlignment(Alignment::MiddleCenter);
    countdown.SetText(std::to_string(static_cast<int>(std::ceil(_duration))));
    _countdownText = countdown;

    GameObject& skip = GameObject::Create("SkipButton", root, Kind::Rect);
    skip.TransformAs<RectTransform>().Place({0.5f, 0.0f}, {520.0f, 160.0f}, {0.0f, 240.0f});
    Image& skipImage = skip.AddComponent<Image>();
    skipImage.SetColor(SkipColor);
    skipImage.SetCornerRadius(80.0f);
    Button& skipButton = skip.AddComponent<Button>();
    skipButton.SetTargetGraphic(&skipImage);
    GameObject& label = GameObject::Create("Label", skip, Kind::Rect);
    label.TransformAs<RectTransform>().StretchToParent();
    Text& caption = label.AddComponent<Text>();
    caption.SetFontSize(70.0f);
    caption.SetBold(true);
    caption.SetColor(SkipTextColor);
    caption.SetAlignment(Alignment::MiddleCenter);
    caption.SetText(_skipText);
    // The lambda keeps a bare this, so the service has to outlive the overlay's button.
    skipButton.OnClick().Add([this] { Skip(); });
    // Hidden until OnTweens finds the elapsed time at _skipAfter or more.
    skip.SetActive(false);
    _skipButton = skipButton;
    _overlay = root;
}

void Advertising::Skip()
{
    if (_showing)
        Finish(false);
}

void Advertising::OnTweens(float delta)
{
    if (_skipPending) {
        // Cleared before the event, so a handler that calls Show and is refused again queues a
        // fresh skip for the next frame.
        _skipPending = false;
        _skipped.Invoke();
    }
    if (!_showing)
        return;
    if (!_overlay) {
        // Taken away with its scene before the end: not watched.
        Finish(false);
        return;
    }
    _elapsed += delta;
    // The end is tested before the skip button: a _skipAfter not below _duration never brings the
    // button up.
    if (_elapsed >= _duration) {
        Finish(true);
        return;
    }
    // Rounded up, so with a duration of 5 the text is still 5 at 0.3 elapsed (4.7 left) and reads
    // 1 through the last second; 0 never comes from here, as the end has returned above.
    if (Text* countdown = _countdownText.Get())
        countdown->SetText(std::to_string(static_cast<int>(std::ceil(_duration - _elapsed))));
    if (Button* skip = _skipButton.Get(); skip && _elapsed >= _skipAfter)
        skip->gameObject().SetActive(true);
}

void Advertising::Finish(bool completed)
{
    // State is reset before either event goes out, so a handler may call Show at once: it finds
    // IsReady true, and the handles of its new overlay are not wiped here afterwards.
    _showing = false;
    if (GameObject* overlay = _overlay.Get())
        GameObject::Destroy(overlay);
    _overlay = nullptr;
    _skipButton = nullptr;
    _countdownText = nullptr;
    if (completed)
        _completed.Invoke();
    else
        _skipped.Invoke();
}
