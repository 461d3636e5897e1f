/*
 * Uploads a texture's pixels to GL on first request and again when its version differs from the
 * stored one. Get stamps the entry with the current frame; EndFrame advances that frame and
 * periodically deletes copies whose stamp has grown too old.
 */
#include "engine/render/GlTextures.h"

#include "engine/render/Texture.h"

namespace {
constexpr std::uint64_t UnusedFramesBeforeFree = 600;
}

GlTextures::GlTextures() = default;

GlTextures::~GlTextures()
{
    for (auto& [id, entry] : _entries)
        glDeleteTextures(1, &entry.id);
}

GLuint GlTextures::Get(const Texture* texture)
{
    if (!texture)
        texture = Texture::White().get();
    Entry& entry = _entries[texture->Id()];
    entry.lastUsed = _frame;
    if (entry.id != 0 && entry.version == texture->Version())
        return entry.id;
    if (entry.id == 0)
        glGenTextures(1, &entry.id);
    // An upload leaves this texture bound, while a hit returns above without binding anything, so
    // callers can't rely on the binding.
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture->WithPixels([texture](const std::uint8_t* pixels) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    });
    const GLint filter = texture->Smooth() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = texture->Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    entry.version = texture->Version();
    return entry.id;
}

void GlTextures::EndFrame()
{
    ++_frame;
    // The sweep runs at frames 60, 120 and so on. A copy last used in frame 0 has age 600 at frame
    // 600, which is not over the limit, so it goes at 660.
    if (_frame % 60 != 0)
        return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.lastUsed > UnusedFramesBeforeFree) {
            glDeleteTextures(1, &it->second.id);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}
