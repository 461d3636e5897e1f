#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Template.h"
#include "pieces/SkinData.h"

// The skins catalogue, in store order, read from a JSON file in the read-only assets folder:
//   {"skins": [{"name": "voxel", "picture": "skins/voxel.png", "cost": 0, "penalty": 10, "power": "VoxelPower"}, ...]}
// Names are the skins' identities (player record, text codes, store tiles), so they must be unique and
// written in lower-case ASCII letters and digits. Penalty is paid in score on every use and must be
// positive; cost is the store price and must not be negative. The power is one of the seventeen power
// classes; its template exists once a builder for that class is given.
//
// How to wire: the game scene loads one catalogue (SkinsData::Load()) and keeps it for the whole run; the
// game controller, the player data store and the skin store all read that same object. Whoever builds the
// power components calls SetPowerBuilder once per class before the voxel first changes its skin.
class SkinsData {
public:
    static constexpr const char* DefaultFilename = "skins.json";
    // A new player owns and wears it, so the catalogue can not do without it.
    static constexpr const char* StartingSkinName = "voxel";
    // What the game offers when the catalogue can not be read: the starting skin as the catalogue sells it.
    static constexpr const char* StartingSkinPicture = "skins/voxel.png";
    static constexpr int StartingSkinPenalty = 10;
    static constexpr const char* StartingSkinPower = "VoxelPower";
    static constexpr std::array<std::string_view, 17> PowerClasses{
        "DicePower",   "LigoPower",     "HipnosisPower", "WheelPower", "CheckerPower",    "BurgerPower",
        "RubickPower", "RainbowPower",  "YinYangPower",  "ChessPower", "IcePower",        "VoxelPower",
        "CactusPower", "SurprisePower", "BatteryPower",  "ClockPower", "JewerlyBoxPower",
    };

    // Reads the file from the read-only assets folder. Throws std::runtime_error naming the problem when
    // the file is missing or malformed. The pictures are not files: they are rendered from the skins'
    // models once a window can draw (SetPicture).
    static SkinsData Load(const std::string& filename = DefaultFilename);
    // Load, or, when the file can not be used, the starting skin alone, with the file and its problem
    // in the log: a damaged installation still plays.
    static SkinsData LoadOrStartingSkin(const std::string& filename = DefaultFilename);
    // Reads a catalogue from JSON text; `source` names it in the error messages.
    static SkinsData Parse(const std::string& json, const std::string& source);

    SkinsData(SkinsData&&) noexcept = default;
    SkinsData& operator=(SkinsData&&) noexcept = default;
    SkinsData(const SkinsData&) = delete;
    SkinsData& operator=(const SkinsData&) = delete;

    const std::vector<SkinData>& Skins() const { return _skins; }
    // Null when no skin has that name (names compare exactly).
    const SkinData* Find(std::string_view name) const;

    // Gives every skin of this power class a template named after the skin, built by the builder (the power
    // component at the root, the model below it). Templates keep their identity for the catalogue's life,
    // so a class gets its builder once: a second one, or a class that is not a power, throws
    // std::invalid_argument.
    void SetPowerBuilder(std::string_view powerClass, Template::Builder builder);

    // The store picture of the skin of that name, made from its model (false for a name not in the
    // catalogue). The skin's picture name stays the key the store finds it by.
    bool SetPicture(std::string_view name, UiSprite sprite);

private:
    SkinsData() = default;

    std::vector<SkinData> _skins;
    std::vector<std::unique_ptr<Template>> _templates;
};
