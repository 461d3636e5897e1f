/*
 * Rewrites the anchors, pivot and position of every child from the current width, so values set
 * elsewhere last until the next call.
 */
#include "options/HorizontalLayoutGroupFullfill.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

void HorizontalLayoutGroupFullfill::SetLayoutHorizontal()
{
    const float width = gameObject().TransformAs<RectTransform>().GetRect().size.x;
    const std::size_t count = gameObject().ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto& rect = gameObject().Child(i).TransformAs<RectTransform>();
        rect.SetAnchorMin({0.0f, 0.5f});
        rect.SetAnchorMax({0.0f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        // Gaps are one fewer than children: a width of 900 and 4 children give x = 0, 300, 600,
        // 900. The count test keeps a single child from dividing by zero.
        const float x = count > 1 ? width / static_cast<float>(count - 1) * static_cast<float>(i) : 0.0f;
        rect.SetAnchoredPosition({x, 0.0f});
    }
}
