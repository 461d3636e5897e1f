#pragma once
#include <glm/glm.hpp>

#include "pieces/BlockType.h"

class ColoredDestroyableBlock;
class GameObject;
class StoneBlock;
class Template;
class Voxel;

// The templates of the pieces: the three block kinds (told apart by shape and mark, not by colour
// alone), the shard and the voxel. They live for the whole program; the board compares them by identity.
class PieceTemplates {
public:
    static const Template& Simple();
    static const Template& Bomb();
    static const Template& Stone();
    static const Template& Shard();
    static const Template& Voxel();

    // The values a template sets on its piece.
    static void Configure(ColoredDestroyableBlock& block, BlockType type, const glm::vec4& pointColor,
                          float edgeVisibility);
    static void SetCounter(StoneBlock& stone, GameObject& counter);
    static void SetCrack(StoneBlock& stone, GameObject& crack);
    static void SetSkinOffset(::Voxel& voxel, GameObject& mount);
};
