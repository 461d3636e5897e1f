#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Description;

// A bonus line of the experience panel: a tap opens the hint bubble with the line's icon, its percent
// and what the bonus does.
//
// How to wire: give it the line's icon, its percent text and the bubble; add ShowHint with the
// line's text code to its button.
class ElementButton : public Component {
public:
    void ShowHint(const std::string& code);

    // Scene settings.
    void SetParts(Image* icon, Text* percentText, Description* description);

private:
    Ref<Image> _icon;
    Ref<Text> _percentText;
    Ref<Description> _description;
};
