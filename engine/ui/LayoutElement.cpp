/*
 * Tells a layout group whether a child takes part and how much room it wants along one axis. Of
 * starts from the child's own enabled group or, failing that, its enabled graphics, then lets an
 * enabled LayoutElement override each value it sets. A group's Sizes can call Of on its own
 * children, so one call may descend through a whole nest of groups.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

bool LayoutElement::Ignored(const GameObject& object)
{
    if (!object.ActiveSelf())
        return true;
    const LayoutElement* element = object.GetComponent<LayoutElement>();
    return element && element->Enabled() && element->_ignoreLayout;
}

LayoutElement::Sizes LayoutElement::Of(const GameObject& object, Axis axis)
{
    const bool horizontal = axis == Axis::Horizontal;
    Sizes sizes;
    if (const LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) {
        sizes = group->Sizes(axis);
    } else {
        // The object's graphics as it keeps them: a layout pass runs every frame, and most of the
        // components it would look through are not graphics.
        for (const Component* component : object.ComponentsOf<Graphic>()) {
            const auto* graphic = static_cast<const Graphic*>(component);
            // A graphic that answers -1 loses to the starting 0; with several, the largest wins.
            if (graphic->Enabled())
                sizes.preferred =
                    std::max(sizes.preferred, horizontal ? graphic->PreferredWidth() : graphic->PreferredHeight());
        }
    }
    if (const LayoutElement* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        const float min = horizontal ? element->_minWidth : element->_minHeight;
        const float preferred = horizontal ? element->_preferredWidth : element->_preferredHeight;
        const float flexible = horizontal ? element->_flexibleWidth : element->_flexibleHeight;
        if (min >= 0.0f)
            sizes.min = min;
        if (preferred >= 0.0f)
            sizes.preferred = preferred;
        if (flexible >= 0.0f)
            sizes.flexible = flexible;
    }
    // LayoutGroup relies on preferred >= min, for instance as std::clamp bounds. An element with
    // min 80 over a 50-unit image ends with preferred 80.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}
