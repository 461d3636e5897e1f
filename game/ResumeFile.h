#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/SaveData.h"
#include "game/GameState.h"

// The game in progress, in a file of its own in the player's folder beside the record (which it never
// touches). It is written whole and atomically after every turn, so a crash or a kill at any instant
// leaves the last whole turn. A file that can not be continued (damaged, cut short, from another
// version or another program) is kept aside, logged, and not offered.
class ResumeFile {
public:
    static constexpr const char* FileName = "quarrion_game_in_progress.json";
    static constexpr const char* Format = "quarrion game in progress";
    static constexpr int Version = 1;

    explicit ResumeFile(SaveData storage = SaveData()) : _storage(std::move(storage)) {}

    bool Write(const GameState& state) const;
    // The saved game when there is a sound one; a file that is not is kept aside and removed.
    std::optional<GameState> Read() const;
    // Keeps a file that was read but could not be laid on the board aside, with the reason.
    void Refuse(const std::string& problem) const;
    void Delete() const;
    bool Exists() const { return _storage.Exists(FileName); }

    static nlohmann::json ToJson(const GameState& state);
    struct Parsed {
        std::optional<GameState> state;
        // Why the bytes are no game to continue; empty when they are one.
        std::string problem;
    };
    // Never throws: anything but a complete, consistent game of this version is refused with its reason.
    static Parsed Parse(std::string_view bytes);

private:
    SaveData _storage;
};
