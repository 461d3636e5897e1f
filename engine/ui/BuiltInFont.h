#pragma once
#include <vector>

// The regular face of the game's font compiled into the executable, for when no font file in the assets
// folder can be used.
class BuiltInFont {
public:
    static std::vector<unsigned char> Bytes();
};
