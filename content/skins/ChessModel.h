#pragma once

class GameObject;

// The chess skin: a cube of black and white squares (a 2 × 2 × 2 checker, so every face is a little
// board) with a white pawn on top. Every material has "_Inversion", which swaps black and white.
class ChessModel {
public:
    static void Build(GameObject& root);
};
