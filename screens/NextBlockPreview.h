#pragma once
#include <vector>

#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSprite.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

class Template;

// The next-block card: a caption and the icon of the block the board will drop next, which fades in
// and then pulses. Under the header on a portrait window, under the settings button on a landscape one.
class NextBlockPreview : public Component {
public:
    static constexpr float GroupFadeDuration = 0.5f;
    static constexpr float IconFadeDuration = 0.25f;
    static constexpr float IconShownAlpha = 0.5f;
    static constexpr float IconPulseDuration = 1.0f;

    static Layout Describe(const Screen::Frame& frame);
    // The board's three block templates, in the order of their sprites; the last sprite is "none".
    void Wire(Screen& screen, std::vector<const Template*> blockTemplates, std::vector<UiSprite> sprites);

    void ShowNextBlock();
    void ShowNextBlockAs(int index);
    WaitHandle ShowNextGroup();
    WaitHandle HideNextGroup();
    Image* NextIcon() const { return _nextIcon.Get(); }
    // The card's place on the canvas while it is seen (banners keep clear of it).
    bool IsSeen() const { return _nextGroup && _nextGroup->Alpha() > 0.0f; }

private:
    void ReplaceNextIcon(const UiSprite& sprite);

    Ref<UiGroup> _nextGroup;
    Ref<GameObject> _nextIconContainer;
    Ref<Image> _nextIcon;
    std::vector<const Template*> _blockTemplates;
    std::vector<UiSprite> _sprites;
};
