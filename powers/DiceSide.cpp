/*
 * Keeps track of which of the material's four corner colours lies at each corner of a face, and
 * reads, sets or tweens them by that place. CalculateCorners must run for the orientation wanted
 * before the colours are touched, since the other methods use the names it stored last.
 */
#include "powers/DiceSide.h"

#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
bool About(const glm::vec3& a, const glm::vec3& b)
{
    // For unit vectors 0.9 is an angle of about 26 degrees, so rounding left by the turns passes,
    // while a perpendicular axis, near 0, does not.
    const float dot = glm::dot(a, b);
    return dot >= 0.9f && dot <= 1.1f;
}

struct FaceFrame {
    glm::vec3 forward;
    glm::vec3 up;
    glm::vec3 left;
    glm::vec3 down;
    glm::vec3 right;
};

constexpr glm::vec3 Up{0, 1, 0};
constexpr glm::vec3 Down{0, -1, 0};
constexpr glm::vec3 Left{-1, 0, 0};
constexpr glm::vec3 Right{1, 0, 0};
constexpr glm::vec3 Forward{0, 0, 1};
constexpr glm::vec3 Back{0, 0, -1};

// Which world directions stand for the up, left, down and right of a face looking that way.
constexpr FaceFrame Frames[] = {
    {Back, Up, Right, Down, Left},   {Forward, Up, Left, Down, Right}, {Right, Up, Forward, Down, Back},
    {Left, Up, Back, Down, Forward}, {Up, Back, Left, Forward, Right}, {Down, Forward, Left, Back, Right},
};
}

void DiceSide::SetRenderer(MeshRenderer* renderer) { _renderer = renderer; }

void DiceSide::CalculateCorners()
{
    const glm::vec3 forward = transform().Forward();
    const glm::vec3 up = transform().Up();
    for (const FaceFrame& frame : Frames) {
        if (!About(forward, frame.forward))
            continue;
        // Top-left, top-right, bottom-left, bottom-right as indices into Corners.
        std::array<int, 4> order{};
        // Looking along Back with its up along world Right, a face matches frame.left: its top
        // left is then _TopRightColor, its top right _BottomRightColor, its bottom left
        // _TopLeftColor and its bottom right _BottomLeftColor.
        if (About(up, frame.up))
            order = {0, 1, 2, 3};
        else if (About(up, frame.left))
            order = {1, 3, 0, 2};
        else if (About(up, frame.down))
            order = {3, 2, 1, 0};
        else if (About(up, frame.right))
            order = {2, 0, 3, 1};
        else
            return;
        // The four names are replaced together, so each property stays at exactly one corner.
        _topLeftCorner = Corners[static_cast<std::size_t>(order[0])];
        _topRightCorner = Corners[static_cast<std::size_t>(order[1])];
        _bottomLeftCorner = Corners[static_cast<std::size_t>(order[2])];
        _bottomRightCorner = Corners[static_cast<std::size_t>(order[3])];
        return;
    }
}

Tween DiceSide::AnimateCorners(const glm::vec4& topLeft, float duration)
{
    ::Sequence sequence = Tweens::Sequence();
    // Without a renderer the sequence stays empty, yet the caller still gets a tween it can keep
    // and kill.
    if (MeshRenderer* renderer = _renderer.Get()) {
        Material& material = renderer->material();
        const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
        sequence.Join(Tweens::MaterialColor(material, _topLeftCorner, topLeft, duration));
        for (const std::string* corner : {&_topRightCorner, &_bottomLeftCorner, &_bottomRightCorner})
            sequence.Join(Tweens::MaterialColor(material, *corner, black, duration));
    }
    sequence.SetTarget(gameObject());
    return sequence;
}

glm::vec4 DiceSide::Color(const std::string& property) const
{
    MeshRenderer* renderer = _renderer.Get();
    return renderer ? renderer->material().GetColor(property) : glm::vec4(0.0f);
}

void DiceSide::SetColor(const std::string& property, const glm::vec4& color)
{
    if (MeshRenderer* renderer = _renderer.Get())
        renderer->material().SetColor(property, color);
}
