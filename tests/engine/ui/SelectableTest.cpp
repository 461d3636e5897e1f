/*
 * Checks how a button's tint follows its state and how the groups above it decide whether it can
 * be pressed. Each test builds a scene with one Button on an Image, changes a property or injects
 * pointer input, then advances game time frame by frame. Tint and state are read after a frame,
 * since the frames carry input and fades forward. The first three tests cover colour timing; the
 * last runs a table of hierarchy changes, each in a fresh scene.
 */
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// Compares with a tolerance, because faded tints come from float arithmetic and need not be
// bit-exact. The index in the message tells which channel was off.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}
}

TEST(Selectable, ColorBlockFadesOverGameTime)
{
    UiTestScene scene;
    GameObject& object = scene.ImageBox("Button", {0, 0}, {200, 200});
    Image& image = *object.GetComponent<Image>();
    // Green is set to 0.5 so that the image's own colour and the tint can be told apart: the tint
    // stays white at rest, while the drawn green is half of it.
    image.SetColor({1, 0.5f, 1, 1});
    Button& button = object.AddComponent<Button>();
    ColorBlock colors;
    colors.normalColor = {1, 1, 1, 1};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.selectedColor = {0.9f, 0.9f, 0.9f, 1};
    colors.colorMultiplier = 1.0f;
    colors.fadeDuration = 0.1f;
    button.SetColors(colors);

    // This frame lets the button settle in its normal state, so that the press below starts a real
    // fade instead of being the first state shown.
    scene.engine.Frame(0.05f);
    ExpectColor(image.Tint(), colors.normalColor);

    Input::InjectPointerDown({100, 100});
    scene.engine.Frame(0.05f);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    ExpectColor(image.Tint(), colors.normalColor);  // the fade starts in the frame of the press
    // Half of the 0.1 s fade has now passed: midway between 1 and 0.5 is 0.75. The next frame
    // completes it at 0.5, where the drawn green becomes 0.5 * 0.5 = 0.25.
    scene.engine.Frame(0.05f);
    ExpectColor(image.Tint(), {0.75f, 0.75f, 0.75f, 1});
    scene.engine.Frame(0.05f);
    ExpectColor(image.Tint(), colors.pressedColor);
    // The drawn colour is the image's own times the tint.
    EXPECT_NEAR(scene.ui.DrawList().quads.at(0).color.y, 0.25f, 1e-4f);

    // Released: it stays selected, fading there from the pressed colour.
    Input::InjectPointerUp({100, 100});
    // As with the press, the frame of the release only starts the fade. The next one is halfway
    // from 0.5 to 0.9, which is 0.7, and the third arrives.
    scene.engine.Frame(0.05f);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Selected);
    scene.engine.Frame(0.05f);
    ExpectColor(image.Tint(), {0.7f, 0.7f, 0.7f, 1});
    scene.engine.Frame(0.05f);
    ExpectColor(image.Tint(), colors.selectedColor);

    // A press elsewhere deselects it.
    Input::InjectPointerDown({900, 900});
    // The point lies outside the 200 by 200 button. One frame starts the fade and the next, at 0.2
    // s, runs past its 0.1 s length, so the tint must stop at the target and not overshoot.
    scene.engine.Frame(0.2f);
    scene.engine.Frame(0.2f);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);
    ExpectColor(image.Tint(), colors.normalColor);
}

TEST(Selectable, FirstStateIsShownAtOnceAndMultiplierApplies)
{
    UiTestScene scene;
    GameObject& object = scene.ImageBox("Button", {0, 0}, {200, 200});
    Button& button = object.AddComponent<Button>();
    ColorBlock colors;
    colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    colors.colorMultiplier = 2.0f;
    colors.fadeDuration = 1.0f;
    button.SetColors(colors);
    // Disabled before any frame has run, so this is the first state the button shows. With a fade
    // of 1 s, a blend from another colour would still be visible after one frame. The multiplier
    // covers alpha too: 0.2 * 2 = 0.4 and 0.5 * 2 = 1.
    button.SetInteractable(false);
    scene.engine.Frame();
    ExpectColor(object.GetComponent<Image>()->Tint(), {0.4f, 0.4f, 0.4f, 1.0f});
}

TEST(Selectable, ZeroFadeChangesAtOnce)
{
    UiTestScene scene;
    GameObject& object = scene.ImageBox("Button", {0, 0}, {200, 200});
    Button& button = object.AddComponent<Button>();
    ColorBlock colors;
    // Nothing may be left to blend after the press: the test runs no further frame of its own
    // before it reads the tint.
    colors.fadeDuration = 0.0f;
    button.SetColors(colors);
    scene.engine.Frame();
    scene.Press({10, 10});
    ExpectColor(object.GetComponent<Image>()->Tint(), colors.pressedColor);
}

// The groups' answer is kept between frames: every change that can alter it must show in the very
// next frame, after the answer has already been asked (and kept) once.
TEST(Selectable, GroupChangesReachAKeptAnswer)
{
    struct Case {
        const char* name;
        // Rows whose change fetches the outer group need true here, because the outer object gets
        // a group in the setup only then.
        bool blockedBefore;  // the outer object starts with a non-interactable group
        // A plain function pointer, so the lambdas cannot capture; whatever a row changes has to
        // come in through these parameters.
        void (*change)(GameObject& outer, GameObject& inner, GameObject& elsewhere, GameObject& button);
        bool interactableAfter;
    };
    const Case cases[] = {
        {"inner group made non-interactable", false,
         [](GameObject&, GameObject& inner, GameObject&, GameObject&) {
             inner.GetComponent<UiGroup>()->SetInteractable(false);
         },
         false},
        {"non-interactable group added above", false,
         [](GameObject& outer, GameObject&, GameObject&, GameObject&) {
             outer.AddComponent<UiGroup>().SetInteractable(false);
         },
         false},
        {"reparented under a non-interactable group", false,
         [](GameObject&, GameObject&, GameObject& elsewhere, GameObject& button) {
             button.transform().SetParent(&elsewhere.transform());
         },
         false},
        {"ancestor reparented under a non-interactable group", false,
         [](GameObject& outer, GameObject&, GameObject& elsewhere, GameObject&) {
             // The button's own parent stays the same here. The change happens two levels up, so a
             // kept answer that watched just the direct parent would go stale.
             outer.transform().SetParent(&elsewhere.transform());
         },
         false},
        {"blocking group made interactable", true,
         [](GameObject& outer, GameObject&, GameObject&, GameObject&) {
             outer.GetComponent<UiGroup>()->SetInteractable(true);
         },
         true},
        {"blocking group disabled", true,
         [](GameObject& outer, GameObject&, GameObject&, GameObject&) {
             outer.GetComponent<UiGroup>()->SetEnabled(false);
         },
         true},
        {"blocking group destroyed", true,
         [](GameObject& outer, GameObject&, GameObject&, GameObject&) {
             GameObject::Destroy(outer.GetComponent<UiGroup>());
         },
         true},
        {"own group ignores a blocking parent", true,
         [](GameObject&, GameObject& inner, GameObject&, GameObject&) {
             inner.GetComponent<UiGroup>()->SetIgnoreParentGroups(true);
         },
         true},
        {"reparented out from under a blocking group", true,
         [](GameObject&, GameObject&, GameObject&, GameObject& button) {
             // Climbs from Inner to Outer to the canvas, which puts the button beside Outer and
             // out of reach of its group.
             button.transform().SetParent(&button.transform().Parent()->Parent()->Parent()->gameObject().transform());
         },
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        UiTestScene scene;
        GameObject& outer = scene.Box("Outer", {0, 0}, {400, 400});
        if (test.blockedBefore)
            outer.AddComponent<UiGroup>().SetInteractable(false);
        GameObject& inner = scene.Box("Inner", {0, 0}, {400, 400}, &outer);
        inner.AddComponent<UiGroup>();
        GameObject& elsewhere = scene.Box("Elsewhere", {500, 0}, {400, 400});
        elsewhere.AddComponent<UiGroup>().SetInteractable(false);
        GameObject& object = scene.ImageBox("Button", {0, 0}, {200, 200}, &inner);
        Button& button = object.AddComponent<Button>();
        // The first frame works the answer out and the second runs with it already kept, so the
        // change below meets a stored answer.
        scene.engine.Frame();
        scene.engine.Frame();
        // Checks the starting point, since a row that begins in the wrong state would prove
        // nothing. A failed ASSERT leaves the whole test, so later rows are then not run.
        ASSERT_EQ(button.IsInteractable(), !test.blockedBefore);
        ASSERT_EQ(button.CurrentState() == Selectable::State::Disabled, test.blockedBefore);

        test.change(outer, inner, elsewhere, object);
        // Exactly one frame: a second one would hide an update that arrives late.
        scene.engine.Frame();
        EXPECT_EQ(button.IsInteractable(), test.interactableAfter);
        EXPECT_EQ(button.CurrentState() == Selectable::State::Disabled, !test.interactableAfter);
    }
}
