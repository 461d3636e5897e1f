/*
 * Plays the game at random through its own input path and tests a fixed set of rules after each
 * step. Step draws an action from one seeded generator, notes it in a short history and calls
 * CheckInvariants, and the problems it returns carry that history. The actions share the engine,
 * whose frames move the game on, and the scene's objects, which must outlive the Monkey.
 * EndWithAGame closes what is open until Start can be pressed, starts a game and swipes until the
 * game answers. Both report trouble as text, and an empty result means that all went well.
 */
#include "devtools/Monkey.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/DataManager.h"
#include "data/PlayerRecord.h"
#include "engine/Engine.h"
#include "engine/app/Keyboard.h"
#include "engine/core/Folders.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "input/Measurement.h"
#include "options/OptionsCanvas.h"
#include "pieces/Voxel.h"
#include "screens/AdDialog.h"
#include "screens/GameCanvas.h"
#include "screens/HelpCanvas.h"
#include "screens/Screen.h"
#include "screens/StopDialog.h"
#include "store/SkinStoreCanvas.h"
#include "tutorial/Tutorial.h"
#include "util/SceneExtensions.h"

namespace {
// A length on the glass, not in pixels: Swipe turns it into pixels by the device's dpi, so the
// gesture is as long to a finger on a dense screen as on a coarse one.
constexpr float SwipeCentimeters = 1.5f;
// The longest a step waits, and the longest a closing of everything may take.
constexpr float LongestWait = 3.0f;
constexpr float EndLimitSeconds = 240.0f;
// Each step adds one entry to the history, so this is also the number of steps a message lists.
constexpr std::size_t HistoryLength = 12;
// A name listed more than once is drawn more often: Escape holds three of the twelve places, a
// quarter of the draws, and with AC Back a third go to a back key. A name Keyboard does not know
// would be sent as key 0.
constexpr const char* KeyNames[] = {"Escape", "Escape", "Escape", "AC Back", "Up",     "Down",
                                    "Left",   "Right",  "W",      "D",       "Return", "F11"};

// Puts each parent's name in front until no parent is left, so the root comes first, as in
// "Root/Area/YesButton". Buttons of one name under different parents are thus counted apart, while
// siblings of one name share a count.
std::string PathOf(const GameObject& object)
{
    std::string path = object.Name();
    for (const GameObject* up = object.Parent(); up; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

// The Screen must sit on the component's own object: the result of the lookup is used without a
// test for null.
const Screen& ScreenOf(const Component& component) { return *component.gameObject().GetComponent<Screen>(); }

// Shown or hidden: an alpha that has come to rest at one end.
bool AtAnEnd(float alpha) { return alpha <= 0.0f || alpha >= 1.0f; }
}

// The same seed gives the same raw numbers, but the standard leaves it to each library how its
// distributions use them, so a seed may take other steps when built with another standard library.
Monkey::Monkey(const GameScene::Objects& scene, Engine& engine, std::uint64_t seed)
    : _scene(scene), _engine(engine), _random(seed)
{
}

std::vector<std::string> Monkey::Step()
{
    ++_steps;
    // The counters are copied before the action, so that the step can be named afterwards by the
    // one that changed; the actions themselves write nothing to the history.
    const std::map<std::string, int> before = _kinds;
    const std::map<std::string, int> pressedBefore = _pressed;
    // The bounds are running sums out of 100: 40 press a button, 18 a key, 4 hold the space bar,
    // 14 swipe, 4 hold the board, 5 tap anywhere and the last 15 wait. A roll of 60 falls in 58 to
    // 61 and holds the space bar.
    const int roll = std::uniform_int_distribution<int>(0, 99)(_random);
    if (roll < 40)
        PressSomething();
    else if (roll < 58) {
        const auto index = std::uniform_int_distribution<std::size_t>(0, std::size(KeyNames) - 1)(_random);
        const auto key = Keyboard::Named(KeyNames[index]);
        ++_kinds[std::string("key ") + KeyNames[index]];
        Key(key.value_or(0), 1);
    } else if (roll < 62) {
        ++_kinds["key Space held"];
        Key(Keyboard::Named("Space").value_or(0), std::uniform_int_distribution<int>(1, 60)(_random));
    } else if (roll < 76)
        Swipe();
    else if (roll < 80)
        Hold();
    else if (roll < 85)
        TapAnywhere();
    else
        Wait();
    // What this step was, for the message of a broken rule.
    for (const auto& [name, count] : _pressed)
        if (pressedBefore.find(name) == pressedBefore.end() || pressedBefore.at(name) != count)
            _history.push_back("press " + name);
    // The plain "press" is passed over because the button's path has already gone in above; "press
    // (nothing pressable)" is another name and does get its entry.
    for (const auto& [name, count] : _kinds)
        if (name != "press" && (before.find(name) == before.end() || before.at(name) != count))
            _history.push_back(name);
    // The oldest entries stand at the front and go first.
    if (_history.size() > HistoryLength)
        _history.erase(_history.begin(), _history.end() - static_cast<std::ptrdiff_t>(HistoryLength));
    // Checked after the history is brought up to date, so the step that broke a rule is the last
    // one listed.
    std::vector<std::string> problems = CheckInvariants();
    if (!problems.empty()) {
        std::string last;
        for (const std::string& step : _history)
            last += "\n    " + step;
        // Only the last problem gets the steps: three rules broken at once still print the history
        // once.
        problems.back() += "; the last steps:" + last;
    }
    return problems;
}

// Gathers the buttons for which UiDriver gives no reason against a press and clicks the centre of
// one, each equally likely. The click goes by screen position, not by a direct call to the button.
void Monkey::PressSomething()
{
    std::vector<GameObject*> pressable;
    for (Button* button : SceneExtensions::FindObjectsOfTypeInOpenScenes<Button>()) {
        GameObject& object = button->gameObject();
        if (UiDriver::WhyNotPressable(object).empty())
            pressable.push_back(&object);
    }
    // An empty list has to leave here: size() - 1 below would wrap round to a huge index. One
    // frame still runs, so the step takes game time like the others.
    if (pressable.empty()) {
        ++_kinds["press (nothing pressable)"];
        _engine.Frame();
        return;
    }
    GameObject& chosen = *pressable[std::uniform_int_distribution<std::size_t>(0, pressable.size() - 1)(_random)];
    ++_kinds["press"];
    ++_pressed[PathOf(chosen)];
    UiDriver::ClickAt(UiDriver::ScreenCenter(chosen.TransformAs<RectTransform>()));
}

// Runs the given frames with the key down and one more after the release, so the game gets a frame
// in which to see the key up. With 0 frames it would go down and up with no frame between.
void Monkey::Key(int key, int frames)
{
    Keyboard::Handle(key, true, {});
    for (int i = 0; i < frames; ++i)
        _engine.Frame();
    Keyboard::Handle(key, false, {});
    _engine.Frame();
}

// Down, move and up each get a frame of their own, so the game sees a finger that travels rather
// than three events at once.
void Monkey::Swipe()
{
    ++_kinds["swipe"];
    const glm::vec2 diagonals[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const glm::vec2 direction = diagonals[std::uniform_int_distribution<int>(0, 3)(_random)];
    const glm::vec2 from = Camera::ScreenSize() * 0.5f;
    // Centimetres to inches to pixels: with 2.54 cm to the inch and 254 dpi, 1.5 cm comes to 150
    // pixels.
    const float pixels = SwipeCentimeters / Measurement::InchToCentimeter * Device::Dpi();
    Input::InjectPointerDown(from);
    _engine.Frame();
    // The diagonals are √2 long, and 0.7071 brings them back to length 1. A swipe of 150 pixels
    // therefore moves about 106 along each axis.
    Input::InjectPointerMove(from + direction * pixels * 0.7071f);
    _engine.Frame();
    Input::InjectPointerUp(Input::PointerPosition());
    _engine.Frame();
}

// Presses the middle of the screen for 5 to 90 frames and lifts at the same point, so the press
// has no travel that could make it a swipe.
void Monkey::Hold()
{
    ++_kinds["hold"];
    const glm::vec2 at = Camera::ScreenSize() * 0.5f;
    Input::InjectPointerDown(at);
    const int frames = std::uniform_int_distribution<int>(5, 90)(_random);
    for (int i = 0; i < frames; ++i)
        _engine.Frame();
    Input::InjectPointerUp(at);
    _engine.Frame();
}

// Unlike PressSomething it does not ask whether anything there can be pressed, so the tap may land
// on a blocker, a panel or nothing.
void Monkey::TapAnywhere()
{
    ++_kinds["tap anywhere"];
    const glm::vec2 size = Camera::ScreenSize();
    const glm::vec2 at(std::uniform_real_distribution<float>(0.0f, size.x)(_random),
                       std::uniform_real_distribution<float>(0.0f, size.y)(_random));
    UiDriver::ClickAt(at);
}

void Monkey::Wait()
{
    ++_kinds["wait"];
    _engine.Advance(std::uniform_real_distribution<float>(0.0f, LongestWait)(_random));
}

// True as soon as one thing covers the board. The last test also catches a screen not named here,
// and the case where no screen takes input at all. The tutorial may be null, so it is tested
// before its blocker is read.
bool Monkey::ThingsOverTheBoard() const
{
    const Tutorial* tutorial = _scene.tutorial;
    return _scene.blockCanvas->ActiveSelf() || _scene.hud->OpenDialogs() != 0 || _scene.store->TakesInput() ||
           _scene.options->IsOpen() || _scene.help->IsOpen() ||
           (tutorial && tutorial->Blocker().ActiveInHierarchy() && tutorial->IsOpen()) ||
           Screen::TopmostTakingInput() != &ScreenOf(*_scene.hud);
}

// Rules about looks are tested only on what has settled, since a fade in progress may lawfully be
// half way. The number of checks therefore differs from step to step. It changes nothing but the
// count, which is mutable for that reason.
std::vector<std::string> Monkey::CheckInvariants() const
{
    std::vector<std::string> problems;
    const auto check = [this, &problems](bool holds, const std::string& problem) {
        ++_checks;
        if (!holds)
            problems.push_back(problem);
    };
    const GameCanvas& hud = *_scene.hud;
    const GameController& controller = *_scene.controller;
    const GestureRecognizer& gestures = *_scene.gestures;

    check(hud.OpenDialogs() <= 1, "both dialogs are on screen");

    const bool waitsForAMove = gestures.Asked() && (controller.IsGameRunning() || controller.IsTutorialRunning());
    // This half says when the board may hear gestures; the test after it says when it must.
    // Neither follows from the other, so both are needed.
    if (gestures.Enabled()) {
        check(!ThingsOverTheBoard(), "the board hears gestures with a screen, a dialog or the press blocker over it");
        check(waitsForAMove, "the board hears gestures while nothing waits for a move");
    }
    if (gestures.Recognizing() && !controller.IsStopping() && !ThingsOverTheBoard())
        check(gestures.Enabled(), "a move is awaited with nothing over the board, and the board hears no gesture");

    // The record on disk reads back whole (the store writes every change through at once).
    std::ifstream file(Folders::PersistentFolder() / DataManager::SavedGameFilename, std::ios::binary);
    // No file is no fault: there may be no record yet, and then there is nothing to read back.
    if (file) {
        std::ostringstream bytes;
        bytes << file.rdbuf();
        const PlayerRecord::ReadResult read = PlayerRecord::Read(bytes.str(), 0);
        check(read.Sound(), "the record does not read back whole: " + read.Describe());
        const auto& skins = read.record.skins;
        check(std::find(skins.begin(), skins.end(), read.record.selectedSkin) != skins.end(),
              "the record wears the skin \"" + read.record.selectedSkin + "\" it does not own");
    }

    // Screens at rest are shown or hidden, never half of each.
    for (const Screen* screen : Screen::Shown()) {
        if (!UiDriver::Settled(screen->gameObject()))
            continue;
        if (const UiGroup* group = screen->Root().GetComponent<UiGroup>())
            check(AtAnEnd(group->Alpha()), "the screen " + screen->gameObject().Name() + " rests half shown");
    }
    const Screen& options = ScreenOf(*_scene.options);
    if (_scene.options->IsOpen() && UiDriver::Settled(options.gameObject())) {
        const float settings = options.Part<UiGroup>("Settings").Alpha();
        const float ratings = options.Part<UiGroup>("Ratings").Alpha();
        // Exactly one of the two views must be in sight: 1 and 0 pass, while 1 and 1, or 0 and 0,
        // fail.
        check(AtAnEnd(settings) && AtAnEnd(ratings) && (settings > 0.0f) != (ratings > 0.0f),
              "the options rest with their settings and ratings drawn over each other");
        check((ratings > 0.0f) == _scene.options->IsRatingsShowing(), "the options show the view they do not say");
    }
    const Screen& store = ScreenOf(*_scene.store);
    // The two views are compared only while the store's Main part is active.
    if (_scene.store->TakesInput() && UiDriver::Settled(store.gameObject()) && store.Part("Main").ActiveSelf()) {
        const float grid = store.Part<UiGroup>("Elements/Skins").Alpha();
        const float concrete = store.Part<UiGroup>("Elements/Concrete").Alpha();
        check(AtAnEnd(grid) && AtAnEnd(concrete) && (grid > 0.0f) != (concrete > 0.0f),
              "the store rests with its grid and one skin drawn over each other");
    }
    const Screen& hudScreen = ScreenOf(hud);
    if (UiDriver::Settled(hudScreen.gameObject())) {
        // The experience panel rests as its badge, or opened with its details in view.
        const float details = hudScreen.Part<UiGroup>("Experience/DetailsGroup").Alpha();
        const glm::vec2 panel = hudScreen.Part("Experience").TransformAs<RectTransform>().GetRect().size;
        const glm::vec2 badge = hudScreen.Part("Experience/LevelGroup").TransformAs<RectTransform>().GetRect().size;
        check(AtAnEnd(details), "the experience panel's details rest half shown");
        // One unit of slack takes up rounding in the layout: beside a badge 100 wide, a panel of
        // 101 passes and one of 102 fails. With the details in view the panel's size is not
        // tested.
        if (details <= 0.0f)
            check(panel.x <= badge.x + 1.0f && panel.y <= badge.y + 1.0f,
                  "the experience panel rests opened with no details in it");
    }
    if (UiDriver::Settled(hudScreen.gameObject()))
        for (const char* name : {StopDialog::Name, AdDialog::Name}) {
            // Both dialogs must exist as parts of the HUD, even when closed, because the component
            // is used without a test for null.
            const Dialog& dialog = *hudScreen.Part(name).GetComponent<Dialog>();
            const Dialog::State state = dialog.CurrentState();
            check(state == Dialog::State::Open || state == Dialog::State::Closed,
                  std::string("the ") + name + " rests half open");
            if (state == Dialog::State::Open)
                check(hudScreen.Part<UiGroup>(std::string(name) + "/Area").Alpha() >= 1.0f,
                      std::string("the ") + name + " is open unseen");
        }
    return problems;
}

// Works in two halves: a loop that does one closing action a round and then looks at the whole
// state again, and a start of a new game that must take a swipe. Each failure returns at once with
// the stage it happened in.
std::string Monkey::EndWithAGame()
{
    GameController& controller = *_scene.controller;
    const double until = Time::TimeAsDouble() + EndLimitSeconds;
    const auto escape = [this] { Key(Keyboard::Named("Escape").value_or(0), 1); };
    // The back key closes what it can; a tutorial is left through its own stop button, a game through
    // the stop dialog; an advertisement is skipped once it lets itself be.
    while (Time::TimeAsDouble() < until) {
        // Every sign of a game, dialog, screen or blocker must be gone. The start button is asked
        // as well, since it may still not be pressable when all of these hold.
        const bool menu = !controller.IsGameRunning() && !controller.IsStopping() && !controller.IsTutorialRunning() &&
                          _scene.hud->IsPreparedToMenu() && _scene.hud->OpenDialogs() == 0 &&
                          !_scene.store->TakesInput() && !_scene.options->IsOpen() && !_scene.help->IsOpen() &&
                          !_scene.blockCanvas->ActiveSelf();
        if (menu && UiDriver::WhyNotPressable(_scene.hud->StartGameButton()->gameObject()).empty())
            break;
        if (controller.IsTutorialRunning() &&
            UiDriver::WhyNotPressable(_scene.tutorial->StopButton().gameObject()).empty()) {
            UiDriver::Click(_scene.tutorial->StopButton());
            continue;
        }
        if (GameObject& yes = ScreenOf(*_scene.hud).Part("StopDialog/Area/Footer/YesButton");
            _scene.hud->IsStopDialogOpen() && UiDriver::WhyNotPressable(yes).empty()) {
            UiDriver::ClickAt(UiDriver::ScreenCenter(yes.TransformAs<RectTransform>()));
            continue;
        }
        if (GameObject* skip = UiDriver::Find("SkipButton"); skip && UiDriver::WhyNotPressable(*skip).empty()) {
            UiDriver::ClickAt(UiDriver::ScreenCenter(skip->TransformAs<RectTransform>()));
            continue;
        }
        // Reached only when no button above could be pressed. The half second lets whatever the
        // key set off move on before the state is read again.
        escape();
        _engine.Advance(0.5f);
    }
    // The loop ends by its break or by the clock. The break leaves with time still in hand, so the
    // clock alone tells the two apart.
    if (Time::TimeAsDouble() >= until) {
        std::string shown;
        for (const Screen* screen : Screen::Shown())
            shown += " " + screen->gameObject().Name();
        const Screen* top = Screen::TopmostTakingInput();
        return "the menu did not come back within " + std::to_string(static_cast<int>(EndLimitSeconds)) +
               " s of closing everything: game " + std::to_string(controller.IsGameRunning()) + ", stopping " +
               std::to_string(controller.IsStopping()) + ", tutorial " +
               std::to_string(controller.IsTutorialRunning()) + " at " + std::to_string(controller.TutorialProgress()) +
               ", menu look " + std::to_string(_scene.hud->IsPreparedToMenu()) + ", dialogs " +
               std::to_string(_scene.hud->OpenDialogs()) + ", press blocker " +
               std::to_string(_scene.blockCanvas->ActiveSelf()) + ", shown:" + shown +
               ", on top: " + (top ? top->gameObject().Name() : "none") +
               ", start: " + UiDriver::WhyNotPressable(_scene.hud->StartGameButton()->gameObject());
    }
    if (const std::string failed = UiDriver::Tap("StartButton", 10.0f); !failed.empty())
        return "Start: " + failed;
    if (!_engine.RunUntil([this] { return _scene.gestures->Recognizing(); }, 30.0f))
        return "the new game never waited for a move";
    if (!_scene.gestures->Enabled())
        return "the new game waits for a move the board can not hear";
    const int turns = controller.Turns();
    const Cell* before = _scene.voxel->GetCell();
    // A swipe each way until one moves the voxel: a new game always leaves it a move.
    for (int attempt = 0; attempt < 8 && controller.Turns() == turns; ++attempt) {
        Swipe();
        // The first wait ends when a turn is counted or the board listens again, as after a
        // refused swipe. The second gives a turn that is counted a little later up to 5 seconds to
        // show.
        _engine.RunUntil(
            [this, turns, &controller] { return controller.Turns() > turns || _scene.gestures->Recognizing(); }, 30.0f);
        _engine.RunUntil([turns, &controller] { return controller.Turns() > turns; }, 5.0f);
    }
    // Either sign is enough: a voxel on another cell counts as a swipe taken, even if the turn
    // counter stands still.
    if (controller.Turns() == turns && _scene.voxel->GetCell() == before)
        return "the new game took no swipe";
    return "";
}
