#include "engine/render/RenderFrame.h"

int RenderFrame::PropertySlots(RenderBatch::Shader shader)
{
    switch (shader) {
    case RenderBatch::Shader::Lit:
        return 3;  // _BaseColor, _Emission, _Offset
    case RenderBatch::Shader::Block:
        return 7;  // _BaseColor, _PointColor, _Point, _EdgeVector, _PointRadius, _EdgeVisibility, _Saturation
    case RenderBatch::Shader::Corners:
        return 5;  // _BaseColor, _TopLeftColor, _TopRightColor, _BottomLeftColor, _BottomRightColor
    case RenderBatch::Shader::Unlit:
    case RenderBatch::Shader::Sprite:
    case RenderBatch::Shader::Count:
        break;
    }
    return 1;  // _BaseColor
}
