/*
 * Lays out the next-block card and keeps its icon in step with the block the board reports.
 * ShowNextBlock turns the board's template into an index, and that index picks the sprite;
 * ReplaceNextIcon then crossfades from the old icon object to a new one. Wire has to run first, as
 * it fills the lists and finds the container that the other methods use. The card's own fade is
 * separate from the icons' fades.
 */
#include "screens/NextBlockPreview.h"

#include <algorithm>
#include <stdexcept>

#include "board/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"
#include "util/IdleMotions.h"

namespace {
using namespace HudStyle;

const Template& NextIconTemplate()
{
    static const Template made(
        "NextIcon",
        [](GameObject& root) {
            root.TransformAs<RectTransform>().StretchToParent();
            auto& image = root.AddComponent<Image>();
            image.SetSprite(HudSprites::NoBlock());
            image.SetRaycastTarget(false);
        },
        Template::Root::Rect);
    return made;
}
}

// The card hangs from the top right corner on landscape and from the top centre on portrait, at
// the same size. The caption stretches across the card, so its width of -40 means 40 less than the
// card: 260 of 300.
Layout NextBlockPreview::Describe(const Screen::Frame& frame)
{
    Layout next("NextGroup");
    if (frame.Landscape())
        next.Anchors({1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f})
            .Size({300.0f, 290.0f})
            .Offset({-Margin + 10.0f, -TopMargin - HeaderButtonSize - HeaderSpacing});
    else
        next.Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}).Size({300.0f, 290.0f}).Offset({0.0f, -290.0f});
    return next.Group(0.0f, false)
        .Plate(PlateColor, 50.0f)
        .Add(Layout("Caption")
                 .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                 .Size({-40.0f, 70.0f})
                 .Offset({0.0f, -14.0f})
                 .Text("next block", 46.0f, MutedTextColor, true)
                 .Wrapped())
        .Add(Layout("NextIconContainer").At({0.5f, 0.0f}, {180.0f, 180.0f}, {0.0f, 22.0f}));
}

// Position ties the two lists together: the sprite at index i belongs to the template at index i.
// The sprite list must not be empty, because ShowNextBlock takes its last entry when no block is
// due.
void NextBlockPreview::Wire(Screen& screen, std::vector<const Template*> blockTemplates, std::vector<UiSprite> sprites)
{
    _nextGroup = screen.Part<UiGroup>("NextGroup");
    _nextIconContainer = screen.Part("NextGroup/NextIconContainer");
    _blockTemplates = std::move(blockTemplates);
    _sprites = std::move(sprites);
}

void NextBlockPreview::ShowNextBlock()
{
    const Template* next = Platform::Instance().NextBlock();
    if (!next) {
        ReplaceNextIcon(_sprites.back());
        return;
    }
    // Compares addresses, so the board must hand out the very template objects given to Wire. A
    // match on the second entry gives offset 1 and so the second sprite.
    const auto found = std::find(_blockTemplates.begin(), _blockTemplates.end(), next);
    if (found == _blockTemplates.end())
        throw std::out_of_range("The next block's template is not among the HUD's block templates");
    ReplaceNextIcon(_sprites.at(static_cast<std::size_t>(found - _blockTemplates.begin())));
}

void NextBlockPreview::ShowNextBlockAs(int index)
{
    // Checked before the cast, which would turn -1 into a huge unsigned index. An index past the
    // end throws from at().
    if (index < 0)
        throw std::out_of_range("No preview sprite at a negative index");
    ReplaceNextIcon(_sprites.at(static_cast<std::size_t>(index)));
}

void NextBlockPreview::ReplaceNextIcon(const UiSprite& sprite)
{
    if (Image* old = _nextIcon.Get()) {
        // The old icon may still be fading in or pulsing without end, and either would work
        // against the fade out.
        Tweens::Kill(*old);
        // Held apart from _nextIcon, which points to the new icon by the time this fade completes.
        const Ref<GameObject> oldObject(old->gameObject());
        Tweens::Fade(*old, 0.0f, IconFadeDuration).OnComplete([oldObject] {
            if (oldObject)
                GameObject::Destroy(oldObject.Get());
        });
    }
    GameObject& object = NextIconTemplate().Instantiate(&_nextIconContainer->transform());
    object.SetActive(true);
    // Below the old icon, which fades away over it.
    object.transform().SetAsFirstSibling();
    Image& icon = *object.GetComponent<Image>();
    icon.SetSprite(sprite);
    // Starts unseen, so the new icon rises from nothing to half alpha while the old one goes.
    icon.SetAlpha(0.0f);
    _nextIcon = &icon;
    const Ref<Image> pulsing(icon);
    Tweens::Fade(icon, IconShownAlpha, IconFadeDuration).OnComplete([pulsing] {
        // The pulse waits for the fade in, then swings between 0.5 and 1, one second each way. The
        // Ref covers an icon destroyed in the meantime.
        if (pulsing)
            IdleMotions::Current().Hold(
                Tweens::Fade(*pulsing, 1.0f, IconPulseDuration).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo));
    });
}

WaitHandle NextBlockPreview::ShowNextGroup() { return Tweens::Fade(*_nextGroup, 1.0f, GroupFadeDuration); }

// Changes alpha alone. IsSeen stays true until the fade reaches zero, so banners keep clear of the
// card while it is still going.
WaitHandle NextBlockPreview::HideNextGroup() { return Tweens::Fade(*_nextGroup, 0.0f, GroupFadeDuration); }
