#pragma once
#include <string>

class SkinData;
class SkinsData;
class SkinnedBoard;
class SuperPower;

// The shipped catalogue with every power builder of the game, for tests of the skins beyond the
// fixture's own two.
namespace GameSkins {
const SkinsData& Catalogue();
const SkinData& Skin(const std::string& name);
// Dresses the board's voxel in the skin and lets the change finish.
void Wear(SkinnedBoard& board, const std::string& name);
// Gives the score the power's price, holds past the cancel window and lets the whole attempt finish
// (the effect and the grow); then a little longer for pops and drops the effect left running.
void Use(SkinnedBoard& board, float settle = 2.0f);
// The power of the skin the voxel wears.
SuperPower& Worn(SkinnedBoard& board);
}
