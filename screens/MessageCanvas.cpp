/*
 * Runs the banner from request to removal. Show checks rank and either hands back the running
 * handle or passes on to ShowMessage, which stops the old animation, makes a fresh text and starts
 * SequenceRoutine. That routine drives the text colour, the highlight tint and, through GiveWay,
 * the text's height on screen frame by frame. FitMessage and FreeBandCentre do the placing, from
 * the width that Wire's relayout callback keeps in _messageWidth. Wire has to run before the first
 * Show, since it supplies the template and the highlight image. The _sequence handle is the one
 * record of whether a banner is showing.
 */
#include "screens/MessageCanvas.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "screens/BannerText.h"
#include "screens/GameCanvas.h"
#include "screens/HighlightImage.h"

namespace {
// The clamp lets callers pass a t that has run past its end: at t = 2 the result is still `to`,
// which is how a banner holds its full colour between its two fades.
glm::vec4 Lerp(const glm::vec4& from, const glm::vec4& to, float t)
{
    return from + (to - from) * glm::clamp(t, 0.0f, 1.0f);
}

const glm::vec4 OpaqueWhite{1.0f};

const Template& MessageTextTemplate()
{
    // Built once on first use and kept until the program ends, so the pointer Wire stores stays
    // valid.
    static const Template messageText(
        "MessageText",
        [](GameObject& root) {
            auto& rect = root.TransformAs<RectTransform>();
            rect.SetAnchorMin({0.5f, 0.5f});
            rect.SetAnchorMax({0.5f, 0.5f});
            rect.SetSizeDelta({1000.0f, MessageCanvas::BandHeight});
            rect.SetAnchoredPosition({0.0f, MessageCanvas::UpperBand});
            auto& text = root.AddComponent<BannerText>();
            text.SetFontSize(110.0f);
            text.SetBold(true);
            text.SetWrap(true);
            text.SetShrinkToFit(true);
            text.SetAlignment(Alignment::MiddleCenter);
        },
        Template::Root::Rect);
    return messageText;
}
}

Layout MessageCanvas::Describe(const Screen::Frame&)
{
    // The leading :: is needed because the member function HighlightImage hides the component type
    // of the same name inside this class.
    return Layout("Highlight").Stretch().With([](GameObject& object) { object.AddComponent<::HighlightImage>(); });
}

void MessageCanvas::Wire(Screen& screen)
{
    SetHighlightImage(&screen.Part<::HighlightImage>(""));
    SetTextTemplate(&MessageTextTemplate());
    // The subscription to Relaid can outlive this component, so the callback holds a Ref and does
    // nothing once it is empty.
    const Ref<MessageCanvas> self(*this);
    const auto fit = [self](const Screen::Frame& frame) {
        if (!self)
            return;
        // Across a portrait window; over the board alone on a landscape one, clear of the side columns.
        const float across = frame.size.x - 80.0f;
        // The width is stored before FitMessage runs, because FitMessage reads it. A portrait
        // frame 1080 wide gives 1000; on a landscape one the board's width applies if it is
        // smaller.
        self->_messageWidth = frame.Landscape() ? std::min(across, GameCanvas::BoardArea(frame).size.x) : across;
        if (Text* current = self->_currentMessage.Get())
            current->gameObject().TransformAs<RectTransform>().SetAnchoredPosition({0.0f, self->FitMessage(*current)});
    };
    screen.Relaid.Add(fit);
    // Run once by hand, so the width suits the window even if no relayout ever comes.
    fit(screen.CurrentFrame());
}

// Also called again for a message already placed, whenever the window is laid out anew.
float MessageCanvas::FitMessage(Text& text)
{
    auto& rect = text.gameObject().TransformAs<RectTransform>();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    // The full band is restored before measuring, so a second fit is not held to the height the
    // first one left. A preferred height of 130 then gives a message 146 tall, and a very long
    // text stops at 420.
    rect.SetSizeDelta({_messageWidth, BandHeight});
    // As tall as its lines, so the band it takes is what a player sees of it.
    const float height = std::min(BandHeight, text.PreferredHeight() + ClearGap);
    rect.SetSizeDelta({_messageWidth, height});
    return FreeBandCentre(height);
}

// Tries places by jumping past whatever blocks them instead of scanning. With a height of 150 and
// an area from 500 to 700 above the centre, the first try at 560 spans 485 to 635 and hits it; the
// next centre is 500 - 16 - 75 = 409, whose top edge at 484 is clear.
float MessageCanvas::FreeBandCentre(float height)
{
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas)
        return UpperBand;
    // The callback appends to the list, so last frame's areas have to go first.
    _keepClearAreas.clear();
    if (_keepClear)
        _keepClear(_keepClearAreas);
    // The areas in canvas units from the centre, as the message's anchored position counts.
    const glm::vec2 half = canvas->Size() * 0.5f;
    // Guards the divisions below against a zero scale factor.
    const float scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    const float halfWidth = _messageWidth * 0.5f;
    // Tests one fixed centre against all areas and reports those it meets. `centre` is a copy
    // here, so the callers' lambdas may move their own variable without changing the test halfway
    // through. Edges that merely touch do not count as an overlap.
    const auto overlapping = [&](float centre, auto&& each) {
        bool any = false;
        for (const RectTransform::Rect& area : _keepClearAreas) {
            const glm::vec2 low = area.min / scale - half;
            const glm::vec2 high = area.Max() / scale - half;
            if (low.x < halfWidth && -halfWidth < high.x && low.y < centre + height * 0.5f &&
                centre - height * 0.5f < high.y) {
                each(low.y, high.y);
                any = true;
            }
        }
        return any;
    };
    // The highest centre that keeps the message and its gap inside the canvas. With a half height
    // of 960 and a message 150 tall it is 869, so the upper band applies; on a short canvas this
    // limit wins.
    const float top = half.y - height * 0.5f - ClearGap;
    // From the upper band downwards, then from the lower band upwards; each step clears what it met.
    float centre = std::min(UpperBand, top);
    // The step limit bounds the search. A centre below zero ends this pass untested, which leaves
    // the lower half to the second pass.
    for (int step = 0; step < 8 && centre >= 0.0f; ++step)
        if (!overlapping(centre, [&](float low, float) { centre = std::min(centre, low - ClearGap - height * 0.5f); }))
            return centre;
    // Mirror of the first pass: it starts no lower than the canvas allows and may rise as far as
    // the centre.
    centre = std::max(LowerBand, -top);
    for (int step = 0; step < 8 && centre <= 0.0f; ++step)
        if (!overlapping(centre,
                         [&](float, float high) { centre = std::max(centre, high + ClearGap + height * 0.5f); }))
            return centre;
    // Nothing is free: the upper band, and what stands there gives way.
    return std::min(UpperBand, top);
}

// A finished text stays in place as the current message, so the IsShowing check is what keeps its
// old position from being reported.
std::optional<RectTransform::Rect> MessageCanvas::CurrentMessageScreenRect() const
{
    const Text* current = _currentMessage.Get();
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!current || !canvas || !IsShowing())
        return std::nullopt;
    return canvas->ScreenRect(current->gameObject().TransformAs<RectTransform>());
}

WaitHandle MessageCanvas::Show(MessageType type, ColorScheme scheme, float delay, const std::string& text)
{
    // Copied, so later changes to the scheme do not reach this message.
    const SchemeColors colors = ColorsOf(scheme);
    // Read before ShowMessage, which overwrites both the sequence and the last type.
    const bool onScreen = IsShowing();
    const MessageType last = _lastMessageType;
    bool declined = false;
    // The rank runs Regular, Skill, Level, GameOver. Equal rank replaces: a Skill takes over from
    // a Skill or a Regular, but is declined while a Level or GameOver plays. Once the animation
    // has ended, nothing is declined.
    switch (type) {
    case MessageType::Regular: declined = onScreen && last != MessageType::Regular; break;
    case MessageType::Skill:
        declined = onScreen && (last == MessageType::Level || last == MessageType::GameOver);
        break;
    case MessageType::Level: declined = onScreen && last == MessageType::GameOver; break;
    case MessageType::GameOver: break;
    }
    // A declined message is not queued: its caller waits for the banner on screen instead.
    if (declined)
        return _sequence;
    WaitHandle shown = ShowMessage(type, text, colors.text, colors.highlight, delay);
    // Raised after the banner has started, so a listener that asks IsShowing or CurrentMessage
    // sees the new one.
    MessageShown.Invoke(type, scheme, text);
    return shown;
}

bool MessageCanvas::IsShowing() const { return _sequence.IsRunning(); }

void MessageCanvas::SetSchemeColors(ColorScheme scheme, const glm::vec4& textColor, const glm::vec4& highlightColor)
{
    ColorsOf(scheme) = {textColor, highlightColor};
}

// Returns a reference because SetSchemeColors writes through it as well. A value outside the
// enumeration throws instead of falling back to some colour.
MessageCanvas::SchemeColors& MessageCanvas::ColorsOf(ColorScheme scheme)
{
    switch (scheme) {
    case ColorScheme::Red: return _redColors;
    case ColorScheme::Green: return _greenColors;
    case ColorScheme::Purple: return _purpleColors;
    case ColorScheme::Gray32: return _gray32Colors;
    case ColorScheme::Gray128: return _gray128Colors;
    case ColorScheme::Yellow: return _yellowColors;
    case ColorScheme::BlackOnWhite: return _blackOnWhiteColors;
    case ColorScheme::Blue: return _blueColors;
    case ColorScheme::LightBlue: return _lightBlueColors;
    case ColorScheme::Orange: return _orangeColors;
    }
    throw std::logic_error("The method or operation is not implemented.");
}

WaitHandle MessageCanvas::ShowMessage(MessageType type, const std::string& text, const glm::vec4& textColor,
                                      const glm::vec4& highlightColor, float delay)
{
    _lastMessageType = type;
    // Stopped before the old text starts to fade, or two routines would set that text's colour in
    // the same frame.
    _sequence.Stop();
    if (Text* previous = _currentMessage.Get())
        StartRoutine(FadeOutRoutine(previous));

    // Without a template the message stays null, yet the sequence still runs: the highlight
    // changes colour and callers wait the usual time.
    Text* message = nullptr;
    if (_textTemplate) {
        GameObject& made = _textTemplate->Instantiate(&transform());
        message = made.GetComponentInChildren<Text>(true);
    }
    _currentMessage = message;
    if (message) {
        message->SetColor(textColor);
        // The text goes in before FitMessage, which measures it.
        message->SetText(text);
        message->gameObject().TransformAs<RectTransform>().SetAnchoredPosition({0.0f, FitMessage(*message)});
    }
    _sequence = StartRoutine(SequenceRoutine(message, textColor, highlightColor, delay));
    return _sequence;
}

// Takes its arguments by value, since the routine runs on long after the caller has returned. The
// text may be destroyed meanwhile, so it is looked up again on each pass while the timing goes on.
Routine MessageCanvas::SequenceRoutine(Ref<Text> text, glm::vec4 textColor, glm::vec4 highlightColor, float delay)
{
    // Fixed at the start, so SetDuration affects the next banner and not this one. With a duration
    // of 1 and a delay of 2, the fade in ends at 1, the fade out starts at 3 and the banner ends
    // at 4.
    const float duration = _duration;
    const double start = Time::TimeAsDouble();
    const glm::vec4 textShown(glm::vec3(textColor), 1.0f);
    // Starting from the image's present colour avoids a jump when this banner cuts another short.
    const glm::vec4 highlightFrom = _highlightImage ? _highlightImage->Color() : OpaqueWhite;
    const float fadeOutAt = duration + delay;
    const float end = fadeOutAt + duration;
    for (;;) {
        const float elapsed = static_cast<float>(Time::TimeAsDouble() - start);
        const float fadeIn = duration > 0.0f ? elapsed / duration : 1.0f;
        // A zero duration turns both fades into steps and avoids dividing by zero.
        const float fadeOut = duration > 0.0f ? (elapsed - fadeOutAt) / duration : (elapsed >= fadeOutAt ? 1.0f : 0.0f);
        const bool fadingOut = elapsed + Time::Epsilon >= fadeOutAt;
        if (Text* shown = text.Get()) {
            shown->SetColor(fadingOut ? Lerp(textShown, textColor, fadeOut) : Lerp(textColor, textShown, fadeIn));
            GiveWay(*shown);
        }
        if (Image* highlight = _highlightImage.Get())
            highlight->SetColor(fadingOut ? Lerp(highlightColor, OpaqueWhite, fadeOut)
                                          : Lerp(highlightFrom, highlightColor, fadeIn));
        if (elapsed + Time::Epsilon >= end)
            break;
        co_await Wait::NextFrame();
    }
    // The finished text stays in place; while it is invisible the UI need not lay it out.
    if (Text* finished = text.Get(); finished && finished->Alpha() <= 0.0f)
        finished->gameObject().SetActive(false);
}

// Also brings the banner back once the area that pushed it has gone. At 60 frames a second a step
// is about 83 units, and the min and max stop it exactly on the target.
void MessageCanvas::GiveWay(Text& text)
{
    // What appeared since the banner was placed (the card fading in) pushes it aside, quickly but not at a jump.
    auto& rect = text.gameObject().TransformAs<RectTransform>();
    const float target = FreeBandCentre(rect.SizeDelta().y);
    const float now = rect.AnchoredPosition().y;
    const float step = GiveWaySpeed * Time::DeltaTime();
    if (now != target)
        rect.SetAnchoredPosition({0.0f, now < target ? std::min(target, now + step) : std::max(target, now - step)});
}

// Starts from whatever colour the text had when replaced, so one caught halfway through its fade
// in goes out from there. Destroys the object at the end, including a text that had long finished
// and was inactive.
Routine MessageCanvas::FadeOutRoutine(Ref<Text> text)
{
    const float duration = std::min(_duration, ReplaceFade);
    const double start = Time::TimeAsDouble();
    const glm::vec4 from = text ? text->Color() : glm::vec4(0.0f);
    for (;;) {
        const float elapsed = static_cast<float>(Time::TimeAsDouble() - start);
        if (Text* fading = text.Get())
            fading->SetColor(Lerp(from, glm::vec4(glm::vec3(from), 0.0f), duration > 0.0f ? elapsed / duration : 1.0f));
        if (elapsed + Time::Epsilon >= duration)
            break;
        co_await Wait::NextFrame();
    }
    if (Text* fading = text.Get())
        GameObject::Destroy(&fading->gameObject());
}

// An unknown value gives a name here instead of throwing, unlike ColorsOf.
const char* MessageCanvas::TypeName(MessageType type)
{
    switch (type) {
    case MessageType::Regular: return "Regular";
    case MessageType::Skill: return "Skill";
    case MessageType::Level: return "Level";
    case MessageType::GameOver: return "GameOver";
    }
    return "Unknown";
}

const char* MessageCanvas::SchemeName(ColorScheme scheme)
{
    switch (scheme) {
    case ColorScheme::Red: return "Red";
    case ColorScheme::Green: return "Green";
    case ColorScheme::Purple: return "Purple";
    case ColorScheme::Gray32: return "Gray32";
    case ColorScheme::Gray128: return "Gray128";
    case ColorScheme::Yellow: return "Yellow";
    case ColorScheme::BlackOnWhite: return "BlackOnWhite";
    case ColorScheme::Blue: return "Blue";
    case ColorScheme::LightBlue: return "LightBlue";
    case ColorScheme::Orange: return "Orange";
    }
    return "Unknown";
}
