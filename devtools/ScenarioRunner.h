#pragma once
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

// Reproduces what a player saw: builds the game scene, lays out the board a JSON file describes, runs
// its steps through the real game code, lets every animation settle and prints the board as JSON.
//   {"seed": 1, "board": {"voxel": [x, z], "blocks": [{"type", "at", "health"}], "shards": [[x, z]],
//    "score": 0}, "steps": [{"move"|"turn": DIRECTION}, {"generate": true}, {"figure": INDEX},
//    {"detonate": [x, z]}, {"wait": SECONDS}, {"hold": SECONDS}, {"skin": NAME}, {"snapshot": true},
//    {"tap": NAME}, {"key": NAME}, {"key": NAME, "hold": SECONDS}]}
// A hold lifts the finger after SECONDS, as a player would; the board's score is the starting score, which
// pays for powers. A snapshot adds the board as it stands at that step to the output's "snapshots" list.
// A tap presses the UI object of that name (or "Parent/Name" path) through the raycast a finger takes,
// once the transitions on its screen have ended; a missing, hidden or not interactable object ends the
// run with a message naming it. A key step presses the key SDL names so ("Escape", "Up", "Space", "F11")
// the way the window's keys go, and releases it a frame later or after its hold. Besides the board, the
// output counts the sounds asked for by name and the
// haptic pulses by their length in milliseconds, lists the screens shown (topmost first) and, when asked,
// the player record found in the data folder.
class ScenarioRunner {
public:
    // A file the runner can not follow; the message names the problem and where it is.
    class ScenarioError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr int MalformedExitCode = 2;

    // Runs the file and prints the board on `out`: 0, or 2 with a message on `err` for a malformed file.
    static int RunFile(const std::string& path, std::ostream& out, std::ostream& err, bool withRecord = false);
    // Throws ScenarioError when the runner can not follow the scenario; runs nothing.
    static void Check(const nlohmann::json& scenario);
    // Runs a scenario in an engine of its own (none may be running) and returns the board.
    static nlohmann::ordered_json Run(const nlohmann::json& scenario, bool withRecord = false);
};
