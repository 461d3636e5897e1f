#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

class Texture;

// GPU copies of in-memory textures, keyed by the texture's id and refreshed when its version changes.
// A copy nobody has drawn with for a while is freed (its texture may be gone).
class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // Null means the white texture.
    GLuint Get(const Texture* texture);
    void EndFrame();
    // Textures with a copy in the driver.
    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, Entry> _entries;
    std::uint64_t _frame = 0;
};
