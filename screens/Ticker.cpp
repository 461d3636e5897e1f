/*
 * Measures the label once per enabling, a frame late, and if it is too wide slides it between 0
 * and minus the overflow without end.
 */
#include "screens/Ticker.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"

void Ticker::OnEnable()
{
    _text = gameObject().GetComponent<Text>();
    StartRoutine(TickerRoutine());
}

Routine Ticker::TickerRoutine()
{
    // The text is laid out by the next frame.
    co_await Wait::NextFrame();
    Text* text = _text.Get();
    if (!text)
        co_return;
    auto& rect = gameObject().TransformAs<RectTransform>();
    const float frame = rect.ParentRect().size.x;
    const float preferred = text->PreferredWidth();
    _offset = 0.0f;
    if (frame >= preferred)
        co_return;
    // The rectangle grows to the whole text, so only the overflow has to be travelled: a text 500
    // wide in a frame of 300 slides between x 0 and -200.
    rect.SetSizeDelta({preferred, rect.SizeDelta().y});
    _offset = preferred - frame;
    co_await Wait::Seconds(PauseDuration);
    for (;;) {
        const Tween away = Tweens::AnchorPosX(rect, -_offset, SlideDuration).SetEase(Ease::InOutSine);
        co_await away;
        co_await Wait::Seconds(PauseDuration);
        const Tween back = Tweens::AnchorPosX(rect, 0.0f, SlideDuration).SetEase(Ease::InOutSine);
        co_await back;
        co_await Wait::Seconds(PauseDuration);
    }
}
