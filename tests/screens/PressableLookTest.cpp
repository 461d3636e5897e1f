/*
 * Checks that a button's plate and the icon inside it fade down together while the button takes no
 * presses, and return to their own alphas when it does again. Each row of the table pairs one way
 * of refusing presses with the call that undoes it, and the fade is sampled halfway and after its
 * end.
 */
#include "screens/PressableLook.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// The members are initialised in the order written, and later ones use earlier ones: the button
// needs its parent, the icon needs the button, and the Image references need both boxes.
struct PressableScene : UiTestScene {
    GameObject& parent = Box("Parent", {0, 0}, {400, 400});
    UiGroup& group = parent.AddComponent<UiGroup>();
    GameObject& buttonObject = ImageBox("Help", {100, 100}, {200, 100}, &parent);
    Button& button = buttonObject.AddComponent<Button>();
    GameObject& iconObject = ImageBox("Icon", {120, 120}, {50, 50}, &buttonObject);
    Image& plate = *buttonObject.GetComponent<Image>();
    Image& icon = *iconObject.GetComponent<Image>();
    PressableLook& look = buttonObject.AddComponent<PressableLook>();
    PressableScene()
    {
        // An alpha other than 1 tells scaling from overwriting: dimmed, the icon has to read 0.8 *
        // DimAlpha, and afterwards 0.8 again.
        icon.SetColor({1.0f, 1.0f, 1.0f, 0.8f});
        look.Watch(button);
    }
};
}

TEST(PressableLook, DimsEveryGraphicWhileTheButtonTakesNoPressesAndComesBack)
{
    struct Case {
        const char* name;
        void (*refuse)(PressableScene&);
        void (*allow)(PressableScene&);
    };
    const Case cases[] = {
        {"not interactable", [](PressableScene& s) { s.button.SetInteractable(false); },
         [](PressableScene& s) { s.button.SetInteractable(true); }},
        {"a group above turns taps off", [](PressableScene& s) { s.group.SetInteractable(false); },
         [](PressableScene& s) { s.group.SetInteractable(true); }},
        {"a group above lets presses pass", [](PressableScene& s) { s.group.SetBlocksRaycasts(false); },
         [](PressableScene& s) { s.group.SetBlocksRaycasts(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, so one way of refusing presses can't carry over into the next.
        PressableScene scene;
        scene.engine.Frame();
        EXPECT_FALSE(scene.look.Dimmed());
        EXPECT_FLOAT_EQ(scene.plate.Color().w, 1.0f);

        c.refuse(scene);
        scene.engine.Advance(PressableLook::FadeDuration * 0.5f);
        // On its way, never at a jump.
        EXPECT_GT(scene.look.Level(), PressableLook::DimAlpha);
        EXPECT_LT(scene.look.Level(), 1.0f);
        scene.engine.Advance(PressableLook::FadeDuration);
        EXPECT_TRUE(scene.look.Dimmed());
        EXPECT_FLOAT_EQ(scene.plate.Color().w, PressableLook::DimAlpha);
        EXPECT_FLOAT_EQ(scene.icon.Color().w, 0.8f * PressableLook::DimAlpha);

        c.allow(scene);
        scene.engine.Advance(PressableLook::FadeDuration * 1.5f);
        EXPECT_FALSE(scene.look.Dimmed());
        EXPECT_FLOAT_EQ(scene.plate.Color().w, 1.0f);
        EXPECT_FLOAT_EQ(scene.icon.Color().w, 0.8f);
    }
}
