#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "scene/GameScene.h"

class Engine;

// A player with no plan, for finding what careful tests do not: from a seeded stream of its own it
// presses whatever a finger could press now (any button of any screen), presses keys (the back key most
// of all, the arrows, a held space bar), swipes and holds on the board, taps anywhere, and waits a
// while, through the same input path a player's presses and keys take. After every step it checks what
// must always hold:
//   - at most one of the HUD's dialogs is on screen;
//   - the board hears gestures only while the HUD is the topmost screen taking input with nothing over
//     it, and a game (or the tutorial) waits for a move; and when one waits with nothing over the board,
//     the board does hear them;
//   - the player record on disk reads back whole, wearing a skin it owns;
//   - a screen whose transitions have ended is shown or hidden, not half of it: its group, the options'
//     two views, the store's two views, the dialogs.
class Monkey {
public:
    Monkey(const GameScene::Objects& scene, Engine& engine, std::uint64_t seed);

    // One random step, then the checks; the problems found after it (empty when all held).
    std::vector<std::string> Step();
    std::vector<std::string> CheckInvariants() const;
    // Closes everything with the back key (the tutorial with its stop button), waits for the menu, then
    // presses Start and swipes: empty when the game took the swipe, else what went wrong.
    std::string EndWithAGame();

    int StepsRun() const { return _steps; }
    long long ChecksMade() const { return _checks; }
    // How often each kind of step was taken, and each button pressed, by name.
    const std::map<std::string, int>& Kinds() const { return _kinds; }
    const std::map<std::string, int>& Pressed() const { return _pressed; }

private:
    void PressSomething();
    void Key(int key, int frames);
    void Swipe();
    void Hold();
    void TapAnywhere();
    void Wait();
    bool ThingsOverTheBoard() const;

    GameScene::Objects _scene;
    Engine& _engine;
    std::mt19937_64 _random;
    int _steps = 0;
    mutable long long _checks = 0;
    std::map<std::string, int> _kinds;
    std::map<std::string, int> _pressed;
    std::vector<std::string> _history;
};
