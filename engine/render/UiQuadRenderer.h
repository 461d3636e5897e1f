#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/GlProgram.h"

class GlTextures;
struct UiDrawList;

// Draws the UI's screen-space quads over the scene in list order: rounded corners from a signed
// distance with a one-pixel smooth edge, saturation, glyph alpha masks and clip rectangles in the
// shader, so only a change of picture breaks a batch (one instanced draw per run; plain-colour quads
// join any run).
class UiQuadRenderer {
public:
    UiQuadRenderer();
    ~UiQuadRenderer();
    UiQuadRenderer(const UiQuadRenderer&) = delete;
    UiQuadRenderer& operator=(const UiQuadRenderer&) = delete;

    // screenSize is the UI's pixel space; scale maps it to the target's pixels (larger screenshots).
    // Draws from quad `first` on. Returns the draws it made.
    int Draw(const UiDrawList& list, glm::vec2 screenSize, float scale, GlTextures& textures, std::size_t first = 0);

    // The last quad that hides everything drawn before it, the scene included: a plain opaque colour with
    // square corners over the whole screen (an intro's sheet, say). None: the scene shows.
    static std::optional<std::size_t> LastCover(const UiDrawList& list, glm::vec2 screenSize);

    // Draws a list needs: runs of quads that share a texture.
    static int CountRuns(const UiDrawList& list);

private:
    GlProgram _program;
    GLuint _vertexArray = 0;
    GLuint _cornerBuffer = 0;
    GLuint _instanceBuffer = 0;
    std::vector<float> _instances;
};
