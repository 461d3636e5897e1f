#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "screens/Layout.h"

class RectTransform;

// The show of a purchase: the screen dims, the skin's picture rises out of the store and takes its
// colours, shakes while the bank counts down with a coin for every step, then flashes white and grows
// as the purchase is recorded. The bank's counter is lifted above the dim for the show.
class BuyOverlay : public Component {
public:
    static constexpr float Duration = 8.0f;
    static constexpr float BuyTime = 7.25f;
    static constexpr int CoinSteps = 45;

    // The overlay's tree, hidden: "Background", "Skin" and "Foreground" over the whole screen.
    static Layout Describe(const glm::vec2& skinSize, float startPosition, float endPosition);

    // buyAction runs at BuyTime, once the counter has reached the new bank; the handle ends with the show.
    WaitHandle BuyProcess(Image& concreteImage, GameObject& footer, GameObject& footerRecord, int cost,
                          std::function<void()> buyAction);
    bool IsPlaying() const { return gameObject().ActiveSelf(); }

    Image& Background() const { return *_background; }
    Image& Skin() const { return *_skin; }
    Image& Foreground() const { return *_foreground; }

    // Scene settings: the picture's vertical anchored places and its last scale.
    void SetPositions(float startPosition, float endPosition)
    {
        _startPosition = startPosition;
        _endPosition = endPosition;
    }
    void SetEndScale(float endScale) { _endScale = endScale; }
    void Bind();

private:
    Ref<Image> _background;
    Ref<Image> _skin;
    Ref<Image> _foreground;
    float _startPosition = 0.0f;
    float _endPosition = 0.0f;
    float _endScale = 1.6f;
};
