#pragma once
#include "engine/scene/Component.h"

class GameObject;

// Overrides the sizes a layout group gives its object (canvas units; negative leaves a value unset).
// Unset values come from the object's own layout group or graphic: min 0, preferred at least min,
// flexible 0. A group shares space beyond the preferred sizes among its children by their flexible
// weights; between the min and the preferred totals each child gets the same fraction of its range.
class LayoutElement : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    struct Sizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };

    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { _ignoreLayout = ignore; }
    float MinWidth() const { return _minWidth; }
    void SetMinWidth(float value) { _minWidth = value; }
    float MinHeight() const { return _minHeight; }
    void SetMinHeight(float value) { _minHeight = value; }
    float PreferredWidth() const { return _preferredWidth; }
    void SetPreferredWidth(float value) { _preferredWidth = value; }
    float PreferredHeight() const { return _preferredHeight; }
    void SetPreferredHeight(float value) { _preferredHeight = value; }
    float FlexibleWidth() const { return _flexibleWidth; }
    void SetFlexibleWidth(float value) { _flexibleWidth = value; }
    float FlexibleHeight() const { return _flexibleHeight; }
    void SetFlexibleHeight(float value) { _flexibleHeight = value; }

    // The sizes a layout group uses for this object along one axis.
    static Sizes Of(const GameObject& object, Axis axis);
    // Left out of its parent's layout (inactive, or ignoring layout).
    static bool Ignored(const GameObject& object);

private:
    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
};
