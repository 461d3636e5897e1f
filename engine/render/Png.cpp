/*
 * Loads pictures into RGBA textures and writes RGBA pixels as PNG through stb, logging failures
 * and returning null or false for them.
 */
#include "engine/render/Png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

std::shared_ptr<Texture> Png::Load(const std::string& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so a 2 by 2 picture gives
    // 16 bytes.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log::Error("Can not load picture " + path + ": " + stbi_failure_reason());
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(width, height, std::move(pixels), path);
}

bool Png::Save(const std::string& path, const std::vector<std::uint8_t>& rgba, glm::ivec2 size)
{
    // The writer gets a bare pointer, so a vector shorter than the size claims would be read past
    // its end.
    if (size.x <= 0 || size.y <= 0 || rgba.size() != static_cast<std::size_t>(size.x) * size.y * 4) {
        Log::Error("Can not save picture " + path + ": the pixels do not match its size");
        return false;
    }
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        Log::Error("Can not save picture " + path);
        return false;
    }
    return true;
}
