/*
 * Adds skins, score, sound and HUD recording to a TestBoard. The constructor wires the singletons
 * to the board; Wear then looks a skin up by name and dresses the voxel, and Use pays for the worn
 * power and runs it. Both catalogues are built once per process and shared by all boards.
 */
#include "tests/powers/SkinnedBoard.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"
#include "feedback/SoundManager.h"
#include "pieces/Voxel.h"
#include "powers/PowerBuilders.h"
#include "powers/PowerHud.h"
#include "powers/SkinsData.h"
#include "powers/SuperPower.h"
#include "powers/VoxelPower.h"
#include "progression/Scores.h"

namespace {
constexpr const char* Catalogue = R"({"skins": [
    {"name": "voxel", "picture": "skins/voxel.png", "cost": 0, "penalty": 10, "power": "VoxelPower"},
    {"name": "ice", "picture": "skins/ice.png", "cost": 600, "penalty": 12, "power": "IcePower"}
]})";
}

SkinnedBoard::SkinnedBoard(const Rows& rows, std::uint64_t seed) : TestBoard(rows, seed)
{
    SoundManager& sound = SoundManager::Instance();
    auto& effects = GameObject::Create("Effects", sound.gameObject()).AddComponent<AudioSource>();
    sound.SetSoundAudioSource(&effects);
    sound.UseSynthesisedClips();
    Scores& scores = Scores::Instance();
    // Capturing the reference by reference reaches the Scores object itself, so the handler stays
    // valid after the constructor returns.
    GetVoxel().BonusPicked.Add([&scores](Bonus& bonus) { scores.Voxel_BonusPicked(bonus); });
    PowerHud& hud = PowerHud::Instance();
    // These handlers hold the board's address, so the board must stay where it is while the HUD
    // can raise events.
    hud.PowerMessageShown.Add([this](int missing) { _powerMessages.push_back(missing); });
    hud.VoxelSuperPowerUsing.Add([this] { ++_badgeUpdates; });
    hud.PowerUIForced.Add([this] { ++_badgeForced; });
}

const SkinsData& SkinnedBoard::Skins()
{
    static const SkinsData skins = [] {
        SkinsData parsed = SkinsData::Parse(Catalogue, "test skins");
        parsed.SetPowerBuilder("VoxelPower", VoxelPower::BuildTemplate);
        // "ice" deliberately gets the voxel's builder here, so wearing it changes name and price
        // but not the effect.
        parsed.SetPowerBuilder("IcePower", VoxelPower::BuildTemplate);
        return parsed;
    }();
    return skins;
}

const SkinsData& SkinnedBoard::GameSkins()
{
    static const SkinsData skins = [] {
        // Load reads the assets folder in force at the first call, and that catalogue is kept.
        // Builders are registered in the same step because a second one for a class throws.
        SkinsData loaded = SkinsData::Load();
        RegisterPowerBuilders(loaded);
        return loaded;
    }();
    return skins;
}

const SkinData& SkinnedBoard::Skin(const std::string& name)
{
    // The small catalogue wins, so "voxel" and "ice" never come from the game's own one.
    if (const SkinData* skin = Skins().Find(name))
        return *skin;
    const SkinData* skin = GameSkins().Find(name);
    if (!skin || !skin->Template())
        throw std::invalid_argument("No skin \"" + name + "\" with a power to wear");
    return *skin;
}

void SkinnedBoard::Wear(const std::string& name) { Settle(GetVoxel().ChangeSkin(Skin(name))); }

SuperPower& SkinnedBoard::Power() const
{
    // Looked up on each call, because Wear replaces the model under the mount.
    SuperPower* power = GetVoxel().SkinOffset()->GetComponentInChildren<SuperPower>(true);
    if (!power)
        throw std::logic_error("The voxel wears no skin");
    return *power;
}

float SkinnedBoard::Use()
{
    // Makes the score exactly the price; the time this counting takes is not part of the returned
    // seconds.
    SetScore(Power().SuperPowerCost());
    return Settle(Power().UseSuperPower());
}

int SkinnedBoard::Score() const { return Scores::Instance().Score(); }

void SkinnedBoard::SetScore(int score)
{
    Scores& scores = Scores::Instance();
    // Scores takes differences, not totals: going from 5 to 12 adds 7, from 12 to 10 takes 2 away,
    // and an equal score does nothing.
    if (score > scores.Score())
        Settle(scores.IncreaseScores(score - scores.Score()));
    else if (score < scores.Score())
        Settle(scores.DecreaseScores(scores.Score() - score));
}

int SkinnedBoard::Sounds(const std::string& clip) { return GetEngine().Service<AudioSystem>().PlayCount(clip); }

int SkinnedBoard::Pulses(int milliseconds) { return GetEngine().Service<Haptics>().PulseCount(milliseconds); }
