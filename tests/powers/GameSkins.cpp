/*
 * Lets tests wear and use the skins of the shipped catalogue, which is read from the source tree
 * on first use and kept for the rest of the process.
 */
#include "tests/powers/GameSkins.h"

#include <fstream>
#include <sstream>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "powers/PowerBuilders.h"
#include "powers/SkinsData.h"
#include "powers/SuperPower.h"
#include "tests/powers/SkinnedBoard.h"

const SkinsData& GameSkins::Catalogue()
{
    static const SkinsData skins = [] {
        std::ifstream file(std::string(QUARRION_SOURCE_DIR) + "/assets/skins.json");
        std::stringstream text;
        text << file.rdbuf();
        SkinsData parsed = SkinsData::Parse(text.str(), "skins.json");
        RegisterPowerBuilders(parsed);
        return parsed;
    }();
    return skins;
}

// The name must be one of the catalogue's, since the pointer Find returns is dereferenced.
const SkinData& GameSkins::Skin(const std::string& name) { return *Catalogue().Find(name); }

void GameSkins::Wear(SkinnedBoard& board, const std::string& name)
{
    board.Settle(board.GetVoxel().ChangeSkin(Skin(name)));
}

void GameSkins::Use(SkinnedBoard& board, float settle)
{
    // The price is added to the score already there: with 5 shards and a price of 12 the score
    // becomes 17, and 5 are left after paying.
    board.SetScore(board.Score() + board.GetVoxel().SuperPowerCurrentCost());
    board.Settle(board.GetVoxel().UseSuperPower());
    board.Advance(settle);
}

SuperPower& GameSkins::Worn(SkinnedBoard& board)
{
    return *board.GetVoxel().SkinOffset()->GetComponentInChildren<SuperPower>(true);
}
