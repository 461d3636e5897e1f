/*
 * Times the UI system on a full HUD tree built in code, once for a plain frame and once for a
 * press with its release. Three small helpers create rect objects under a parent, and BuildHud
 * assembles the scene from them. Both benchmarks keep the same order: make the engine, set the
 * screen to 1080 x 1920, build the HUD, run three frames, then enter the timed loop. BuildHud
 * takes no engine, so one has to exist before the call.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
GameObject& Node(const std::string& name, GameObject& parent, glm::vec2 size)
{
    GameObject& object = GameObject::Create(name, parent, GameObject::TransformKind::Rect);
    object.TransformAs<RectTransform>().Place(glm::vec2(0.5f), size);
    return object;
}

// The text goes on a child stretched over the parent, so the parent stays free for an Image and
// the text follows its rect. The Text is returned so that callers can chain SetBold or SetWrap.
Text& Label(GameObject& parent, const std::string& string, float size)
{
    GameObject& object = GameObject::Create("Text", parent, GameObject::TransformKind::Rect);
    object.TransformAs<RectTransform>().StretchToParent();
    Text& text = object.AddComponent<Text>();
    text.SetText(string);
    text.SetFontSize(size);
    return text;
}

Button& MakeButton(const std::string& name, GameObject& parent, const std::string& caption)
{
    GameObject& object = Node(name, parent, {300, 120});
    object.AddComponent<Image>().SetCornerRadius(24);
    Label(object, caption, 44);
    return object.AddComponent<Button>();
}

// A HUD as the game has it: a header row of counters and buttons, a preview, a cost badge, two
// dialogs (closed, alpha 0), a banner, a settings panel with a slider and a ratings list of 20 rows.
void BuildHud()
{
    GameObject& root = GameObject::Create("GameCanvas", nullptr, GameObject::TransformKind::Rect);
    root.AddComponent<Canvas>();
    root.AddComponent<UiGroup>();

    GameObject& header = Node("Header", root, {0, 0});
    // Of the 1920 units of screen height 1720 are kept off, which leaves a band of 1920 - 1720 =
    // 200 for the header. BM_UiPressRelease presses at y 1800, inside that band.
    header.TransformAs<RectTransform>().StretchToParent(0, 1720, 0, 0);
    auto& row = header.AddComponent<HorizontalLayoutGroup>();
    // Width is not stretched, so the items keep their preferred 160: five of them with four gaps
    // of 20 take 5 x 160 + 4 x 20 = 880 of the 1080 units.
    row.SetChildForceExpand(false, true);
    row.SetSpacing(20);
    for (const char* name : {"StopButton", "Scores", "DestroyedBlocks", "Help", "Settings"}) {
        GameObject& item = Node(name, header, {160, 160});
        item.AddComponent<LayoutElement>().SetPreferredWidth(160);
        item.AddComponent<UiGroup>();
        item.AddComponent<Image>();
        Label(item, "1234", 56).SetBold(true);
        item.AddComponent<Button>();
    }
    GameObject& next = Node("Next", root, {200, 200});
    next.AddComponent<Image>().SetMaterialFloat("_Saturation", 0.5f);
    GameObject& badge = Node("PowerCost", root, {180, 90});
    badge.AddComponent<UiGroup>();
    badge.AddComponent<Image>().SetCornerRadius(45);
    Label(badge, "-12", 40);

    for (const char* name : {"StopDialog", "AdDialog"}) {
        GameObject& dialog = Node(name, root, {900, 900});
        dialog.AddComponent<UiGroup>().SetAlpha(0.0f);
        dialog.AddComponent<Image>();
        Label(dialog, "Are you sure you want to stop the game?", 52).SetWrap(true);
        MakeButton("Yes", dialog, "Yes");
        MakeButton("No", dialog, "No");
    }
    Label(Node("Banner", root, {1000, 300}), "Новый рекорд!", 110).SetBold(true);

    GameObject& options = Node("Options", root, {1000, 1400});
    options.AddComponent<Image>();
    GameObject& volume = Node("Volume", options, {800, 60});
    volume.AddComponent<Image>();
    Slider& slider = volume.AddComponent<Slider>();
    GameObject& handle = Node("Handle", volume, {60, 0});
    handle.AddComponent<Image>();
    slider.SetHandleRect(&handle.TransformAs<RectTransform>());
    GameObject& viewport = Node("Ratings", options, {900, 1000});
    viewport.AddComponent<Image>();
    ScrollList& list = viewport.AddComponent<ScrollList>();
    GameObject& content = Node("Content", viewport, {0, 0});
    content.AddComponent<VerticalLayoutGroup>().SetChildForceExpand(true, false);
    // Twenty rows of 100 make at least 2000 units of content for a viewport 1000 high, so the list
    // has something to scroll. Scores fall by 17 a row, from 1000 down to 1000 - 19 x 17 = 677.
    for (int i = 0; i < 20; ++i) {
        GameObject& line = Node("Rating " + std::to_string(i), content, {0, 0});
        line.AddComponent<LayoutElement>().SetPreferredHeight(100);
        line.AddComponent<Image>();
        line.AddComponent<HorizontalLayoutGroup>();
        Label(Node("Place", line, {100, 100}), std::to_string(i + 1), 40);
        Label(Node("Name", line, {500, 100}), "Player " + std::to_string(i), 40);
        Label(Node("Score", line, {200, 100}), std::to_string(1000 - i * 17), 40);
    }
    list.SetContent(&content.TransformAs<RectTransform>());
}
}

// One engine frame of the HUD: input routing, transitions, layout and the draw list.
static void BM_UiFrame(benchmark::State& state)
{
    Engine engine;
    engine.Service<UiSystem>().SetScreenSize({1080, 1920});
    BuildHud();
    // Three untimed frames keep the work of the first frames out of the measurement.
    engine.RunFrames(3);
    UiSystem& ui = engine.Service<UiSystem>();
    for (auto _ : state) {
        engine.Frame();
        // The renderer asks for the draw list every frame; headless frames do not build it.
        benchmark::DoNotOptimize(ui.DrawList().quads.data());
    }
    // Counted on the draw list after the loop; when this number changes, timings from before and
    // after describe different scenes.
    state.counters["quads"] = static_cast<double>(engine.Service<UiSystem>().DrawList().quads.size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// A press and its release on a header button.
static void BM_UiPressRelease(benchmark::State& state)
{
    Engine engine;
    engine.Service<UiSystem>().SetScreenSize({1080, 1920});
    BuildHud();
    engine.RunFrames(3);
    for (auto _ : state) {
        // Down and up are handled in separate frames, so one iteration costs two frames. Both use
        // the same point; if the header moves away from it, the benchmark times a press on
        // something else.
        Input::InjectPointerDown({100, 1800});
        engine.Frame();
        Input::InjectPointerUp({100, 1800});
        engine.Frame();
    }
}
BENCHMARK(BM_UiPressRelease)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunBenchmarksWithGameData(argc, argv); }
