#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class SkinData;
class SkinsData;
class Texture;

// The skin store's pictures, rendered from the skins' own models: each template is built on a stage of
// its own (a scene that is never open, so the game's camera never sees it), shot from the board
// camera's side at twice the size and filtered down, on a clear background.
class SkinPictures {
public:
    static constexpr int Size = 256;

    // Renders every skin that has a template and gives it its picture; false (and nothing changes)
    // without a GL device, as in headless runs.
    static bool Render(SkinsData& skins);
    // The same, without holding up the start: every skin with a template gets its picture at once, clear,
    // and the models are painted into them one a frame from the second frame on, after the first frame
    // is on screen. False (and nothing changes) without a GL device.
    static bool RenderLater(SkinsData& skins);
    // Paints at once whatever RenderLater has not painted yet.
    static void FinishPending();
    // One skin's picture, or null without a device or a template.
    static std::shared_ptr<Texture> Render(const SkinData& skin);
    // The same shot at size x size RGBA pixels (the application's icon); empty without a device, a
    // template, or for a size outside 1 to MaxIconSize.
    static constexpr int MaxIconSize = 1024;
    static std::vector<std::uint8_t> Icon(const SkinData& skin, int size);
    // Every picture of the catalogue on one sheet, in store order, `columns` to a row, on a dark
    // background with a little space around each; skins without a picture leave their place empty.
    // Pictures still waiting to be painted are painted first.
    static std::vector<std::uint8_t> ContactSheet(const SkinsData& skins, int columns, glm::ivec2& size);
};
