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

const PowerBuilder Builders[] = {
    {"BurgerPower", BurgerPower::BuildTemplate},
    {"CheckerPower", CheckerPower::BuildTemplate},
    {"DicePower", DicePower::BuildTemplate},
    {"HipnosisPower", HipnosisPower::BuildTemplate},
    {"LigoPower", LigoPower::BuildTemplate},
    {"RainbowPower", RainbowPower::BuildTemplate},
    {"RubickPower", RubickPower::BuildTemplate},
    {"VoxelPower", VoxelPower::BuildTemplate},
    {"YinYangPower", YinYangPower::BuildTemplate},
    {"ChessPower", ChessPower::BuildTemplate},
    {"IcePower", IcePower::BuildTemplate},
    {"CactusPower", CactusPower::BuildTemplate},
    {"SurprisePower", SurprisePower::BuildTemplate},
    {"BatteryPower", BatteryPower::BuildTemplate},
    {"ClockPower", ClockPower::BuildTemplate},
    {"JewerlyBoxPower", JewerlyBoxPower::BuildTemplate},
    {"WheelPower", WheelPower::BuildTemplate},
};
}

void RegisterPowerBuilders(SkinsData& skins)
{
    for (const PowerBuilder& builder : Builders)
        skins.SetPowerBuilder(builder.powerClass, builder.build);
}
