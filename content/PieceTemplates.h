#pragma once

class Template;

// The templates of the pieces: the three block kinds (told apart by shape and mark, not by colour
// alone), the shard and the voxel. They live for the whole program; the board compares them by identity.
class PieceTemplates {
public:
    static const Template& Simple();
    static const Template& Bomb();
    static const Template& Stone();
    static const Template& Shard();
    static const Template& Voxel();
};
