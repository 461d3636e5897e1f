#include "powers/PowerBuilders.h"

#include <string_view>
#include <utility>

#include "pieces/Voxel.h"
#include "powers/VoxelPower.h"

namespace {
struct PowerBuilder {
    std::string_view powerClass;
    Template::Builder build;
};

const PowerBuilder Builders[] = {
    {"VoxelPower", VoxelPower::BuildTemplate},
};
}

void RegisterPowerBuilders(SkinsData& skins)
{
    for (const PowerBuilder& builder : Builders)
        skins.SetPowerBuilder(builder.powerClass, builder.build);
}
