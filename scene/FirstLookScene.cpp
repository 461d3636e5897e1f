/*
 * Puts together a small showcase scene entirely in code and then keeps it moving. Build attaches
 * the component to a fresh root object; Awake makes the camera, the board, the pieces and the
 * panel beneath that root. Update finds the shards and the bomb again by object name, so the names
 * given in BuildPieces and the paths searched there have to change together. The panel's button
 * leads to PlayButton_OnClick, which rewrites the status text through a pointer that BuildPanel
 * stores. One running time value drives both animations.
 */
#include "scene/FirstLookScene.h"

#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "util/Screenshoter.h"

namespace {
// Only the grid lines are computed from this. The cell loops run over a literal -2 to 2 and the
// slab is 5.5 wide, so another field size means changing those as well.
constexpr int FieldSize = 5;
// Cells are 1 unit apart, so two neighbouring blocks keep a gap of 0.14.
constexpr float BlockSize = 0.86f;

// Takes 0xRRGGBB, with opacity passed separately. For example, 0x3a4257 splits into 58, 66 and 87,
// giving about 0.23, 0.26 and 0.34.
glm::vec4 Hex(unsigned rgb, float alpha = 1.0f)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

std::shared_ptr<Material> MakeMaterial(const char* shader, const glm::vec4& color, const char* name)
{
    auto material = std::make_shared<Material>(shader, name);
    material->SetColor(color);
    return material;
}

// A soft round shadow, dark in the middle and fading to nothing at the rim.
std::shared_ptr<Texture> ShadowTexture()
{
    constexpr int size = 64;
    std::vector<std::uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps the disc symmetric: column 0 maps to about -0.984
            // and column 63 to about +0.984.
            const glm::vec2 p((x + 0.5f) / size * 2.0f - 1.0f, (y + 0.5f) / size * 2.0f - 1.0f);
            // In the corners the length exceeds 1 and the difference turns negative; the clamp
            // makes those pixels fully transparent.
            const float fade = glm::clamp(1.0f - glm::length(p), 0.0f, 1.0f);
            const std::size_t i = static_cast<std::size_t>(y * size + x) * 4;
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
            // The shape lives in alpha alone, over black. The smoothstep curve is flat at both
            // ends, so no edge shows at the rim: a fade of 0.25 gives 39, and 0.5 gives 127.
            pixels[i + 3] = static_cast<std::uint8_t>(255.0f * fade * fade * (3.0f - 2.0f * fade));
        }
    return std::make_shared<Texture>(size, size, std::move(pixels), "shadow");
}

// The direction of a block's glow spot: from straight up toward the camera's side of the board.
glm::vec3 RandomColorVector()
{
    const glm::vec3 up(0, 1, 0);
    // The mixed axes are perpendicular, so the blend never has zero length and can be normalized.
    // With both draws at 0.5, this step gives about (0, 0.71, -0.71) and the next (-0.71, 0.5,
    // -0.5).
    const glm::vec3 toward = glm::normalize(glm::mix(up, glm::vec3(0, 0, -1), Random::Value()));
    return glm::normalize(glm::mix(toward, glm::vec3(-1, 0, 0), Random::Value()));
}

// The shader values that differ between kinds of block; the block helper in BuildPieces copies
// them into each block's own material.
struct BlockLook {
    glm::vec4 pointColor;
    float edgeVisibility;
};
}

FirstLookScene& FirstLookScene::Build()
{
    GameObject& root = GameObject::Create("FirstLook");
    return root.AddComponent<FirstLookScene>();
}

void FirstLookScene::Awake()
{
    BuildCamera();
    BuildBoard();
    BuildPieces();
    BuildPanel();
    gameObject().AddComponent<Screenshoter>(".", 1);
}

void FirstLookScene::BuildCamera()
{
    // Over the board's (-x, -z) corner, turned 45 degrees and looking down: +z runs to the upper left
    // of the screen and +x to the upper right, the two swipe diagonals.
    GameObject& object = GameObject::Create("Main Camera", gameObject());
    Camera& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(34.0f);
    camera.SetNearClipPlane(0.5f);
    camera.SetFarClipPlane(100.0f);
    camera.SetBackgroundGradient(Hex(0x141a2a), Hex(0x3d5f8c));
    object.transform().SetEulerAngles({52.0f, 45.0f, 0.0f});
    const glm::vec3 target(0.0f, 0.0f, 0.0f);
    // Backing away from the target along the view direction keeps the aim while 23 sets the
    // distance. Forward() depends on the rotation, so the angles must be set first. Lowering the
    // camera by 0.4 without turning it moves the board slightly up in the picture.
    object.transform().SetPosition(target - object.transform().Forward() * 23.0f + glm::vec3(0.0f, -0.4f, 0.0f));
}

void FirstLookScene::BuildBoard()
{
    GameObject& board = GameObject::Create("Platform", gameObject());

    GameObject& slab = GameObject::Create("Base", board);
    slab.AddComponent<MeshRenderer>(Mesh::BevelledCube(1.0f, 0.05f, 3), MakeMaterial(Material::LitShader, Hex(0x3a4257), "base"));
    slab.transform().SetLocalScale({5.5f, 0.4f, 5.5f});
    // Half the 0.4 thickness above -0.205 puts the top at -0.005, just below the cells at y = 0,
    // so the two surfaces do not fight for the same depth.
    slab.transform().SetLocalPosition({0.0f, -0.205f, 0.0f});

    const auto cellMesh = Mesh::Plane(1.0f, 1.0f);
    const auto cellMaterial = MakeMaterial(Material::LitShader, Hex(0x2B2F3A), "cell");
    GameObject& cells = GameObject::Create("Cells", board);
    // The board is centred on the origin, so a cell's indices are also its x and z position; the
    // pieces rely on this. The parity test for the checker holds for negative sums too: -3 & 1 is
    // 1.
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x) {
            GameObject& cell = GameObject::Create("Cell", cells);
            cell.transform().SetLocalPosition({static_cast<float>(x), 0.0f, static_cast<float>(z)});
            auto& renderer = cell.AddComponent<MeshRenderer>(cellMesh, cellMaterial);
            // Every cell has its own colour (a blast wave tints cells one by one); a checker shade shows them.
            renderer.material().SetColor(((x + z) & 1) ? Hex(0x2B2F3A) : Hex(0x303543));
        }

    // The twelve lines bounding the cells: along z at x = a and x = b, along x at z = a and z = b.
    _lineMaterial = MakeMaterial(Material::UnlitShader, Hex(0x8a97b8), "grid");
    GameObject& container = GameObject::Create("Lines", board);
    const float half = FieldSize * 0.5f;
    // Three passes of four lines. With i = 1, 2, 3, a is -0.5, -1.5, -2.5 and b is 0.5, 1.5, 2.5,
    // so the last pass draws the outer border.
    for (int i = 1; i <= (FieldSize + 1) / 2; ++i) {
        const float a = 0.5f - static_cast<float>(i);
        const float b = static_cast<float>(i) - 0.5f;
        const glm::vec3 ends[4][2] = {
            {{a, 0, -half}, {a, 0, half}},
            {{b, 0, -half}, {b, 0, half}},
            {{-half, 0, a}, {half, 0, a}},
            {{-half, 0, b}, {half, 0, b}},
        };
        for (const auto& line : ends) {
            GameObject& object = GameObject::Create("line");
            object.AddComponent<LineRenderer>(line[0], line[1], 0.045f, _lineMaterial);
            // The end points are at y = 0, level with the cells; this offset lifts the lines clear
            // of them and of the shadows at 0.004.
            object.transform().SetPosition({0.0f, 0.01f, 0.0f});
            object.transform().SetParent(&container.transform(), true);
        }
    }
}

void FirstLookScene::BuildPieces()
{
    GameObject& pieces = GameObject::Create("Blocks", gameObject());
    const auto cube = Mesh::BevelledCube(BlockSize, 0.1f, 3);
    const auto shadowSprite = ShadowTexture();
    auto shadow = [&](GameObject& parent, float size) {
        GameObject& object = GameObject::Create("Shadow", parent);
        auto& sprite = object.AddComponent<SpriteRenderer>(shadowSprite, glm::vec2(size));
        sprite.SetColor({1.0f, 1.0f, 1.0f, 0.55f});
        object.transform().SetLocalPosition({0.06f, 0.004f, 0.06f});
        // Turns the upright sprite flat onto the board.
        object.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    };

    // The object's origin stays at floor level and only the body is raised by half its height.
    // Scaling the object, as Update does with the bomb, therefore keeps its underside on the board
    // and carries the shadow and attached parts along.
    auto block = [&](const char* name, int x, int z, const BlockLook& look, float saturation) -> GameObject& {
        GameObject& object = GameObject::Create(name, pieces);
        object.transform().SetPosition({static_cast<float>(x), 0.0f, static_cast<float>(z)});
        GameObject& body = GameObject::Create("Body", object);
        body.transform().SetLocalPosition({0.0f, BlockSize * 0.5f, 0.0f});
        auto& renderer = body.AddComponent<MeshRenderer>(cube, MakeMaterial(Material::BlockShader, Hex(0xeef0f6), "block"));
        Material& material = renderer.material();
        material.SetColor("_PointColor", look.pointColor);
        material.SetFloat("_PointRadius", 2.0f);
        material.SetVector("_EdgeVector", {1.0f, 1.0f, 1.0f, 0.0f});
        material.SetFloat("_EdgeVisibility", look.edgeVisibility);
        material.SetFloat("_Saturation", saturation);
        const glm::vec3 centre = body.transform().Position();
        // This is a world position, taken after both the object and its body are placed. It is
        // written once, so moving a block later would leave its glow point behind.
        material.SetVector("_Point", glm::vec4(centre + RandomColorVector(), 0.0f));
        shadow(object, 1.25f);
        return object;
    };

    const BlockLook simple{{0.55f, 0.85f, 1.0f, 1.0f}, 0.5f};
    const BlockLook bomb{{1.0f, 0.35f, 0.2f, 1.0f}, 0.8f};
    const BlockLook stone{{0.6f, 0.6f, 0.65f, 1.0f}, 0.3f};
    // Each pair is (x, z), so cell.y is a z index. Nothing checks for occupied cells: these six,
    // the bomb, two stones, the voxel at the centre and four shards must be kept on different
    // cells by hand.
    for (const glm::ivec2 cell : {glm::ivec2(-2, 2), glm::ivec2(-1, 2), glm::ivec2(0, 2), glm::ivec2(2, 0), glm::ivec2(1, -1),
                                  glm::ivec2(-2, -1)})
        block("Simple", cell.x, cell.y, simple, 0.0f);

    GameObject& bombObject = block("Bomb", 1, 1, bomb, 0.0f);
    GameObject& fuse = GameObject::Create("Fuse", bombObject);
    // Merged into one mesh so that the fuse needs a single renderer and material.
    const auto fuseMesh = Mesh::Combine({{Mesh::Cylinder(0.07f, 0.16f, 16), glm::mat4(1.0f)},
                                         {Mesh::Sphere(0.07f, 16, 10), glm::translate(glm::mat4(1.0f), {0.0f, 0.1f, 0.0f})}},
                                        "fuse");
    fuse.AddComponent<MeshRenderer>(fuseMesh, MakeMaterial(Material::LitShader, Hex(0x3b2a30), "fuse"));
    fuse.transform().SetLocalPosition({0.0f, BlockSize + 0.06f, 0.0f});

    const auto counterMesh = Mesh::Cylinder(0.5f, 0.08f, 32);
    for (const auto& [x, z, damaged] : {std::tuple{-1, -2, false}, std::tuple{2, -2, true}}) {
        GameObject& stoneObject = block("Stone", x, z, stone, damaged ? 1.0f : 0.0f);
        GameObject& counter = GameObject::Create("Counter", stoneObject);
        auto& mark = counter.AddComponent<MeshRenderer>(counterMesh, MakeMaterial(Material::LitShader, Hex(0xf4f1ea), "counter"));
        // A damaged stone's mark is nearly gone.
        mark.material().SetColor(Hex(0xf4f1ea, damaged ? 0.125f : 1.0f));
        counter.transform().SetLocalPosition({0.0f, BlockSize + 0.04f, 0.0f});
        // Narrows the disc to half its width but leaves its thickness alone.
        counter.transform().SetLocalScale(glm::vec3(0.5f, 1.0f, 0.5f));
    }

    GameObject& voxel = GameObject::Create("Voxel", pieces);
    GameObject& voxelBody = GameObject::Create("Body", voxel);
    auto voxelMaterial = MakeMaterial(Material::LitShader, Hex(0xffc24d), "voxel");
    voxelMaterial->SetColor("_Emission", Hex(0x2a1800));
    voxelBody.AddComponent<MeshRenderer>(Mesh::BevelledCube(0.78f, 0.16f, 4), voxelMaterial);
    // Half of the 0.78 cube size, so the voxel rests on the board; the two numbers change
    // together.
    voxelBody.transform().SetLocalPosition({0.0f, 0.39f, 0.0f});
    shadow(voxel, 1.2f);

    const auto crystal = Mesh::Crystal(0.16f, 0.46f);
    auto shardMaterial = MakeMaterial(Material::LitShader, Hex(0x7fe3ff), "shard");
    shardMaterial->SetColor("_Emission", Hex(0x1d4a5a));
    // Update animates every child of this object, so only shards belong under it.
    GameObject& shards = GameObject::Create("Bonuses", gameObject());
    for (const glm::ivec2 cell : {glm::ivec2(0, 1), glm::ivec2(-1, 0), glm::ivec2(1, -2), glm::ivec2(-2, 1)}) {
        GameObject& shard = GameObject::Create("Bonus", shards);
        shard.AddComponent<MeshRenderer>(crystal, shardMaterial);
        shard.transform().SetPosition({static_cast<float>(cell.x), 0.5f, static_cast<float>(cell.y)});
    }
}

void FirstLookScene::BuildPanel()
{
    GameObject& canvasObject = GameObject::Create("Canvas", nullptr, GameObject::TransformKind::Rect);
    canvasObject.transform().SetParent(&transform(), false);
    canvasObject.AddComponent<Canvas>();

    GameObject& panel = GameObject::Create("Panel", canvasObject, GameObject::TransformKind::Rect);
    panel.TransformAs<RectTransform>().Place({0.5f, 1.0f}, {960.0f, 300.0f}, {0.0f, -60.0f});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.SetColor({0.05f, 0.07f, 0.12f, 0.62f});
    panelImage.SetCornerRadius(44.0f);

    GameObject& title = GameObject::Create("Title", panel, GameObject::TransformKind::Rect);
    title.TransformAs<RectTransform>().Place({0.5f, 1.0f}, {900.0f, 130.0f}, {0.0f, -40.0f});
    auto& titleText = title.AddComponent<Text>();
    titleText.SetText("Quarrion");
    titleText.SetFontSize(104.0f);
    titleText.SetBold(true);

    GameObject& status = GameObject::Create("Status", panel, GameObject::TransformKind::Rect);
    status.TransformAs<RectTransform>().Place({0.5f, 0.0f}, {900.0f, 90.0f}, {0.0f, 40.0f});
    // Kept for PlayButton_OnClick, which uses it without a null check, so it has to be set before
    // the button can be pressed.
    _status = &status.AddComponent<Text>();
    _status->SetText("Swipe along the diagonals");
    _status->SetFontSize(44.0f);
    _status->SetColor({0.78f, 0.84f, 0.95f, 1.0f});

    GameObject& button = GameObject::Create("PlayButton", canvasObject, GameObject::TransformKind::Rect);
    button.TransformAs<RectTransform>().Place({0.5f, 0.0f}, {560.0f, 160.0f}, {0.0f, 150.0f});
    auto& buttonImage = button.AddComponent<Image>();
    buttonImage.SetColor(Hex(0xFF8A3D));
    // Half the button's height of 160, which makes its ends full semicircles.
    buttonImage.SetCornerRadius(80.0f);
    // The listener holds a bare this, so the button must not outlive the component; it hangs under
    // the same root.
    button.AddComponent<Button>().OnClick().Add([this] { PlayButton_OnClick(); });

    GameObject& label = GameObject::Create("Label", button, GameObject::TransformKind::Rect);
    label.TransformAs<RectTransform>().StretchToParent();
    auto& labelText = label.AddComponent<Text>();
    labelText.SetText("Play");
    labelText.SetFontSize(68.0f);
    labelText.SetBold(true);
}

void FirstLookScene::PlayButton_OnClick()
{
    ++_clicks;
    _status->SetText(_clicks == 1 ? "Play pressed once" : "Play pressed " + std::to_string(_clicks) + " times");
}

void FirstLookScene::Update()
{
    // A little life: the shards turn and bob, the bomb breathes.
    _spin += Time::DeltaTime();
    if (GameObject* shards = gameObject().Find("Bonuses"))
        for (const auto& shard : shards->Children()) {
            glm::vec3 position = shard->transform().Position();
            // The height is computed afresh from the 0.5 base, so it cannot drift: it swings
            // between 0.42 and 0.58 every two seconds. Adding x shifts the phase, and the four
            // shards stand at different x, so they bob out of step.
            position.y = 0.5f + 0.08f * std::sin(_spin * glm::pi<float>() + position.x);
            shard->transform().SetPosition(position);
            // 60 degrees a second, a full turn in six seconds.
            shard->transform().SetLocalEulerAngles({0.0f, _spin * 60.0f, 0.0f});
        }
    if (GameObject* bomb = gameObject().Find("Blocks/Bomb")) {
        // A 1.4 second cycle: one swell during the first 0.4 seconds, then a second of rest. At
        // phase 0.2 the sine peaks at 1 and the scale reaches 1.0; at rest it is 0.92.
        const float phase = std::fmod(_spin, 1.4f);
        const float pulse = phase < 0.4f ? std::sin(phase / 0.4f * glm::pi<float>()) : 0.0f;
        bomb->transform().SetLocalScale(glm::vec3(0.92f + 0.08f * pulse));
    }
}
