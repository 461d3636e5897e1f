#pragma once

// The coloured block's shader: a pale body with a coloured glow spot around the world point "_Point"
// ("_PointColor", radius "_PointRadius"), an edge highlight along "_EdgeVector" scaled by
// "_EdgeVisibility", and "_Saturation" (0 full colour, 1 grey: the damaged look); "_BaseColor".
class BlockShader {
public:
    BlockShader() = delete;

    // The name materials use; the shader is defined with the engine on first use.
    static const char* Name();
};
