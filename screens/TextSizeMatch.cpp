#include "screens/TextSizeMatch.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

bool TextSizeMatch::Match()
{
    // Relative to each text's own size, so texts of different sizes keep their proportion.
    float scale = 1.0f;
    for (const Ref<Text>& entry : _texts) {
        const Text* text = entry.Get();
        if (!text)
            continue;
        if (text->String().empty() || text->PreferredWidth() <= 0.0f || text->FontSize() <= 0.0f)
            return false;
        scale = std::min(scale, text->DrawnFontSize() / text->FontSize());
    }
    if (scale < 1.0f)
        for (const Ref<Text>& entry : _texts)
            if (Text* text = entry.Get())
                text->SetFontSize(text->FontSize() * scale);
    return true;
}
