/*
 * Builds a still picture as UI children of the given object: a title, a square plate with 25
 * tiles, and a tagline. The tiles are read from the Board strings, one character each, which pick
 * both colour and corner radius. Positions are offsets from the parent's centre with y pointing
 * up.
 */
#include "content/AdvertisementArt.h"

#include <cstdlib>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
using Kind = GameObject::TransformKind;

constexpr glm::vec4 TitleColor{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 TaglineColor{0.80f, 0.86f, 1.0f, 1.0f};
constexpr glm::vec4 BoardColor{0.17f, 0.18f, 0.23f, 1.0f};
constexpr glm::vec4 CellColor{0.24f, 0.26f, 0.33f, 1.0f};
constexpr glm::vec4 SimpleColor{0.55f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 BombColor{1.0f, 0.35f, 0.2f, 1.0f};
constexpr glm::vec4 StoneColor{0.6f, 0.6f, 0.65f, 1.0f};
// Same values as TitleColor, so the voxel and the title match; change them together.
constexpr glm::vec4 VoxelColor{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 LitColor{1.0f, 0.97f, 0.85f, 1.0f};

constexpr float CellSize = 130.0f;
constexpr float CellGap = 14.0f;

// The board from above, top row first: v voxel, s simple, b bomb, t stone, * a simple block of the row
// that is about to pop, . empty.
constexpr const char* Board[5] = {"s.t.b", ".s..s", "**v**", "t..s.", "b.s.t"};

glm::vec4 ColorOf(char cell)
{
    switch (cell) {
    case 's': return SimpleColor;
    case 'b': return BombColor;
    case 't': return StoneColor;
    case 'v': return VoxelColor;
    case '*': return LitColor;
    // Empty cells come here, as would any character without a case of its own.
    default: return CellColor;
    }
}

// Returns the text component still without words, so the caller sets them.
Text& Line(GameObject& parent, const char* name, float y, float height, float size, const glm::vec4& color)
{
    GameObject& object = GameObject::Create(name, parent, Kind::Rect);
    object.TransformAs<RectTransform>().Place({0.5f, 0.5f}, {1000.0f, height}, {0.0f, y});
    Text& text = object.AddComponent<Text>();
    text.SetFontSize(size);
    text.SetBold(true);
    text.SetColor(color);
    text.SetWrap(true);
    text.SetAlignment(Alignment::MiddleCenter);
    return text;
}
}

void AdvertisementArt::Build(GameObject& art, const std::string& title, const std::string& tagline)
{
    // Clear of the countdown above and the skip button below.
    Line(art, "Title", 600.0f, 220.0f, 160.0f, TitleColor).SetText(title);

    // Five cells and six gaps, one gap outside each end: 650 + 84 = 734.
    const float side = 5.0f * CellSize + 6.0f * CellGap;
    GameObject& board = GameObject::Create("Board", art, Kind::Rect);
    board.TransformAs<RectTransform>().Place({0.5f, 0.5f}, {side, side}, {0.0f, 80.0f});
    Image& plate = board.AddComponent<Image>();
    plate.SetColor(BoardColor);
    plate.SetCornerRadius(40.0f);
    plate.SetRaycastTarget(false);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            const char cell = Board[row][column];
            GameObject& tile = GameObject::Create("Cell", board, Kind::Rect);
            // Centres are 144 apart, so column 0 sits at -288 and its tile starts at -353, one gap
            // inside the plate's edge at -367. The row is subtracted the other way round to put
            // the first string on top.
            const glm::vec2 at{(static_cast<float>(column) - 2.0f) * (CellSize + CellGap),
                               (2.0f - static_cast<float>(row)) * (CellSize + CellGap)};
            tile.TransformAs<RectTransform>().Place({0.5f, 0.5f}, glm::vec2(CellSize), at);
            // With 130-unit tiles the radii are 65 for the voxel, a full circle, 45.5 for bombs
            // and 23.4 for the rest.
            Image& image = tile.AddComponent<Image>();
            image.SetColor(ColorOf(cell));
            // The voxel is round; the bombs a little rounder than the blocks.
            image.SetCornerRadius(cell == 'v' ? CellSize * 0.5f : cell == 'b' ? CellSize * 0.35f : CellSize * 0.18f);
            image.SetRaycastTarget(false);
        }

    // The plate ends at 80 - 367 = -287 and this box starts at -460 + 130 = -330, so 43 units stay
    // free, as many as between title and plate.
    Line(art, "Tagline", -460.0f, 260.0f, 72.0f, TaglineColor).SetText(tagline);
}
