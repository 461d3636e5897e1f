#include "powers/PowerBuilders.h"

#include <string_view>
#include <utility>

#include "pieces/Voxel.h"
#include "powers/BatteryPower.h"
#include "powers/CactusPower.h"
#include "powers/ChessPower.h"
#include "powers/ClockPower.h"
#include "powers/IcePower.h"
#include "powers/JewerlyBoxPower.h"
#include "powers/SurprisePower.h"
#include "powers/VoxelPower.h"
#include "powers/YinYangPower.h"

namespace {
struct PowerBuilder {
    std::string_view powerClass;
    Template::Builder build;
};

const PowerBuilder Builders[] = {
    {"VoxelPower", VoxelPower::BuildTemplate},
    {"YinYangPower", YinYangPower::BuildTemplate},
    {"ChessPower", ChessPower::BuildTemplate},
    {"IcePower", IcePower::BuildTemplate},
    {"CactusPower", CactusPower::BuildTemplate},
    {"SurprisePower", SurprisePower::BuildTemplate},
    {"BatteryPower", BatteryPower::BuildTemplate},
    {"ClockPower", ClockPower::BuildTemplate},
    {"JewerlyBoxPower", JewerlyBoxPower::BuildTemplate},
};
}

void RegisterPowerBuilders(SkinsData& skins)
{
    for (const PowerBuilder& builder : Builders)
        skins.SetPowerBuilder(builder.powerClass, builder.build);
}
