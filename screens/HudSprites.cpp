/*
 * Paints the HUD's icons in code. A Painter holds one square picture, and shapes given as signed
 * distances are filled into it one after another, so the order of the Fill calls is the stacking
 * order. Make turns the finished pixels into a texture. The public accessors paint their picture
 * on the first call, keep it in a function-local static and return a reference to that same sprite
 * from then on. PaintAll calls a list of them ahead of time, so that the work is not left to the
 * moment an icon is first shown.
 */
#include "screens/HudSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace {
// A small painter: shapes are signed distances (negative inside, in pixels), drawn with a one-pixel
// soft edge and composited over what is there.
class Painter {
public:
    // Pixels start at alpha 0, so the first colour blended onto one keeps its own rgb and does not
    // mix with black.
    explicit Painter(int size) : _size(size), _pixels(static_cast<std::size_t>(size * size), glm::vec4(0.0f)) {}

    using Shape = std::function<float(glm::vec2)>;
    using Paint = std::function<glm::vec4(glm::vec2)>;

    // Shape and paint are called only before Fill returns, which is why the painters below can
    // capture their locals by reference. A new shape has to respect SlopeLimit, or tiles it partly
    // covers may be skipped or filled solid.
    void Fill(const Shape& shape, const Paint& paint)
    {
        // The picture is walked in tiles: a tile whose centre lies far enough outside the shape is skipped,
        // and one far enough inside is covered without asking the shape about each pixel. Distances here
        // change by at most SlopeLimit pixels a pixel (the gear's teeth and the dashes are the steepest).
        constexpr int Tile = 8;
        constexpr float SlopeLimit = 4.0f;
        // The furthest a distance can change between a tile's centre and its corner, plus half the
        // soft edge. 0.7072 is just over half the diagonal of a unit square, so this is 4 * 8 *
        // 0.7072 + 0.5, about 23.1. A centre at 24 leaves the corners at 1.3 or more, still
        // outside the edge.
        const float reach = SlopeLimit * Tile * 0.7072f + 0.5f;
        for (int tileY = 0; tileY < _size; tileY += Tile)
            for (int tileX = 0; tileX < _size; tileX += Tile) {
                const float centre = shape(glm::vec2(tileX + Tile * 0.5f, tileY + Tile * 0.5f));
                if (centre > reach)
                    continue;
                const bool inside = centre < -reach;
                // The bounds are cut at the picture's side, for sizes that are not a multiple of
                // the tile.
                for (int y = tileY; y < std::min(tileY + Tile, _size); ++y)
                    for (int x = tileX; x < std::min(tileX + Tile, _size); ++x) {
                        const glm::vec2 p(x + 0.5f, y + 0.5f);
                        // Sampled at the pixel's centre. The edge is one pixel wide: distance -0.5
                        // or less covers fully, 0 covers half, and 0.5 or more covers nothing.
                        const float coverage = inside ? 1.0f : glm::clamp(0.5f - shape(p), 0.0f, 1.0f);
                        if (coverage > 0.0f)
                            Blend(x, y, paint(p), coverage);
                    }
            }
    }
    void Fill(const Shape& shape, const glm::vec4& color)
    {
        Fill(shape, [color](glm::vec2) { return color; });
    }

    // Leaves the painter as it was. Colours go out with straight alpha, not multiplied in, and are
    // clamped before rounding, since a value outside 0 to 1 would not fit a byte: 0.5 becomes
    // 127.5 and rounds to 128.
    UiSprite Make(const char* name) const
    {
        std::vector<std::uint8_t> rgba;
        rgba.reserve(_pixels.size() * 4);
        for (const glm::vec4& pixel : _pixels)
            for (int c = 0; c < 4; ++c)
                rgba.push_back(static_cast<std::uint8_t>(std::lround(glm::clamp(pixel[c], 0.0f, 1.0f) * 255.0f)));
        return UiSprite{std::make_shared<Texture>(_size, _size, std::move(rgba), name)};
    }

    float Size() const { return static_cast<float>(_size); }

private:
    // Puts the colour over the pixel with straight alpha. Half-covered red on an empty pixel gives
    // red at alpha 0.5; white at alpha 0.5 on opaque black gives opaque mid grey. The caller keeps
    // x and y inside the picture.
    void Blend(int x, int y, glm::vec4 color, float coverage)
    {
        color.w *= coverage;
        glm::vec4& under = _pixels[static_cast<std::size_t>(y * _size + x)];
        const float a = color.w + under.w * (1.0f - color.w);
        // Avoids dividing by zero. It also drops a paint whose alpha dips just below zero at its
        // rim, as the crystal's glow does in the outer half pixel of its soft edge.
        if (a <= 0.0f)
            return;
        const glm::vec3 rgb = (glm::vec3(color) * color.w + glm::vec3(under) * under.w * (1.0f - color.w)) / a;
        under = glm::vec4(rgb, a);
    }

    int _size;
    std::vector<glm::vec4> _pixels;
};

// Rows are stored from the top, so y grows downward in these shapes.
float Circle(glm::vec2 p, glm::vec2 center, float radius) { return glm::length(p - center) - radius; }

// The half size includes the rounding, so the radius should not exceed it. With half 10 by 10 and
// radius 4, a point 13 right of the centre gives q = (7, -6), then 7 - 4 = 3: three pixels
// outside.
float RoundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 half, float radius)
{
    const glm::vec2 q = glm::abs(p - center) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A stroke with round ends, where width is the full thickness. Clamping h picks the nearest point
// between the ends: from (0, 0) to (10, 0) with width 4, the point (12, 0) is 2 from the end and
// so exactly on the edge. The two ends must differ, or h divides zero by zero.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width)
{
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}

// A convex polygon, corners in order either way round. Shapes are asked about every pixel: the corners
// are a view, so a braced list of them costs no allocation.
float Polygon(glm::vec2 p, std::span<const glm::vec2> corners)
{
    // Lower than any distance in a picture, so the first edge replaces it.
    float inside = -1e9f;
    float sign = 0.0f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % corners.size()];
        const glm::vec2 edge = b - a;
        // Neighbouring corners must differ, because an edge of length zero has no direction to
        // normalize.
        glm::vec2 normal = glm::normalize(glm::vec2(edge.y, -edge.x));
        // The third corner shows which side of the first edge is the inside, and the sign then
        // turns the normals outward for either winding. The first three corners must therefore not
        // lie on one line.
        if (sign == 0.0f) {
            const glm::vec2 c = corners[(i + 2) % corners.size()];
            sign = glm::dot(c - a, normal) > 0.0f ? -1.0f : 1.0f;
        }
        normal *= sign;
        // The largest distance to any edge line. Past a corner this is less than the true
        // distance: 3 beyond one side and 4 beyond the other at a right angle gives 4, not 5.
        // Adding to or subtracting from the result therefore moves the sides and keeps the corners
        // sharp.
        inside = std::max(inside, glm::dot(p - a, normal));
    }
    return inside;
}

// The list's corners live until the calling expression ends, which is long enough for the view
// passed on here.
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> corners)
{
    return Polygon(p, std::span<const glm::vec2>(corners.begin(), corners.size()));
}

glm::vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// The clamp holds the end colours outside the range, so paints may pass a t below 0 or above 1.
// Alpha is mixed as well.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

// A vertical gradient from top to bottom of the picture.
Painter::Paint Vertical(glm::vec4 top, glm::vec4 bottom, float from, float to)
{
    // Captured by value, because the paint outlives this call. from and to are pixel rows and must
    // differ: in PaintTile they are 19.2 and 172.8, so row 96 gets the even mix.
    return [=](glm::vec2 p) { return Mix(top, bottom, (p.y - from) / (to - from)); };
}

// The painters measure in fractions of the size, so a change here keeps the proportions; only the
// soft edge stays one pixel wide.
constexpr int IconSize = 192;

UiSprite PaintCrystal()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    // Neighbouring facets use the same corner points, so their edges coincide.
    const glm::vec2 top(s * 0.5f, s * 0.06f), left(s * 0.2f, s * 0.36f), right(s * 0.8f, s * 0.36f),
        bottom(s * 0.5f, s * 0.95f), midLeft(s * 0.38f, s * 0.36f), midRight(s * 0.62f, s * 0.36f);
    const glm::vec4 deep = Rgb(0.16f, 0.55f, 0.85f), light = Rgb(0.62f, 0.95f, 1.0f), mid = Rgb(0.35f, 0.80f, 1.0f);
    // A soft glow behind the gem.
    painter.Fill(
        [&](glm::vec2 p) {
            return Circle(p, {s * 0.5f, s * 0.5f}, s * 0.46f);
        },
        [&](glm::vec2 p) {
            // The alpha falls from 0.28 at the middle to 0 at the rim; halfway out it is 0.28 *
            // 0.75 = 0.21.
            const float d = glm::length(p - glm::vec2(s * 0.5f)) / (s * 0.46f);
            return Rgb(0.45f, 0.9f, 1.0f, 0.28f * (1.0f - d * d));
        });
    // The whole outline goes under the facets. Where two facets meet, each covers about half a
    // pixel, which alone would give alpha 0.5 + 0.5 * 0.5 = 0.75 and let the background through
    // the seam. The lower left facet is not painted again and keeps this colour.
    painter.Fill([&](glm::vec2 p) { return Polygon(p, {top, right, bottom, left}); }, mid);
    painter.Fill([&](glm::vec2 p) { return Polygon(p, {top, midRight, midLeft}); }, light);
    painter.Fill([&](glm::vec2 p) { return Polygon(p, {top, left, midLeft}); }, Rgb(0.50f, 0.88f, 1.0f));
    painter.Fill([&](glm::vec2 p) { return Polygon(p, {top, midRight, right}); }, Rgb(0.30f, 0.72f, 0.96f));
    painter.Fill([&](glm::vec2 p) { return Polygon(p, {midRight, right, bottom}); }, deep);
    painter.Fill([&](glm::vec2 p) { return Polygon(p, {midLeft, midRight, bottom}); }, Rgb(0.28f, 0.74f, 0.98f));
    // A glint on the top facet.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.42f, s * 0.2f}, {s * 0.47f, s * 0.13f}, s * 0.035f);
        },
        Rgb(1.0f, 1.0f, 1.0f, 0.9f));
    return painter.Make("Crystal");
}

// A block seen from above at a slant: a rounded tile with a lit top edge and a shadow beneath.
void PaintTile(Painter& painter, const glm::vec4& top, const glm::vec4& bottom)
{
    const float s = painter.Size();
    // The same box as the tile, 0.04s lower and painted first, so only a strip about 7.7 pixels
    // high shows below.
    painter.Fill(
        [&](glm::vec2 p) {
            return RoundedBox(p, {s * 0.5f, s * 0.54f}, {s * 0.40f, s * 0.40f}, s * 0.12f);
        },
        Rgb(0.0f, 0.0f, 0.0f, 0.25f));
    // The gradient spans exactly the tile's height, 0.5s plus and minus 0.4s.
    painter.Fill(
        [&](glm::vec2 p) {
            return RoundedBox(p, {s * 0.5f, s * 0.5f}, {s * 0.40f, s * 0.40f}, s * 0.12f);
        },
        Vertical(top, bottom, s * 0.1f, s * 0.9f));
}

UiSprite PaintSimple()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    PaintTile(painter, Rgb(0.97f, 0.99f, 1.0f), Rgb(0.74f, 0.80f, 0.90f));
    // The block's glowing point, as on the 3D block.
    painter.Fill(
        [&](glm::vec2 p) {
            return Circle(p, {s * 0.5f, s * 0.5f}, s * 0.2f);
        },
        [&](glm::vec2 p) {
            // Only the alpha changes, from 1 in the middle to 0.3 at the rim, so the tile shows
            // through more towards the outside.
            const float d = glm::length(p - glm::vec2(s * 0.5f)) / (s * 0.2f);
            return Rgb(0.55f, 0.85f, 1.0f, 1.0f - d * d * 0.7f);
        });
    painter.Fill([&](glm::vec2 p) { return Circle(p, {s * 0.5f, s * 0.5f}, s * 0.09f); }, Rgb(0.85f, 0.97f, 1.0f));
    return painter.Make("SimpleBlockIcon");
}

UiSprite PaintBomb()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    const glm::vec2 center(s * 0.48f, s * 0.58f);
    painter.Fill([&](glm::vec2 p) { return Circle(p, center + glm::vec2(0.0f, s * 0.03f), s * 0.34f); },
                 Rgb(0.0f, 0.0f, 0.0f, 0.25f));
    painter.Fill([&](glm::vec2 p) { return Circle(p, center, s * 0.34f); },
                 [&](glm::vec2 p) {
                     // Measured from a point up and to the left of the centre, which puts the
                     // light there. The far side of the body is about 0.51s away, so d reaches
                     // about 0.93 and the darkest colour is not quite used.
                     const float d = glm::length(p - (center - glm::vec2(s * 0.12f))) / (s * 0.55f);
                     return Mix(Rgb(1.0f, 0.62f, 0.52f), Rgb(0.62f, 0.22f, 0.20f), d);
                 });
    // The fuse starts inside the body, 0.31s from its centre against a radius of 0.34s, and ends
    // under the spark, so no gap shows at either end.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.62f, s * 0.30f}, {s * 0.72f, s * 0.18f}, s * 0.07f);
        },
        Rgb(0.85f, 0.75f, 0.55f));
    // The spark, orange like the 3D bomb's.
    painter.Fill(
        [&](glm::vec2 p) {
            return Circle(p, {s * 0.75f, s * 0.14f}, s * 0.11f);
        },
        [&](glm::vec2 p) {
            // The rim colour has alpha 0.7, so the spark turns more orange and more transparent
            // outwards.
            const float d = glm::length(p - glm::vec2(s * 0.75f, s * 0.14f)) / (s * 0.11f);
            return Mix(Rgb(1.0f, 0.95f, 0.6f), Rgb(1.0f, 0.45f, 0.1f, 0.7f), d);
        });
    painter.Fill(
        [&](glm::vec2 p) {
            return Circle(p, {s * 0.38f, s * 0.46f}, s * 0.06f);
        },
        Rgb(1.0f, 1.0f, 1.0f, 0.35f));
    return painter.Make("BombBlockIcon");
}

UiSprite PaintStone()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    PaintTile(painter, Rgb(0.82f, 0.82f, 0.86f), Rgb(0.55f, 0.55f, 0.60f));
    // Built once, outside the shape, which is asked about many pixels. The corners lie at 30, 90,
    // 150 degrees and so on, which puts one at the very top and one at the very bottom. The fill
    // below widens the polygon by 0.02s, and its corners stay sharp.
    std::vector<glm::vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        const float angle = glm::radians(60.0f * static_cast<float>(i) + 30.0f);
        hexagon.emplace_back(s * 0.5f + std::cos(angle) * s * 0.22f, s * 0.5f + std::sin(angle) * s * 0.22f);
    }
    // The hit mark on top, dark as on the 3D stone.
    painter.Fill([&](glm::vec2 p) { return Polygon(p, hexagon) - s * 0.02f; }, Rgb(0.20f, 0.22f, 0.28f));
    return painter.Make("StoneBlockIcon");
}

UiSprite PaintNone()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    const glm::vec4 line = Rgb(1.0f, 1.0f, 1.0f, 0.55f);
    // An empty, dashed outline of a tile: no block is coming.
    painter.Fill(
        [&](glm::vec2 p) {
            // Taking the absolute distance to the box's outline and subtracting 0.025s leaves a
            // band 0.05s wide, about 9.6 pixels, centred on that outline.
            const float box =
                std::abs(RoundedBox(p, {s * 0.5f, s * 0.5f}, {s * 0.36f, s * 0.36f}, s * 0.12f)) - s * 0.025f;
            const glm::vec2 d = p - glm::vec2(s * 0.5f);
            // Negative in twelve equal sectors around the centre and positive in the twelve
            // between, so the maximum of this and the band cuts the outline into twelve dashes.
            const float dash = std::sin(std::atan2(d.y, d.x) * 12.0f) * s * 0.04f;
            return std::max(box, dash);
        },
        line);
    // The two strokes of the cross are separate fills of a translucent white, so where they
    // overlap the alpha rises from 0.55 to about 0.80.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.38f, s * 0.38f}, {s * 0.62f, s * 0.62f}, s * 0.05f);
        },
        line);
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.62f, s * 0.38f}, {s * 0.38f, s * 0.62f}, s * 0.05f);
        },
        line);
    return painter.Make("NoBlockIcon");
}

UiSprite PaintCube()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    // Seven corners serve all three faces, which meet at the centre point.
    const glm::vec2 top(s * 0.5f, s * 0.12f), left(s * 0.15f, s * 0.31f), right(s * 0.85f, s * 0.31f),
        centre(s * 0.5f, s * 0.5f), bottomLeft(s * 0.15f, s * 0.70f), bottomRight(s * 0.85f, s * 0.70f),
        bottom(s * 0.5f, s * 0.89f);
    // Adding to a distance shrinks the shape. Each face draws in by 0.01s, about 1.9 pixels, which
    // leaves clear lines of about 3.8 pixels between them.
    auto inset = [&](float d) { return d + s * 0.01f; };
    painter.Fill([&](glm::vec2 p) { return inset(Polygon(p, {top, right, centre, left})); }, Rgb(1.0f, 0.90f, 0.55f));
    painter.Fill(
        [&](glm::vec2 p) {
            return inset(Polygon(p, {left, centre, bottom, bottomLeft}));
        },
        Rgb(0.95f, 0.72f, 0.25f));
    painter.Fill(
        [&](glm::vec2 p) {
            return inset(Polygon(p, {centre, right, bottomRight, bottom}));
        },
        Rgb(0.80f, 0.56f, 0.15f));
    return painter.Make("SkinCubeIcon");
}

// The studio's mark: three cubes stacked into a pyramid, in the colours of the simple block, the bomb's
// glow and the voxel, each cube three faces of one tint lit from the upper left.
UiSprite PaintStudioMark()
{
    constexpr int MarkSize = 512;
    Painter painter(MarkSize);
    const float s = painter.Size();
    // The centre is the corner where the three faces meet. half is both the half width and the
    // half height, and the slanted edges drop half as much as they run sideways.
    const auto cube = [&](glm::vec2 centre, float half, const glm::vec4& tint) {
        const float h = half * 0.5f;
        const glm::vec2 top(centre.x, centre.y - half), left(centre.x - half, centre.y - h),
            right(centre.x + half, centre.y - h), middle(centre), bottomLeft(centre.x - half, centre.y + h),
            bottomRight(centre.x + half, centre.y + h), bottom(centre.x, centre.y + half);
        // About 3 pixels at this size, so the gap between faces is about 6, and neighbouring cubes
        // are parted in the same way.
        auto inset = [&](float d) { return d + s * 0.006f; };
        painter.Fill(
            [&](glm::vec2 p) {
                return inset(Polygon(p, {top, right, middle, left}));
            },
            Mix(tint, Rgb(1.0f, 1.0f, 1.0f), 0.35f));
        painter.Fill([&](glm::vec2 p) { return inset(Polygon(p, {left, middle, bottom, bottomLeft})); }, tint);
        painter.Fill(
            [&](glm::vec2 p) {
                return inset(Polygon(p, {middle, right, bottomRight, bottom}));
            },
            Mix(tint, Rgb(0.0f, 0.0f, 0.0f), 0.35f));
    };
    // With these offsets the cubes fit edge to edge. The lower two stand 2 * half apart, and the
    // upper one is 1.5 * half higher, so its lower left corner falls on the top corner of the left
    // cube, at (0.28s, 0.505s). The shared 0.06s moves the whole pyramid down. A change to half
    // keeps the fit, but a change to 0.75 breaks it.
    const float half = s * 0.22f;
    cube({s * 0.5f - half, s * 0.5f + half * 0.75f + s * 0.06f}, half, Rgb(0.55f, 0.85f, 1.0f));
    cube({s * 0.5f + half, s * 0.5f + half * 0.75f + s * 0.06f}, half, Rgb(1.0f, 0.55f, 0.25f));
    cube({s * 0.5f, s * 0.5f - half * 0.75f + s * 0.06f}, half, Rgb(1.0f, 0.82f, 0.35f));
    return painter.Make("StudioMark");
}

UiSprite PaintGear()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    const glm::vec2 c(s * 0.5f);
    painter.Fill(
        [&](glm::vec2 p) {
            const glm::vec2 d = p - c;
            const float angle = std::atan2(d.y, d.x);
            // The cosine peaks eight times a turn, one peak for each tooth. Multiplying by 3 and
            // clamping flattens the tips and gaps and steepens the flanks.
            const float teeth = glm::clamp(std::cos(angle * 8.0f) * 3.0f, -1.0f, 1.0f);
            // The rim swings between 0.31s and 0.41s from the centre. On a flank the distance
            // changes by about 3.5 pixels a pixel at 0.36s, close to SlopeLimit, so more or
            // steeper teeth need a higher limit.
            const float outer = glm::length(d) - (s * 0.36f + teeth * s * 0.05f);
            // Positive inside the hole, so the maximum below takes the middle out of the gear.
            const float hole = s * 0.13f - glm::length(d);
            return std::max(outer, hole);
        },
        Rgb(1.0f, 1.0f, 1.0f));
    return painter.Make("GearIcon");
}

UiSprite PaintStop()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    painter.Fill(
        [&](glm::vec2 p) {
            // The numbers are half sizes: the square is 0.48s wide, about 92 pixels.
            return RoundedBox(p, {s * 0.5f, s * 0.5f}, {s * 0.24f, s * 0.24f}, s * 0.06f);
        },
        Rgb(1.0f, 1.0f, 1.0f));
    return painter.Make("StopIcon");
}

UiSprite PaintTap()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    const glm::vec2 c(s * 0.5f);
    // A fingertip's press with the two rings of the tap spreading from it.
    painter.Fill([&](glm::vec2 p) { return std::abs(Circle(p, c, s * 0.42f)) - s * 0.025f; },
                 Rgb(1.0f, 1.0f, 1.0f, 0.35f));
    // The absolute value turns the disc's distance into a ring, here 0.06s wide around radius
    // 0.30s. The alpha grows inwards, from 0.35 through 0.7 to 1, and the three parts do not
    // touch.
    painter.Fill([&](glm::vec2 p) { return std::abs(Circle(p, c, s * 0.30f)) - s * 0.03f; },
                 Rgb(1.0f, 1.0f, 1.0f, 0.7f));
    painter.Fill([&](glm::vec2 p) { return Circle(p, c, s * 0.16f); }, Rgb(1.0f, 1.0f, 1.0f));
    return painter.Make("TapIcon");
}

UiSprite PaintSwipe()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    const glm::vec4 white = Rgb(1.0f, 1.0f, 1.0f);
    // The two diagonals a swipe runs along, with arrow heads at each end.
    const glm::vec2 a(s * 0.22f, s * 0.78f), b(s * 0.78f, s * 0.22f), c(s * 0.22f, s * 0.22f), d(s * 0.78f, s * 0.78f);
    // Each diagonal appears in both directions, because one pass paints only the arrow head at its
    // far end.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}, std::pair{c, d}, std::pair{d, c}}) {
        const glm::vec2 dir = glm::normalize(to - from);
        // At right angles to the stroke. The head is a triangle 0.16s long and 0.18s wide with its
        // tip on the diagonal's end.
        const glm::vec2 side(-dir.y, dir.x);
        const glm::vec2 head = to;
        painter.Fill(
            [&](glm::vec2 p) {
                return Polygon(
                    p, {head, head - dir * s * 0.16f + side * s * 0.09f, head - dir * s * 0.16f - side * s * 0.09f});
            },
            white);
    }
    painter.Fill([&](glm::vec2 p) { return Segment(p, a, b, s * 0.05f); }, white);
    painter.Fill([&](glm::vec2 p) { return Segment(p, c, d, s * 0.05f); }, white);
    return painter.Make("SwipeIcon");
}

UiSprite PaintPlay()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    // The corners average to x = 0.487s, so the triangle's weight lies near the middle although it
    // reaches further right than left.
    painter.Fill(
        [&](glm::vec2 p) {
            return Polygon(p, {{s * 0.32f, s * 0.2f}, {s * 0.82f, s * 0.5f}, {s * 0.32f, s * 0.8f}}) + s * 0.0f;
        },
        Rgb(1.0f, 1.0f, 1.0f));
    return painter.Make("PlayIcon");
}

UiSprite PaintPointer()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    // A chevron pointing down at the button below it.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.2f, s * 0.35f}, {s * 0.5f, s * 0.68f}, s * 0.12f);
        },
        Rgb(1.0f, 1.0f, 1.0f));
    // Ends on the same point as the first stroke, so the two round ends merge into one tip. Both
    // are opaque white, so the overlap does not show.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.8f, s * 0.35f}, {s * 0.5f, s * 0.68f}, s * 0.12f);
        },
        Rgb(1.0f, 1.0f, 1.0f));
    return painter.Make("PointerIcon");
}

// The board seen from above: 5 x 5 tiles around the voxel's golden centre, the tiles of one ring lit.
UiSprite PaintRing(int ring)
{
    Painter painter(IconSize);
    const float s = painter.Size();
    // The distance between tile centres. The outer tiles end 2.4 steps from the middle and the
    // dark board 2.62 steps, which leaves a border of about 7.6 pixels.
    const float step = s * 0.18f;
    // On a dark board of its own, so the faint tiles read on the white hint card as on the dark panel.
    const glm::vec2 middle(s * 0.5f);
    painter.Fill([&](glm::vec2 p) { return RoundedBox(p, middle, glm::vec2(step * 2.62f), step * 0.5f); },
                 Rgb(0.15f, 0.17f, 0.25f));
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x) {
            // The larger of the two offsets makes the rings square: the tile at (-2, 1) is at
            // distance 2. Ring 1 has 8 tiles and ring 2 has 16.
            const int distance = std::max(std::abs(x), std::abs(z));
            const glm::vec2 center(s * 0.5f + static_cast<float>(x) * step, s * 0.5f + static_cast<float>(z) * step);
            glm::vec4 color = Rgb(1.0f, 1.0f, 1.0f, 0.22f);
            if (distance == 0)
                color = Rgb(1.0f, 0.78f, 0.25f);
            else if (distance == ring)
                color = Rgb(0.55f, 0.85f, 1.0f);
            // Each tile is 0.8 of a step wide, which leaves a gap of 0.2 of a step, about 7
            // pixels, to the next.
            painter.Fill([&](glm::vec2 p) { return RoundedBox(p, center, glm::vec2(step * 0.4f), step * 0.12f); },
                         color);
        }
    return painter.Make("ring");
}

// A soft round glow: opaque in the middle, fading to nothing at its rim.
UiSprite PaintGlow()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    const glm::vec2 middle(s * 0.5f);
    painter.Fill([&](glm::vec2 p) { return Circle(p, middle, s * 0.5f); },
                 [&](glm::vec2 p) {
                     // Eases the fade so that it starts and ends without a visible step: a quarter
                     // of the way in from the rim the alpha is about 0.16, and halfway in it is
                     // 0.5.
                     const float edge = 1.0f - glm::clamp(glm::length(p - middle) / (s * 0.5f), 0.0f, 1.0f);
                     return glm::vec4(1.0f, 1.0f, 1.0f, edge * edge * (3.0f - 2.0f * edge));
                 });
    return painter.Make("glow");
}

UiSprite PaintDestroyed()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    // The same tile and colours as in PaintSimple, so the two icons have to be changed together to
    // keep matching.
    PaintTile(painter, Rgb(0.97f, 0.99f, 1.0f), Rgb(0.74f, 0.80f, 0.90f));
    const glm::vec4 crack = Rgb(0.30f, 0.38f, 0.52f);
    // The crack is a chain of strokes, each starting where the one before ended, so the round ends
    // close the bends.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.30f, s * 0.18f}, {s * 0.46f, s * 0.42f}, s * 0.05f);
        },
        crack);
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.46f, s * 0.42f}, {s * 0.40f, s * 0.60f}, s * 0.05f);
        },
        crack);
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.40f, s * 0.60f}, {s * 0.62f, s * 0.84f}, s * 0.05f);
        },
        crack);
    // A thinner branch that leaves from the crack's first bend.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.46f, s * 0.42f}, {s * 0.74f, s * 0.36f}, s * 0.04f);
        },
        crack);
    return painter.Make("DestroyedBlockIcon");
}
// A music note: a filled head and a stem with a flag; drawn off centre to leave room for a second mark.
void PaintNote(Painter& painter, glm::vec2 at, float scale)
{
    // The scale applies to the offsets from at, while at itself is in pixels of the whole picture.
    const float s = painter.Size() * scale;
    const glm::vec4 white = Rgb(1.0f, 1.0f, 1.0f);
    painter.Fill(
        [&](glm::vec2 p) {
            // An oval head: dividing the radius by the factors gives a half width of 0.15s and a
            // half height of about 0.11s. Its right side ends at 0.03s, flush with the stem's.
            const glm::vec2 d = p - (at + glm::vec2(-s * 0.12f, s * 0.22f));
            return glm::length(glm::vec2(d.x * 0.8f, d.y * 1.1f)) - s * 0.12f;
        },
        white);
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, at + glm::vec2(s * 0.0f, s * 0.22f), at + glm::vec2(s * 0.0f, -s * 0.3f), s * 0.06f);
        },
        white);
    // The flag starts at the stem's top end; a negative y offset is up.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, at + glm::vec2(s * 0.0f, -s * 0.3f), at + glm::vec2(s * 0.2f, -s * 0.12f), s * 0.06f);
        },
        white);
}

// A speaker: a box and a cone, with sound waves when it plays.
void PaintSpeaker(Painter& painter, glm::vec2 at, float scale, bool waves)
{
    const float s = painter.Size() * scale;
    const glm::vec4 white = Rgb(1.0f, 1.0f, 1.0f);
    // The box reaches right to -0.14s and the cone starts at -0.16s, so the two overlap and no
    // seam shows.
    painter.Fill(
        [&](glm::vec2 p) {
            return RoundedBox(p, at + glm::vec2(-s * 0.22f, 0.0f), {s * 0.08f, s * 0.1f}, s * 0.02f);
        },
        white);
    painter.Fill(
        [&](glm::vec2 p) {
            return Polygon(p, {at + glm::vec2(-s * 0.16f, -s * 0.1f), at + glm::vec2(s * 0.04f, -s * 0.28f),
                               at + glm::vec2(s * 0.04f, s * 0.28f), at + glm::vec2(-s * 0.16f, s * 0.1f)});
        },
        white);
    if (!waves)
        return;
    // Two arcs around the middle of the cone's wide end, each 0.06s thick.
    for (const float radius : {0.16f, 0.28f})
        painter.Fill(
            [&](glm::vec2 p) {
                const glm::vec2 d = p - (at + glm::vec2(s * 0.04f, 0.0f));
                // The maximum with the wedge keeps the points where the height is below 1.1 times
                // the distance to the right, about 48 degrees up and down. Anything to the left
                // has a negative d.x and falls outside.
                const float ring = std::abs(glm::length(d) - s * radius) - s * 0.03f;
                // Only the arc in front of the cone.
                return std::max(ring, std::abs(d.y) - d.x * 1.1f);
            },
            white);
}

UiSprite PaintSoundType(int type)
{
    Painter painter(IconSize);
    const float s = painter.Size();
    // Music, sound, music and sound, mute: in the order of the sound modes.
    if (type == 0)
        PaintNote(painter, {s * 0.52f, s * 0.46f}, 1.3f);
    else if (type == 1)
        PaintSpeaker(painter, {s * 0.5f, s * 0.5f}, 1.2f, true);
    else if (type == 2) {
        // Both marks are made smaller and set apart, the note up and to the left, the speaker down
        // and to the right.
        PaintNote(painter, {s * 0.3f, s * 0.42f}, 0.85f);
        PaintSpeaker(painter, {s * 0.66f, s * 0.56f}, 0.85f, true);
    } else {
        // Drawn without waves and moved left, which leaves room on the right for the cross.
        PaintSpeaker(painter, {s * 0.42f, s * 0.5f}, 1.2f, false);
        painter.Fill(
            [&](glm::vec2 p) {
                return Segment(p, {s * 0.6f, s * 0.38f}, {s * 0.82f, s * 0.62f}, s * 0.07f);
            },
            Rgb(1.0f, 1.0f, 1.0f));
        painter.Fill(
            [&](glm::vec2 p) {
                return Segment(p, {s * 0.82f, s * 0.38f}, {s * 0.6f, s * 0.62f}, s * 0.07f);
            },
            Rgb(1.0f, 1.0f, 1.0f));
    }
    // The four pictures share this name, so it does not tell the sound types apart.
    return painter.Make("SoundTypeIcon");
}

// A chevron pointing left or right.
UiSprite PaintArrow(bool right)
{
    Painter painter(IconSize);
    const float s = painter.Size();
    // The two directions mirror each other about the middle: 0.66 and 0.40 against 0.34 and 0.60.
    const float tip = right ? s * 0.66f : s * 0.34f;
    const float back = right ? s * 0.40f : s * 0.60f;
    // One stroke from above and one from below, both ending at the tip.
    for (const float y : {0.22f, 0.78f})
        painter.Fill(
            [&](glm::vec2 p) {
                return Segment(p, {back, s * y}, {tip, s * 0.5f}, s * 0.11f);
            },
            Rgb(1.0f, 1.0f, 1.0f));
    return painter.Make(right ? "ArrowRightIcon" : "ArrowLeftIcon");
}

// A tick in a green disc: a skin the player owns.
UiSprite PaintCheck()
{
    Painter painter(IconSize);
    const float s = painter.Size();
    painter.Fill([&](glm::vec2 p) { return Circle(p, {s * 0.5f, s * 0.5f}, s * 0.46f); }, Rgb(0.18f, 0.62f, 0.38f));
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.28f, s * 0.52f}, {s * 0.44f, s * 0.68f}, s * 0.1f);
        },
        Rgb(1.0f, 1.0f, 1.0f));
    // Starts where the short stroke ended, so the round ends form the corner of the tick.
    painter.Fill(
        [&](glm::vec2 p) {
            return Segment(p, {s * 0.44f, s * 0.68f}, {s * 0.74f, s * 0.34f}, s * 0.1f);
        },
        Rgb(1.0f, 1.0f, 1.0f));
    return painter.Make("CheckIcon");
}
}

// The static is painted during the first call, and the language guarantees that this happens once
// even if threads arrive together. The accessors below work the same way, and the reference stays
// valid until the program shuts down.
const UiSprite& HudSprites::Crystal()
{
    static const UiSprite sprite = PaintCrystal();
    return sprite;
}

const UiSprite& HudSprites::SimpleBlock()
{
    static const UiSprite sprite = PaintSimple();
    return sprite;
}

const UiSprite& HudSprites::BombBlock()
{
    static const UiSprite sprite = PaintBomb();
    return sprite;
}

const UiSprite& HudSprites::StoneBlock()
{
    static const UiSprite sprite = PaintStone();
    return sprite;
}

const UiSprite& HudSprites::NoBlock()
{
    static const UiSprite sprite = PaintNone();
    return sprite;
}

const UiSprite& HudSprites::SkinCube()
{
    static const UiSprite sprite = PaintCube();
    return sprite;
}

// The costliest single picture: 512 by 512 is about seven times the pixels of an icon at 192.
const UiSprite& HudSprites::StudioMark()
{
    static const UiSprite sprite = PaintStudioMark();
    return sprite;
}

const UiSprite& HudSprites::Gear()
{
    static const UiSprite sprite = PaintGear();
    return sprite;
}

const UiSprite& HudSprites::StopSquare()
{
    static const UiSprite sprite = PaintStop();
    return sprite;
}

const UiSprite& HudSprites::Tap()
{
    static const UiSprite sprite = PaintTap();
    return sprite;
}

const UiSprite& HudSprites::Swipe()
{
    static const UiSprite sprite = PaintSwipe();
    return sprite;
}

const UiSprite& HudSprites::Play()
{
    static const UiSprite sprite = PaintPlay();
    return sprite;
}

const UiSprite& HudSprites::Pointer()
{
    static const UiSprite sprite = PaintPointer();
    return sprite;
}

const UiSprite& HudSprites::DestroyedBlock()
{
    static const UiSprite sprite = PaintDestroyed();
    return sprite;
}

const UiSprite& HudSprites::Glow()
{
    static const UiSprite sprite = PaintGlow();
    return sprite;
}

// The first call paints all three pictures, whichever ring is asked for. Values outside 1 to 3
// take the nearest: 0 gives the first picture and 7 the third.
const UiSprite& HudSprites::Ring(int ring)
{
    static const UiSprite sprites[] = {PaintRing(1), PaintRing(2), PaintRing(3)};
    return sprites[std::clamp(ring, 1, 3) - 1];
}

// The first call paints all four. Out-of-range types are clamped, so -1 gives the note alone and 9
// the muted speaker.
const UiSprite& HudSprites::SoundType(int type)
{
    static const UiSprite sprites[] = {PaintSoundType(0), PaintSoundType(1), PaintSoundType(2), PaintSoundType(3)};
    return sprites[std::clamp(type, 0, 3)];
}

const UiSprite& HudSprites::ArrowLeft()
{
    static const UiSprite sprite = PaintArrow(false);
    return sprite;
}

const UiSprite& HudSprites::ArrowRight()
{
    static const UiSprite sprite = PaintArrow(true);
    return sprite;
}

const UiSprite& HudSprites::Check()
{
    static const UiSprite sprite = PaintCheck();
    return sprite;
}

// Calls the accessors only for their effect of filling the statics. Running it again paints
// nothing and costs just the lookups.
void HudSprites::PaintAll()
{
    // These accessors share one signature, so they fit in a list of function pointers; Ring and
    // SoundType take a number and are called separately below.
    for (const auto picture : {StudioMark, Crystal, SimpleBlock, BombBlock, StoneBlock, NoBlock, SkinCube, Gear,
                               StopSquare, Tap, Swipe, Play, Pointer, DestroyedBlock, ArrowLeft, ArrowRight, Check})
        picture();
    // The first pass paints the whole array and the others only look it up, as in the loop over
    // the sound types.
    for (int ring = 1; ring <= 3; ++ring)
        Ring(ring);
    for (int type = 0; type < 4; ++type)
        SoundType(type);
}
