#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class Texture;

// PNG pictures on disk: loading for any pictures the assets folder holds, saving for screenshots.
class Png {
public:
    // Null (and an error in the log) when the file is missing or not a picture.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // RGBA rows from the top. False (and an error in the log) when the file cannot be written.
    static bool Save(const std::string& path, const std::vector<std::uint8_t>& rgba, glm::ivec2 size);
};
