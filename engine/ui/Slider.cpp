/*
 * Keeps a number within a range and turns pointer positions into it. The value and range setters
 * all end in Set, which clamps, stores, moves the rectangles and raises the event when the result
 * differs. A press or drag goes through DragTo, which turns a screen x into a fraction of the
 * slide area and joins the same path. Between OnEnable and OnDisable the slider is registered with
 * the UI system for layout.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace {
RectTransform* RectOf(const Ref<GameObject>& object)
{
    GameObject* found = object.Get();
    return found ? &found->TransformAs<RectTransform>() : nullptr;
}
}

RectTransform* Slider::FillRect() const { return RectOf(_fillObject); }

void Slider::SetFillRect(RectTransform* rect)
{
    _fillObject = rect ? &rect->gameObject() : nullptr;
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const { return RectOf(_handleObject); }

void Slider::SetHandleRect(RectTransform* rect)
{
    _handleObject = rect ? &rect->gameObject() : nullptr;
    // Clearing the handle with null leaves the earlier target graphic in place.
    if (rect)
        if (Graphic* handleGraphic = rect->gameObject().GetComponent<Graphic>())
            SetTargetGraphic(handleGraphic);
    UpdateVisuals();
}

float Slider::ClampValue(float value) const
{
    // std::clamp needs its low bound first, so the bounds are sorted here and a range given
    // backwards still works.
    value = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    if (_wholeNumbers)
        value = std::round(value);
    return value;
}

void Slider::SetMinValue(float value)
{
    _minValue = value;
    // If the value still fits, Set returns early: with value 0.5 and the maximum going from 1 to
    // 2, the fraction drops to 0.25 but shows only at the next UpdateVisuals.
    Set(_value, true);
}

void Slider::SetMaxValue(float value)
{
    _maxValue = value;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole)
{
    _wholeNumbers = whole;
    Set(_value, true);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    // Compared after clamping, so dragging on past an end raises nothing more.
    if (clamped == _value)
        return;
    // Stored and shown before the event, so a listener reads the new value and may itself call
    // SetValue.
    _value = clamped;
    UpdateVisuals();
    if (notify)
        _onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const
{
    if (_maxValue == _minValue)
        return 0.0f;
    // Also holds for a reversed range: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(_minValue + (_maxValue - _minValue) * normalized); }

void Slider::UpdateVisuals()
{
    const float normalized = NormalizedValue();
    if (RectTransform* fill = FillRect()) {
        fill->SetAnchorMin(glm::vec2(0.0f, 0.0f));
        fill->SetAnchorMax(glm::vec2(normalized, 1.0f));
    }
    if (RectTransform* handle = HandleRect()) {
        handle->SetAnchorMin(glm::vec2(normalized, 0.0f));
        handle->SetAnchorMax(glm::vec2(normalized, 1.0f));
    }
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    Engine::Current().Service<UiSystem>().RegisterLayout(*this);
}

void Slider::OnDisable()
{
    Engine::Current().Service<UiSystem>().UnregisterLayout(*this);
    Selectable::OnDisable();
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    // Cleared first, or a press on the track would inherit the offset of an earlier grip.
    _gripOffset = 0.0f;
    if (RectTransform* handle = HandleRect(); handle && event.canvas) {
        const RectTransform::Rect rect = event.canvas->ScreenRect(*handle);
        if (rect.Contains(event.screenPosition))
            _gripOffset = event.screenPosition.x - rect.Center().x;
    }
    DragTo(event);
}

void Slider::OnPointerDrag(const PointerEvent& event) { DragTo(event); }

void Slider::DragTo(const PointerEvent& event)
{
    if (!IsInteractable() || !event.canvas)
        return;
    // The handle's parent is the slide area; without a handle the slider's own width is.
    const RectTransform* area = &gameObject().TransformAs<RectTransform>();
    if (RectTransform* handle = HandleRect())
        if (RectTransform* parent = handle->ParentRectTransform())
            area = parent;
    const RectTransform::Rect rect = event.canvas->ScreenRect(*area);
    if (rect.size.x <= 0.0f)
        return;
    // With the area starting at 100 and 400 wide, a handle centred at 300 and grabbed at 306 gives
    // (306 - 6 - 100) / 400 = 0.5, so it does not jump. Points beyond the ends are clamped in Set.
    SetNormalizedValue((event.screenPosition.x - _gripOffset - rect.min.x) / rect.size.x);
}
