#pragma once
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

#include "engine/scene/RectTransform.h"

// A value between min and max picked by dragging along its width, left to right. The fill rectangle
// stretches from the left of its parent to the value; the handle rectangle's anchors sit at the value
// inside its parent (the slide area). Pressing on the track jumps to that point; pressing on the
// handle keeps the grip offset. Value changes raise OnValueChanged once per change, never for an
// unchanged value. Its target graphic defaults to the handle's Image.
class Slider : public Selectable {
public:
    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    // Clamped to the range (and rounded for whole numbers); raises the event when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    Event<float>& OnValueChanged() { return _onValueChanged; }

    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);

    // Places the fill and the handle for the current value; the UI system calls it before layout.
    void UpdateVisuals();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    bool TakesDrags() const override { return true; }

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void DragTo(const PointerEvent& event);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Event<float> _onValueChanged;
    Ref<GameObject> _fillObject;  // the rectangles' objects: transforms themselves are not referable
    Ref<GameObject> _handleObject;
    float _gripOffset = 0.0f;  // screen pixels from the handle's centre to where it was grabbed
};
