/*
 * Builds the board's object tree under an inactive root and gathers the pointers, materials and
 * timings the Platform needs in one SceneData. Cells are created first and linked in a second
 * pass, then the voxel is added. The data is handed over before the root is activated, so the
 * components wake with everything in place.
 */
#include "content/BoardLayout.h"

#include <memory>
#include <string>

#include "board/Platform.h"
#include "content/PieceTemplates.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "pieces/Cell.h"
#include "pieces/Voxel.h"

namespace {
constexpr glm::vec4 CellDefaultColor{0.169f, 0.184f, 0.227f, 1.0f};  // #2B2F3A
constexpr glm::vec4 CellWaveColor{1.0f, 0.541f, 0.239f, 1.0f};       // #FF8A3D
constexpr float GridLineWidth = 0.03f;
}

Platform& BoardLayout::Build(Transform* parent) { return Build(Settings{}, parent); }

Platform& BoardLayout::Build(const Settings& settings, Transform* parent)
{
    // Laid out inactive, so that every component is created with its scene data already in place.
    GameObject& root = GameObject::Create("Platform", parent);
    root.SetActive(false);
    Platform& platform = root.AddComponent<Platform>();

    Platform::SceneData data;
    data.width = GridLineWidth;
    data.material = std::make_shared<Material>(Material::UnlitShader, "GridLine");
    data.material->SetColor({0.55f, 0.60f, 0.70f, 1.0f});
    data.blockTemplates = {&PieceTemplates::Simple(), &PieceTemplates::Bomb(), &PieceTemplates::Stone()};
    data.bonusTemplate = &PieceTemplates::Shard();
    // Callers can tune the durations and the wave delay through Settings; the easing curves are
    // fixed here.
    data.animationDuration = settings.animationDuration;
    data.animationEase = Ease::OutCubic;
    data.moveDuration = settings.moveDuration;
    data.moveEase = Ease::OutQuad;
    data.waveDelay = settings.waveDelay;

    GameObject& lines = GameObject::Create("Lines", root);
    data.container = &lines.transform();
    GameObject& blocks = GameObject::Create("Blocks", root);
    data.blocksContainer = &blocks.transform();
    // The shards' own container floats 0.4 to 0.6 above a parent resting at height 0.
    GameObject& shards = GameObject::Create("Shards", root);
    GameObject& floating = GameObject::Create("Float", shards);
    data.bonusContainer = &floating.transform();

    // The mesh is shared by the cells of all boards, while the material is made once per build.
    // Cells are 1 unit apart, so a 0.98 tile leaves a 0.02 gap.
    static const auto tile = Mesh::Plane(0.98f, 0.98f);
    const auto cellMaterial = std::make_shared<Material>(Material::LitShader, "Cell");
    cellMaterial->SetColor(CellDefaultColor);
    GameObject& cellsRoot = GameObject::Create("Cells", root);
    // A field size of 5 gives coordinates from -2 to 2. The size must be odd: 6 would give -3 to
    // 3, seven cells a side, and overrun the index below.
    const int half = Platform::FieldSize / 2;
    for (int z = -half; z <= half; ++z) {
        for (int x = -half; x <= half; ++x) {
            GameObject& object =
                GameObject::Create("Cell (" + std::to_string(x) + ", " + std::to_string(z) + ")", cellsRoot);
            object.transform().SetLocalPosition(glm::vec3(x, -0.005f, z));
            auto& renderer = object.AddComponent<MeshRenderer>(tile, cellMaterial);
            Cell& cell = object.AddComponent<Cell>();
            cell.SetPosition(glm::ivec3(x, 0, z));
            cell.SetRenderer(&renderer);
            cell.SetColors(CellDefaultColor, CellWaveColor);
            // Cells are stored row by row along x: (-2, -2) is index 0, (1, -2) is 3 and the
            // centre (0, 0) is 12.
            data.cells[static_cast<std::size_t>((z + half) * Platform::FieldSize + (x + half))] = &cell;
        }
    }
    const auto at = [&](int x, int z) -> Cell* {
        // Border cells get null links from this check. Without it (3, 1) would give index 20,
        // which is the cell (-2, 2) in the next row.
        if (x < -half || x > half || z < -half || z > half)
            return nullptr;
        return data.cells[static_cast<std::size_t>((z + half) * Platform::FieldSize + (x + half))];
    };
    // Linking needs its own pass, because a cell's neighbours at x + 1 and z + 1 are created after
    // it.
    for (int z = -half; z <= half; ++z)
        for (int x = -half; x <= half; ++x)
            at(x, z)->SetLinks(at(x, z + 1), at(x, z - 1), at(x - 1, z), at(x + 1, z));

    GameObject& voxelObject = PieceTemplates::Voxel().Instantiate(&root.transform());
    // The voxel template must carry a Voxel component, as the pointer is used right away.
    Voxel* voxel = voxelObject.GetComponent<Voxel>();
    voxel->SetMove(settings.moveDuration, data.moveEase);
    data.voxel = voxel;

    platform.SetSceneData(data);
    root.SetActive(true);
    return platform;
}
