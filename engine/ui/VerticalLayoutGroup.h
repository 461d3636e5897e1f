#pragma once
#include "engine/ui/LayoutGroup.h"

// Children stacked top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};
