#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/board/TestBoard.h"

class SkinData;
class SkinsData;
class SuperPower;
class Voxel;

// A TestBoard whose voxel can wear skins: a small catalogue ("voxel" 10, "ice" 12, both with the
// voxel's model and teleport), then any other skin of the game's catalogue whose power is built, the
// score counter, sounds with real clips, and what the powers asked of the HUD.
class SkinnedBoard : public TestBoard {
public:
    explicit SkinnedBoard(const Rows& rows, std::uint64_t seed = 1);

    static const SkinsData& Skins();
    // The game's own catalogue with every power builder the game registers.
    static const SkinsData& GameSkins();
    static const SkinData& Skin(const std::string& name);

    // Dresses the voxel at once and lets the change finish.
    void Wear(const std::string& name);
    // The power of the worn skin.
    SuperPower& Power() const;
    // Pays the power's price and runs its effect straight away (no hold window, no grow); the seconds it took.
    float Use();
    int Score() const;
    // Counts the score up to exactly this value and lets the counting finish.
    void SetScore(int score);
    // Clips asked for by name ("pull", "pop", "not allowed", "super power", ...).
    int Sounds(const std::string& clip);
    int Pulses(int milliseconds);

    const std::vector<int>& PowerMessages() const { return _powerMessages; }
    int BadgeUpdates() const { return _badgeUpdates; }
    int BadgeForced() const { return _badgeForced; }

private:
    std::vector<int> _powerMessages;
    int _badgeUpdates = 0;
    int _badgeForced = 0;
};
