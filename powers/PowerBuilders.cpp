/*
 * Connects the power class names used in the skins catalogue to the functions that build their
 * models. Registration walks one table and hands each pair to the catalogue, which makes a
 * template for every skin of that class. It must run after the skins are loaded, as only skins
 * already present receive one.
 */
#include "powers/PowerBuilders.h"

#include <string_view>
#include <utility>

#include "pieces/Voxel.h"
#include "powers/BatteryPower.h"
#include "powers/BurgerPower.h"
#include "powers/CactusPower.h"
#include "powers/CheckerPower.h"
#include "powers/ChessPower.h"
#include "powers/ClockPower.h"
#include "powers/DicePower.h"
#include "powers/HipnosisPower.h"
#include "powers/IcePower.h"
#include "powers/JewerlyBoxPower.h"
#include "powers/LigoPower.h"
#include "powers/RainbowPower.h"
#include "powers/RubickPower.h"
#include "powers/SurprisePower.h"
#include "powers/VoxelPower.h"
#include "powers/WheelPower.h"
#include "powers/YinYangPower.h"

namespace {
struct PowerBuilder {
    std::string_view powerClass;
    Template::Builder build;
};

// Each name must be in SkinsData::PowerClasses, or registration throws. A class that no skin uses
// is accepted and does nothing.
const PowerBuilder Builders[] = {
    {"BatteryPower", BatteryPower::BuildTemplate}, {"BurgerPower", BurgerPower::BuildTemplate},
    {"CactusPower", CactusPower::BuildTemplate},   {"CheckerPower", CheckerPower::BuildTemplate},
    {"ChessPower", ChessPower::BuildTemplate},     {"ClockPower", ClockPower::BuildTemplate},
    {"DicePower", DicePower::BuildTemplate},       {"HipnosisPower", HipnosisPower::BuildTemplate},
    {"IcePower", IcePower::BuildTemplate},         {"JewerlyBoxPower", JewerlyBoxPower::BuildTemplate},
    {"LigoPower", LigoPower::BuildTemplate},       {"RainbowPower", RainbowPower::BuildTemplate},
    {"RubickPower", RubickPower::BuildTemplate},   {"SurprisePower", SurprisePower::BuildTemplate},
    {"VoxelPower", VoxelPower::BuildTemplate},     {"WheelPower", WheelPower::BuildTemplate},
    {"YinYangPower", YinYangPower::BuildTemplate},
};
}

// A second run on the same catalogue throws at the first class that already has a template.
void RegisterPowerBuilders(SkinsData& skins)
{
    for (const PowerBuilder& builder : Builders)
        skins.SetPowerBuilder(builder.powerClass, builder.build);
}
