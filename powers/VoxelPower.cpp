#include "powers/VoxelPower.h"

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "board/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "pieces/Cell.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"
#include "util/ListExtensions.h"
#include "util/Models.h"

namespace {
using Models::AddModel;
using Models::LitMaterial;
using Models::Slab;

// The mount stands at half a cell; the cube's base sits on the board, a little wider than the voxel's
// own body so that it covers it until a hold shrinks it.
constexpr float CubeSize = 0.92f;
constexpr float CubeCentreY = -0.04f;
constexpr float ArrowY = CubeCentreY + CubeSize * 0.5f + 0.005f;
constexpr float ArrowThickness = 0.05f;

// An arrow lying flat and pointing along -x: a wide head and a short shaft, centred on its origin.
std::shared_ptr<const Mesh> ArrowMesh()
{
    const auto head = Slab({{-0.17f, 0.0f}, {-0.01f, 0.15f}, {-0.01f, -0.15f}}, ArrowThickness);
    const auto shaft = Slab({{-0.02f, 0.06f}, {0.15f, 0.06f}, {0.15f, -0.06f}, {-0.02f, -0.06f}}, ArrowThickness);
    return Mesh::Combine({{head, glm::mat4(1.0f)}, {shaft, glm::mat4(1.0f)}}, "VoxelArrow");
}
}

void VoxelPower::BuildTemplate(GameObject& root)
{
    static const auto cube = Mesh::BevelledCube(CubeSize, 0.1f, 3);
    static const auto arrow = ArrowMesh();
    // The voxel's own gold, with deep blue arrows that read against it from any side.
    static const auto cubeMaterial = LitMaterial({1.0f, 0.8f, 0.32f, 1.0f}, {0.2f, 0.13f, 0.02f, 1.0f});
    static const auto arrowMaterial = LitMaterial({0.16f, 0.24f, 0.52f, 1.0f}, {0.04f, 0.06f, 0.16f, 1.0f});

    AddModel(root, "Cube", cube, cubeMaterial, {0.0f, CubeCentreY, 0.0f});
    GameObject& left = AddModel(root, "ArrowLeft", arrow, arrowMaterial, {-ArrowRestX, ArrowY, 0.0f});
    GameObject& right = AddModel(root, "ArrowRight", arrow, arrowMaterial, {ArrowRestX, ArrowY, 0.0f});
    right.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto& power = root.AddComponent<VoxelPower>();
    power._arrowLeft = &left;
    power._arrowRight = &right;
}

Routine VoxelPower::SuperPowerRoutine()
{
    ::Voxel* voxel = Voxel();
    Platform& platform = Platform::Instance();
    std::vector<Cell*> empty = platform.GetEmptyCells();
    // A hold needs a move left, so in play there is always a free cell; without one the voxel stays.
    if (!voxel || empty.empty())
        co_return;
    Cell* target = ListExtensions::PopRandom(empty);
    SoundManager::Instance().PlayMovingSound();
    co_await voxel->PopSilient();

    if (Cell* from = voxel->GetCell(); from && from->GetBlock() == voxel)
        from->SetBlock(nullptr);
    voxel->SetCell(target);
    target->SetBlock(voxel);
    const glm::ivec3 at = target->Position();
    voxel->transform().SetPosition(glm::vec3(at.x, DropHeight, at.z));
    SoundManager::Instance().PlayPullSound();
    co_await voxel->Pull();
}

void VoxelPower::Start() { StartRoutine(IdleRoutine()); }

namespace {
// An arrow's push is a few pixels long: shown a pixel at a time it changes the picture a dozen times
// rather than at every frame. One pixel, in the arrow's own units along its push.
float OnePixelAlongX(const Transform& arrow)
{
    const Camera* camera = Camera::Main();
    const Transform* parent = arrow.Parent();
    if (!camera || !parent)
        return 0.0f;
    const glm::vec3 at = arrow.LocalPosition();
    const float pixels =
        camera->PixelsBetween(parent->TransformPoint(at), parent->TransformPoint(at + glm::vec3(1.0f, 0.0f, 0.0f)));
    return pixels > 1.0f ? 1.0f / pixels : 0.0f;
}
}

Routine VoxelPower::IdleRoutine()
{
    while (true) {
        co_await Wait::Seconds(Random::Looks().Range(IdleWaitMin, IdleWaitMax));
        // Not under a covering screen, nor on a game left alone: the flourish waits for the player.
        if (!IdleMotions::Current().MayFlourish(Time::TimeAsDouble())) {
            co_await IdleMotions::Current().UntilMayFlourish(Time::TimeAsDouble());
            continue;
        }
        if (_arrowLeft)
            _tweens[0] = Tweens::LocalMoveX(_arrowLeft->transform(), -ArrowPushX, ArrowDuration)
                             .SetEase(Ease::InBack)
                             .SetLoops(2, LoopType::Yoyo)
                             .SetSnapping(OnePixelAlongX(_arrowLeft->transform()));
        if (_arrowRight)
            _tweens[1] = Tweens::LocalMoveX(_arrowRight->transform(), ArrowPushX, ArrowDuration)
                             .SetEase(Ease::InBack)
                             .SetLoops(2, LoopType::Yoyo)
                             .SetSnapping(OnePixelAlongX(_arrowRight->transform()));
    }
}

void VoxelPower::OnDestroy()
{
    for (Tween& tween : _tweens)
        tween.Kill();
}
