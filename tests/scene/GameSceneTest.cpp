#include "scene/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/Platform.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/FramePacer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "input/GestureRecognizer.h"
#include "options/OptionsCanvas.h"
#include "pieces/ColoredDestroyableBlock.h"
#include "pieces/Voxel.h"
#include "progression/Experience.h"
#include "progression/Scores.h"
#include "screens/AdCanvas.h"
#include "screens/GameCanvas.h"
#include "screens/HelpCanvas.h"
#include "screens/MessageCanvas.h"
#include "screens/Screen.h"
#include "screens/ServicesCanvas.h"
#include "store/SkinStoreCanvas.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempPlayerFolder.h"
#include "tutorial/Tutorial.h"
#include "util/IdleMotions.h"
#include "util/SceneExtensions.h"

// Every screen's layout, built at the window sizes the game meets: nothing visible overlaps, all of it
// stays inside the window, and the header and the buttons leave the board's area free.
namespace {
struct Part {
    std::string path;
    RectTransform::Rect rect;  // screen pixels
};

std::string PathOf(const GameObject& object)
{
    std::string path = object.Name();
    for (const GameObject* up = object.Parent(); up; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

bool Overlap(const RectTransform::Rect& a, const RectTransform::Rect& b)
{
    const float slack = 0.5f;
    return a.min.x + slack < b.Max().x && b.min.x + slack < a.Max().x && a.min.y + slack < b.Max().y &&
           b.min.y + slack < a.Max().y;
}

// The dialogs and the screens over the HUD stand over the board on purpose; so do the cost badge over the
// voxel and a banner pushed down by the card.
bool Covers(const std::string& path)
{
    for (const char* over : {"Dialog/", "HelpCanvas/", "AdCanvas/", "ServicesCanvas/", "PowerCost/", "MessageCanvas/"})
        if (path.find(over) != std::string::npos)
            return true;
    return false;
}

bool Seen(const GameObject& object) { return object.ActiveInHierarchy() && UiGroup::EffectiveAlpha(object) > 0.0f; }

// Visible texts and buttons: seen, with something to show; a button's caption counts as its button.
// While a dialog or a screen covers the HUD (`over`: a part of its path) what lies under it does not count.
std::vector<Part> VisibleParts(const char* over)
{
    std::vector<Part> parts;
    const auto counts = [over](const std::string& path) { return !over || path.find(over) != std::string::npos; };
    for (Text* text : SceneExtensions::FindObjectsOfTypeInOpenScenes<Text>()) {
        const GameObject& object = text->gameObject();
        if (!Seen(object) || text->String().empty() || text->Color().w <= 0.0f)
            continue;
        if (object.Parent() && object.Parent()->GetComponent<Button>())
            continue;
        if (!counts(PathOf(object)))
            continue;
        parts.push_back({PathOf(object), Canvas::Of(object)->ScreenRect(object.TransformAs<RectTransform>())});
    }
    for (Button* button : SceneExtensions::FindObjectsOfTypeInOpenScenes<Button>()) {
        const GameObject& object = button->gameObject();
        if (!Seen(object))
            continue;
        const Canvas& canvas = *Canvas::Of(object);
        const RectTransform::Rect rect = canvas.ScreenRect(object.TransformAs<RectTransform>());
        // Full-screen press catchers are not buttons one reads.
        if ((rect.size.x >= canvas.ScreenSize().x - 1.0f && rect.size.y >= canvas.ScreenSize().y - 1.0f) ||
            !counts(PathOf(object)))
            continue;
        parts.push_back({PathOf(object), rect});
    }
    return parts;
}

struct WindowCase {
    const char* name;
    glm::vec2 size;
};

class GameSceneLayout : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override
    {
        Device::SetDpiQuery([] { return 254.0f; });
        Random::Seed(3);
        Resize(GetParam().size);
        scene = GameScene::Build();
        Resize(GetParam().size);
    }
    void TearDown() override
    {
        Camera::SetScreenSize(UiSystem::DefaultScreenSize);
        Device::Reset();
    }
    void Resize(glm::vec2 size)
    {
        engine.Service<UiSystem>().SetScreenSize(size);
        Camera::SetScreenSize(size);
        Application::ScreenSizeChanged().Invoke(size);
        engine.Frame();
        engine.Frame();
    }

    void ExpectFits(const char* look, glm::vec2 window)
    {
        SCOPED_TRACE(look);
        engine.Service<UiSystem>().Layout();
        const Canvas& canvas = *Canvas::Of(scene.hud->gameObject());
        const RectTransform::Rect area = GameCanvas::BoardArea(Screen::Frame{canvas.Size()});
        const RectTransform::Rect board{area.min * canvas.ScaleFactor(), area.size * canvas.ScaleFactor()};
        const char* over = scene.hud->IsStopDialogOpen() || scene.hud->IsAdDialogOpen() ? "Dialog/" : nullptr;
        if (scene.help->IsOpen())
            over = "HelpCanvas/";
        for (const auto& [screen, prefix] :
             {std::pair{"AdCanvas", "AdCanvas/"}, std::pair{"ServicesCanvas", "ServicesCanvas/"}})
            if (UiDriver::Find(screen)->Child(0).GetComponent<UiGroup>()->Alpha() > 0.0f)
                over = prefix;
        const std::vector<Part> parts = VisibleParts(over);
        ASSERT_FALSE(parts.empty());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            SCOPED_TRACE(part.path);
            EXPECT_GE(part.rect.min.x, -0.5f);
            EXPECT_GE(part.rect.min.y, -0.5f);
            EXPECT_LE(part.rect.Max().x, window.x + 0.5f);
            EXPECT_LE(part.rect.Max().y, window.y + 0.5f);
            // The dialogs stand over the board on purpose; the header and the buttons never do.
            if (!Covers(part.path)) {
                EXPECT_FALSE(Overlap(part.rect, board))
                    << "covers the board at " << board.min.x << "," << board.min.y << " " << board.size.x << "x"
                    << board.size.y << " with " << part.rect.min.x << "," << part.rect.min.y << " " << part.rect.size.x
                    << "x" << part.rect.size.y;
            }
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(part.rect, parts[j].rect)) << "overlaps " << parts[j].path;
        }
    }

    Engine engine;
    GameScene::Objects scene;
};

TEST_P(GameSceneLayout, MenuPlayAndDialogsFitTheWindow)
{
    const glm::vec2 window = GetParam().size;
    ExpectFits("menu", window);
    scene.hud->SetContinueOffered(true);
    engine.Frame();
    EXPECT_TRUE(scene.hud->ContinueButton()->gameObject().ActiveInHierarchy());
    ExpectFits("menu with a game to continue", window);
    scene.hud->SetContinueOffered(false);
    engine.Frame();

    GameCanvas& hud = *scene.hud;
    hud.PrepareToPlay();
    hud.ShowNextGroup();
    hud.Scores().IncreaseScores(1234);
    scene.platform->SetDestroyedBlocksCount(567);
    engine.Advance(1.5f);
    ExpectFits("play", window);

    hud.StopButton_OnClick();
    engine.Advance(0.5f);
    ExpectFits("stop dialog", window);
    hud.StopGameDialogNoButton_OnClick();
    engine.Advance(0.5f);

    hud.OpenAdDialog(false);
    engine.Advance(0.5f);
    ExpectFits("ad dialog", window);
    hud.AdDialogNoButton_OnClick();
    engine.Advance(0.5f);

    scene.help->Open();
    engine.Advance(1.0f);
    ExpectFits("help", window);
    // The open help lays itself out again for a window turned over, and still covers all of it.
    const glm::vec2 turned(window.y, window.x);
    Resize(turned);
    ExpectFits("help turned over", turned);
    const Canvas& helpCanvas = *Canvas::Of(scene.help->gameObject());
    const RectTransform::Rect plane =
        helpCanvas.ScreenRect(scene.help->gameObject().Find("Help/Plane")->TransformAs<RectTransform>());
    EXPECT_NEAR(plane.size.x, turned.x, 0.5f);
    EXPECT_NEAR(plane.size.y, turned.y, 0.5f);
    scene.help->Close();
    Resize(window);
    engine.Advance(1.0f);

    AdCanvas::Instance().Show();
    engine.Advance(1.0f);
    ExpectFits("advertisement screen", window);
    AdCanvas::Instance().Hide();
    ServicesCanvas::Instance().Show();
    engine.Advance(1.5f);
    ExpectFits("services screen", window);
}

TEST_P(GameSceneLayout, ResizingLaysEverythingOutAgain)
{
    // To the turned-over window and back: everything fits there, and comes back to the same places.
    const glm::vec2 size = GetParam().size;
    const glm::vec2 turned(size.y, size.x);
    GameObject& start = scene.hud->StartGameButton()->gameObject();
    const Canvas& canvas = *Canvas::Of(start);
    const RectTransform::Rect before = canvas.ScreenRect(start.TransformAs<RectTransform>());
    Resize(turned);
    ExpectFits("menu turned over", turned);
    Resize(size);
    const RectTransform::Rect after = canvas.ScreenRect(start.TransformAs<RectTransform>());
    EXPECT_NEAR(after.min.x, before.min.x, 0.5f);
    EXPECT_NEAR(after.min.y, before.min.y, 0.5f);
    ExpectFits("menu turned back", size);
}

// What lies over the HUD takes the presses that land on it: a press anywhere on the store's or the
// options' footer, or on a tutorial panel, reaches nothing of the HUD below.
TEST_P(GameSceneLayout, NothingOfTheHudAnswersAPressThroughTheFootersOrTheTutorialsPanels)
{
    struct Cover {
        const char* name;
        std::function<void()> open;
        std::function<GameObject&()> part;
        std::function<void()> close;
    };
    Tutorial& tutorial = *scene.tutorial;
    const Cover covers[] = {
        {"store footer", [this] { scene.store->Open(); },
         [this]() -> GameObject& { return *scene.store->gameObject().Find("SkinStore/Footer"); },
         [this] { scene.store->Close(); }},
        {"options footer", [this] { scene.options->Open(); },
         [this]() -> GameObject& { return *scene.options->gameObject().Find("Options/Footer"); },
         [this] { scene.options->Close(); }},
        {"tutorial panel",
         [&tutorial] {
             tutorial.Open();
             tutorial.SetBlock(Tutorial::BlockType::None);
             tutorial.ShowControlDescription();
         },
         [&tutorial]() -> GameObject& { return tutorial.Panel(3).gameObject(); },
         [&tutorial] {
             tutorial.HideDescriptions();
             tutorial.Close();
         }},
    };
    const glm::vec2 window = GetParam().size;
    UiSystem& ui = engine.Service<UiSystem>();
    const Canvas* hud = Canvas::Of(scene.hud->gameObject());
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        cover.open();
        engine.Advance(1.5f);
        GameObject& part = cover.part();
        const RectTransform::Rect rect = Canvas::Of(part)->ScreenRect(part.TransformAs<RectTransform>());
        const glm::vec2 low = glm::max(rect.min, glm::vec2(1.0f));
        const glm::vec2 high = glm::min(rect.Max(), window - glm::vec2(1.0f));
        ASSERT_LT(low.x, high.x);
        ASSERT_LT(low.y, high.y);
        constexpr int Steps = 12;
        for (int i = 0; i <= Steps; ++i)
            for (int j = 0; j <= Steps; ++j) {
                const glm::vec2 point = low + (high - low) * glm::vec2(i, j) / static_cast<float>(Steps);
                const UiSystem::Hit hit = ui.Raycast(point);
                ASSERT_TRUE(hit) << "a press at " << point.x << "," << point.y << " reaches the board";
                EXPECT_NE(hit.canvas, hud)
                    << "a press at " << point.x << "," << point.y << " reaches " << PathOf(hit.graphic->gameObject());
            }
        cover.close();
        engine.Advance(1.5f);
    }
}

TEST_P(GameSceneLayout, BannersStandClearOfTheCardAndTheHeader)
{
    const glm::vec2 window = GetParam().size;
    GameCanvas& hud = *scene.hud;
    hud.PrepareToPlay();
    engine.Advance(3.5f);
    // A banner that came before the card moves out of its way as the card shows; one that comes after
    // the card never stands under it.
    const struct {
        const char* name;
        bool cardFirst;
        MessageCanvas::MessageType type;
        const char* text;
    } cases[] = {
        {"banner, then the card", false, MessageCanvas::MessageType::Level, "Warm-up is over"},
        {"card, then the banner", true, MessageCanvas::MessageType::Regular, "Second chance!"},
        {"a long banner that wraps", true, MessageCanvas::MessageType::Level,
         "Long enough words to wrap over two lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cardFirst) {
            hud.ShowNextGroup();
            engine.Advance(0.6f);
        }
        scene.messages->Show(c.type, MessageCanvas::ColorScheme::LightBlue, 2.0f, c.text);
        engine.Advance(0.3f);
        if (!c.cardFirst)
            hud.ShowNextGroup();
        engine.Advance(0.7f);
        ASSERT_TRUE(scene.messages->IsShowing());
        ExpectFits("banner in play", window);
        hud.HideNextGroup();
        engine.Advance(4.0f);
    }
}

TEST_P(GameSceneLayout, ThePowerBadgeAndItsMessageStayInsideTheWindowAtEveryEdge)
{
    const glm::vec2 window = GetParam().size;
    GameCanvas& hud = *scene.hud;
    hud.PrepareToPlay();
    engine.Advance(3.5f);
    hud.StartPowerUIShowing();
    hud.ForceShowPowerUI();
    GameObject& plate = *hud.gameObject().Find("Hud/PowerCost/Clear/PowerIcon");
    GameObject& message = *hud.gameObject().Find("Hud/PowerCost/Clear/PowerMessage");
    const Canvas& canvas = *Canvas::Of(plate);
    for (const glm::vec3 cell : {glm::vec3{2, 0, 2}, glm::vec3{2, 0, -2}, glm::vec3{-2, 0, 2}, glm::vec3{-2, 0, -2}}) {
        SCOPED_TRACE(testing::Message() << "voxel at " << cell.x << "," << cell.z);
        scene.voxel->transform().SetPosition(cell);
        hud.ShowPowerMessage(9);
        engine.Advance(0.1f);
        // Asked again mid-pulse: the message pulses from its own size, not from the enlarged one.
        hud.ShowPowerMessage(9);
        // Each quarter of a pulse in turn, the plate rocking as it goes.
        for (int step = 0; step < 8; ++step) {
            engine.Advance(0.0625f);
            ASSERT_TRUE(hud.IsPowerUIShowed());
            const RectTransform::Rect badge = canvas.ScreenRect(plate.TransformAs<RectTransform>());
            const RectTransform::Rect note = canvas.ScreenRect(message.TransformAs<RectTransform>());
            for (const RectTransform::Rect& part : {badge, note}) {
                EXPECT_GE(part.min.x, 0.0f);
                EXPECT_GE(part.min.y, 0.0f);
                EXPECT_LE(part.Max().x, window.x);
                EXPECT_LE(part.Max().y, window.y);
            }
            EXPECT_FALSE(Overlap(badge, note))
                << "the message covers the badge's caption: " << badge.min.x << "," << badge.min.y << " "
                << badge.size.x << "x" << badge.size.y << " and " << note.min.x << "," << note.min.y << " "
                << note.size.x << "x" << note.size.y;
        }
        EXPECT_NEAR(message.transform().LocalScale().x, 1.0f, 1e-3f) << "a pulse restarted mid-way stays enlarged";
        engine.Advance(2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GameSceneLayout,
                         ::testing::Values(WindowCase{"phone", {540, 960}}, WindowCase{"large_phone", {1080, 1920}},
                                           WindowCase{"hd", {1280, 720}}, WindowCase{"full_hd", {1920, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });
}

namespace {
// The real loop headless: the game's scene, the UI and the renderer building its frames without GL.
struct GameSceneIdleTest : ::testing::Test {
    explicit GameSceneIdleTest(const GameScene::Options& options = {})
    {
        Random::Seed(3);
        UiSystem& ui = engine.Service<UiSystem>();
        engine.Service<Renderer>().SetUiSource([&ui] { return &ui.DrawList(); });
        scene = GameScene::Build(options);
    }
    // Frames in which no routine and no tween started; each must allocate nothing.
    void ExpectQuietFramesAllocateNothing(int frames)
    {
        auto& tweens = engine.Service<TweenManager>();
        int quiet = 0;
        for (int i = 0; i < frames; ++i) {
            const auto routines = engine.Routines().StartedCount();
            const auto made = tweens.AddedCount();
            AllocationCounter counter;
            engine.Frame();
            if (routines != engine.Routines().StartedCount() || made != tweens.AddedCount())
                continue;
            ++quiet;
            EXPECT_EQ(counter.Count(), 0) << "frame " << Time::FrameCount();
        }
        // Idle animations start things now and then, but most frames are quiet.
        EXPECT_GT(quiet, frames / 2);
    }
    // The start-up reads and writes the record: a new player's folder, first made and last gone.
    TempPlayerFolder playerFolder;
    Engine engine;
    GameScene::Objects scene;
};
}

TEST_F(GameSceneIdleTest, FramesInWhichNothingStartsOrEndsAllocateNothing)
{
    ASSERT_TRUE(engine.RunUntil([this] { return scene.hud->IsPreparedToMenu(); }, 60.0f));
    engine.Advance(5.0f);
    {
        SCOPED_TRACE("in the menu");
        ExpectQuietFramesAllocateNothing(300);
    }

    ASSERT_TRUE(UiDriver::Click("StartButton"));
    ASSERT_TRUE(engine.RunUntil([this] { return scene.gestures->Recognizing(); }, 60.0f));
    engine.Advance(5.0f);
    SCOPED_TRACE("in a game waiting for a gesture");
    ExpectQuietFramesAllocateNothing(300);
}

namespace {
bool Tapped(const std::string& name)
{
    const std::string why = UiDriver::Tap(name, 30.0f);
    EXPECT_EQ(why, "") << name;
    return why.empty();
}

// The window's loop on game time: each frame covers the wait the pacer asked for before it. True once
// the pacer asks to sleep until input.
bool SleepsUntilInput(Engine& engine, double limitSeconds)
{
    FramePacer pacer;
    const double period = 1.0 / 60.0;
    const double end = Time::TimeAsDouble() + limitSeconds;
    double wait = period;
    while (Time::TimeAsDouble() < end) {
        engine.Frame(static_cast<float>(wait));
        wait = pacer.NextFrameIn(engine, period);
        if (wait == FramePacer::Forever)
            return true;
    }
    return false;
}

std::vector<glm::vec3> ColourDrifts(const Platform& platform)
{
    std::vector<glm::vec3> drifts;
    for (const DestroyableBlock* block : platform.Blocks())
        if (const auto* coloured = dynamic_cast<const ColoredDestroyableBlock*>(block))
            drifts.push_back(coloured->ColorVector());
    return drifts;
}
}

// Every screen a player may leave the game resting on comes, once what it plays on arrival is over, to
// a state in which the window has nothing to draw and nothing to wait for but input.
struct RestingScreenTest : GameSceneIdleTest, ::testing::WithParamInterface<const char*> {
    RestingScreenTest() : GameSceneIdleTest(OptionsFor(GetParam())) {}
    static GameScene::Options OptionsFor(const std::string& name)
    {
        GameScene::Options options;
        if (name == "tutorial panel")
            options.tutorial = GameScene::Options::TutorialStart::Always;
        return options;
    }
    bool Play()
    {
        return Tapped("StartButton") && engine.RunUntil([this] { return scene.gestures->Recognizing(); }, 60.0f);
    }
    bool Reach(const std::string& name)
    {
        if (name == "menu")
            return true;
        if (name == "tutorial panel")
            return engine.RunUntil([this] { return scene.tutorial->IsOpen(); }, 30.0f);
        if (name == "store grid")
            return Tapped("SkinButton");
        if (name == "one skin")
            return Tapped("SkinButton") && Tapped("Content/battery");
        if (name == "options")
            return Tapped("SettingsButton");
        if (name == "help")
            return Tapped("HelpButton");
        if (name == "stop dialog")
            return Play() && Tapped("StopButton");
        if (name == "ad offer") {
            if (!Play())
                return false;
            scene.hud->OpenAdDialog(false);
            return true;
        }
        return false;
    }
};

TEST_P(RestingScreenTest, LetsTheWindowSleepUntilInput)
{
    ASSERT_TRUE(engine.RunUntil([this] { return scene.hud->IsPreparedToMenu(); }, 60.0f));
    engine.Advance(2.0f);
    ASSERT_TRUE(Reach(GetParam()));
    EXPECT_TRUE(SleepsUntilInput(engine, 40.0)) << "still awake after 40 s";
}

INSTANTIATE_TEST_SUITE_P(Screens, RestingScreenTest,
                         ::testing::Values("menu", "tutorial panel", "store grid", "one skin", "options", "help",
                                           "stop dialog", "ad offer"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The stop dialog holds the board's and the badges' idle motions where they stand; once it closes they
// go on from there, and the rested level badge swims again at the player's press.
TEST_F(GameSceneIdleTest, MotionsUnderTheStopDialogHoldAndGoOnFromWhereTheyStood)
{
    ASSERT_TRUE(engine.RunUntil([this] { return scene.hud->IsPreparedToMenu(); }, 60.0f));
    engine.Advance(Experience::SwimLoops * 1.5f + 1.0f);
    EXPECT_TRUE(scene.experience->IsSwimming());
    EXPECT_FALSE(scene.experience->SwimMoves()) << "the badge rests after its strokes";
    Input::InjectPointerDown({2.0f, 2.0f});
    engine.Frame();
    Input::InjectPointerUp({2.0f, 2.0f});
    engine.Frame();
    EXPECT_TRUE(scene.experience->SwimMoves()) << "a press sets it swimming again";

    ASSERT_TRUE(Tapped("StartButton"));
    ASSERT_TRUE(engine.RunUntil([this] { return scene.gestures->Recognizing(); }, 60.0f));
    engine.Advance(1.0f);
    ASSERT_FALSE(ColourDrifts(*scene.platform).empty());
    const std::vector<glm::vec3> playing = ColourDrifts(*scene.platform);
    engine.Advance(0.5f);
    EXPECT_NE(ColourDrifts(*scene.platform), playing) << "the colours drift during play";

    ASSERT_TRUE(Tapped("StopButton"));
    ASSERT_TRUE(engine.RunUntil([] { return IdleMotions::Current().Covered(); }, 5.0f));
    engine.Frame();
    const std::vector<glm::vec3> held = ColourDrifts(*scene.platform);
    EXPECT_GE(IdleMotions::Current().HeldCount(), 3) << "the shards' float and the power badge's rock and bob";
    engine.Advance(20.0f);
    EXPECT_EQ(ColourDrifts(*scene.platform), held);

    // The back key says no: the dialog starts to close, and the frame ends with the motions let go.
    ASSERT_TRUE(Screen::Back());
    engine.Frame();
    EXPECT_FALSE(IdleMotions::Current().Covered());
    EXPECT_EQ(IdleMotions::Current().HeldCount(), 0);
    EXPECT_EQ(ColourDrifts(*scene.platform), held);
    engine.Frame();
    const std::vector<glm::vec3> after = ColourDrifts(*scene.platform);
    ASSERT_EQ(after.size(), held.size());
    bool moved = false;
    for (std::size_t i = 0; i < held.size(); ++i) {
        // One frame's turn at the most (90 degrees a second): from where it stood, no jump.
        const float cosine = glm::dot(glm::normalize(after[i]), glm::normalize(held[i]));
        EXPECT_GT(cosine, std::cos(glm::radians(90.0f * 1.01f / 60.0f))) << "block " << i;
        moved = moved || after[i] != held[i];
    }
    EXPECT_TRUE(moved);
}
