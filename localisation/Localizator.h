#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

// Fills one text element from one code when it starts, in the language in use.
class Localizator : public Component {
public:
    void SetText(Text* text) { _text = text; }
    void SetCode(std::string code) { _code = std::move(code); }
    const std::string& Code() const { return _code; }

protected:
    void Start() override;

private:
    Ref<Text> _text;
    std::string _code;
};
