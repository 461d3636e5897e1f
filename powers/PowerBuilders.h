#pragma once
#include "powers/SkinsData.h"

// Gives every power class that has a builder its templates in the catalogue. One table names the
// builders, so a new power is wired by one line there and nowhere else.
void RegisterPowerBuilders(SkinsData& skins);
