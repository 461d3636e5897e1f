#pragma once

// The die's face shader: lit like "Lit", with a glow blended from four corner colours over the texture
// coordinates ("_TopLeftColor" at (0, 1), "_TopRightColor", "_BottomLeftColor", "_BottomRightColor"; black
// adds nothing); "_BaseColor", "_MainTex" (its alpha lays dark marks, the pips, over the base).
class CornersShader {
public:
    CornersShader() = delete;

    // The name materials use; the shader is defined with the engine on first use.
    static const char* Name();
};
