#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/Banner.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

#include <functional>
#include <optional>
#include <vector>

class Template;

// Short centred messages over the game, one at a time; a banner never interrupts one of higher rank.
// Texts arrive already localised. A message stands in the upper band, as tall as its lines, and moves
// down out of the way of what the scene asks it to keep clear of (the header, the next-block card, the
// cost badge); when nothing above the centre is free it stands in the lower band, moving up likewise.
// It keeps clear while it shows, so a card that appears under a banner pushes the banner aside.
class MessageCanvas : public SceneSingleton<MessageCanvas> {
public:
    // Vertical places of a message's centre, from the canvas's centre, in canvas units.
    static constexpr float UpperBand = 560.0f;
    static constexpr float LowerBand = -560.0f;
    static constexpr float BandHeight = 420.0f;
    // Space kept between a message and what it keeps clear of, and how fast it moves out of the way,
    // in canvas units and canvas units a second.
    static constexpr float ClearGap = 16.0f;
    static constexpr float GiveWaySpeed = 5000.0f;
    // How fast a replaced message's words go, so two banners are never read on top of each other.
    static constexpr float ReplaceFade = 0.15f;

    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen);

    using MessageType = Banner::MessageType;
    using ColorScheme = Banner::ColorScheme;

    // Shows the text for `delay` seconds between a fade in and a fade out of `_duration` each. The handle
    // completes when the banner's animation ends; a declined message gets the handle of the banner on screen.
    WaitHandle Show(MessageType type, ColorScheme scheme, float delay, const std::string& text);

    // A banner is on screen while its animation plays.
    bool IsShowing() const;
    MessageType LastMessageType() const { return _lastMessageType; }
    Text* CurrentMessage() const { return _currentMessage.Get(); }
    Image* HighlightImage() const { return _highlightImage.Get(); }
    // Where the message on screen stands, in screen pixels, while a banner shows.
    std::optional<RectTransform::Rect> CurrentMessageScreenRect() const;
    // Screen rectangles (pixels) a message keeps clear of, asked every frame while it shows; the
    // callback adds them to the list it is given.
    using KeepClear = std::function<void(std::vector<RectTransform::Rect>&)>;
    void SetKeepClearAreas(KeepClear areas) { _keepClear = std::move(areas); }

    // Every message actually shown (declined ones are not), for the scenario runner's record.
    Event<MessageType, ColorScheme, const std::string&> MessageShown;

    static const char* TypeName(MessageType type);
    static const char* SchemeName(ColorScheme scheme);

    // Scene settings.
    void SetHighlightImage(Image* image) { _highlightImage = image; }
    void SetTextTemplate(const Template* textTemplate) { _textTemplate = textTemplate; }
    void SetDuration(float duration) { _duration = duration; }
    float Duration() const { return _duration; }
    void SetSchemeColors(ColorScheme scheme, const glm::vec4& textColor, const glm::vec4& highlightColor);
    glm::vec4 SchemeTextColor(ColorScheme scheme) { return ColorsOf(scheme).text; }

private:
    struct SchemeColors {
        glm::vec4 text;
        glm::vec4 highlight;
    };
    SchemeColors& ColorsOf(ColorScheme scheme);
    WaitHandle ShowMessage(MessageType type, const std::string& text, const glm::vec4& textColor,
                           const glm::vec4& highlightColor, float delay);
    Routine SequenceRoutine(Ref<Text> text, glm::vec4 textColor, glm::vec4 highlightColor, float delay);
    Routine FadeOutRoutine(Ref<Text> text);
    // Sizes the message to its lines and returns where its centre should stand (canvas units from the
    // canvas's centre) to keep clear.
    float FitMessage(Text& text);
    float FreeBandCentre(float height);
    void GiveWay(Text& text);

    Ref<Image> _highlightImage;
    const Template* _textTemplate = nullptr;
    float _duration = 1.0f;
    Ref<Text> _currentMessage;
    WaitHandle _sequence;
    MessageType _lastMessageType = MessageType::Regular;
    KeepClear _keepClear;
    std::vector<RectTransform::Rect> _keepClearAreas;  // reused every frame, so a showing banner allocates nothing
    float _messageWidth = 1000.0f;

    // Light letters are light enough to read over the dark sky and board (their dark outline takes care of
    // the white blocks); dark letters stand on a light card of their own.
    SchemeColors _redColors{{1.0f, 0.48f, 0.45f, 0.0f}, {1.0f, 0.80f, 0.80f, 1.0f}};
    SchemeColors _greenColors{{0.30f, 0.85f, 0.40f, 0.0f}, {0.85f, 1.0f, 0.85f, 1.0f}};
    SchemeColors _purpleColors{{0.80f, 0.62f, 1.0f, 0.0f}, {0.90f, 0.82f, 1.0f, 1.0f}};
    SchemeColors _gray32Colors{{0.125f, 0.125f, 0.125f, 0.0f}, {0.75f, 0.75f, 0.75f, 1.0f}};
    SchemeColors _gray128Colors{{0.76f, 0.77f, 0.80f, 0.0f}, {0.90f, 0.90f, 0.90f, 1.0f}};
    SchemeColors _yellowColors{{1.0f, 0.85f, 0.20f, 0.0f}, {1.0f, 0.97f, 0.80f, 1.0f}};
    SchemeColors _blackOnWhiteColors{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    SchemeColors _blueColors{{0.48f, 0.66f, 1.0f, 0.0f}, {0.82f, 0.88f, 1.0f, 1.0f}};
    SchemeColors _lightBlueColors{{0.45f, 0.80f, 1.0f, 0.0f}, {0.85f, 0.95f, 1.0f, 1.0f}};
    SchemeColors _orangeColors{{1.0f, 0.60f, 0.15f, 0.0f}, {1.0f, 0.90f, 0.78f, 1.0f}};
};
