#include "engine/render/RenderFrame.h"

#include "engine/render/Material.h"

int RenderFrame::InstanceFloats(std::size_t shader) { return MatrixFloats + 4 * Material::PropertySlots(shader); }
