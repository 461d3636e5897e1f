#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"

class Button;
class GameObject;
class Text;

// The rewarded-advertisement service. Its advertisement is a full-screen overlay of the game's own: a
// picture the game builds (SetArtBuilder), a countdown, and a skip button that appears after a moment.
// Watched to the end of the countdown it raises Completed; skipped, or taken away before its end (the
// overlay destroyed with its scene), it raises Skipped. Exactly one of the two follows every Show that
// found an advertisement ready; the countdown runs on game time.
class Advertising final : public EngineService {
public:
    static constexpr float DefaultDuration = 5.0f;
    static constexpr float DefaultSkipAfter = 2.0f;
    // Above every canvas of the game.
    static constexpr int OverlaySortOrder = 1000;

    using ArtBuilder = std::function<void(GameObject& art)>;

    void Initialize();
    bool IsInitialized() const { return _initialized; }
    // The data-privacy consent, per advertising network; kept for the run.
    bool HasConsent(std::string_view network) const;
    void GrantConsent(std::string_view network);

    // Initialised and not showing one now.
    bool IsReady() const;
    // Shows one when ready; otherwise logs that none was ready and raises Skipped in the next frame, so
    // whoever waits for the outcome always hears one.
    void Show();
    bool IsShowing() const { return _showing; }

    Event<>& Completed() { return _completed; }
    Event<>& Skipped() { return _skipped; }

    // What the overlay shows while it runs; the skip button's caption.
    void SetArtBuilder(ArtBuilder builder) { _artBuilder = std::move(builder); }
    void SetSkipText(std::string text) { _skipText = std::move(text); }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetSkipAfter(float seconds) { _skipAfter = seconds; }
    float Duration() const { return _duration; }
    float SkipAfter() const { return _skipAfter; }

    // The running overlay's parts (null when none shows).
    GameObject* Overlay() const { return _overlay.Get(); }
    Button* SkipButton() const { return _skipButton.Get(); }
    Text* CountdownText() const { return _countdownText.Get(); }
    // What the skip button does.
    void Skip();

    void OnTweens(float delta) override;

private:
    void BuildOverlay();
    void Finish(bool completed);

    bool _initialized = false;
    std::set<std::string, std::less<>> _consents;
    bool _showing = false;
    bool _skipPending = false;
    float _elapsed = 0.0f;
    float _duration = DefaultDuration;
    float _skipAfter = DefaultSkipAfter;
    ArtBuilder _artBuilder;
    std::string _skipText = "Skip";
    Ref<GameObject> _overlay;
    Ref<Button> _skipButton;
    Ref<Text> _countdownText;
    Event<> _completed;
    Event<> _skipped;
};
