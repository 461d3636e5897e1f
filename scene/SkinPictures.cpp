#include "scene/SkinPictures.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/DeferredRunner.h"
#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "powers/SkinsData.h"

namespace {
constexpr int Oversample = 2;
// The board camera's side of the model (over the -x, -z corner), a little lower, so the top and the
// two faces the player sees all show.
constexpr float Yaw = 45.0f;
constexpr float Pitch = 30.0f;
constexpr float FieldOfView = 22.0f;
// The bounding sphere is generous for box-like models: fill a little more than it says.
constexpr float Fill = 0.96f;

// Aimed at the middle of the model's bounds, far enough back for the sphere around them to fit.
Renderer::PictureView View(const glm::vec3& centre, float radius)
{
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(Yaw), {0.0f, 1.0f, 0.0f}) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(Pitch), {1.0f, 0.0f, 0.0f});
    const glm::vec3 forward = glm::vec3(turn * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    const float distance = radius / std::sin(glm::radians(FieldOfView * 0.5f));
    const glm::mat4 eye = glm::translate(glm::mat4(1.0f), centre - forward * distance) * turn;
    Renderer::PictureView view;
    view.view = glm::inverse(eye);
    view.fieldOfView = FieldOfView;
    view.nearPlane = std::max(0.05f, distance - radius * 2.0f);
    view.farPlane = distance + radius * 2.0f;
    return view;
}

// The box around every mesh of the model, in world space.
void Bounds(GameObject& root, glm::vec3& low, glm::vec3& high)
{
    low = glm::vec3(1e9f);
    high = glm::vec3(-1e9f);
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    for (const MeshRenderer* renderer : renderers) {
        if (!renderer->GetMesh())
            continue;
        const glm::mat4 world = renderer->transform().LocalToWorldMatrix();
        const glm::vec3 a = renderer->GetMesh()->BoundsMin();
        const glm::vec3 b = renderer->GetMesh()->BoundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z);
            const glm::vec3 point = glm::vec3(world * glm::vec4(local, 1.0f));
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
    }
    if (low.x > high.x)
        low = high = glm::vec3(0.0f, 0.5f, 0.0f);
}

// Averages each block of pixels weighted by its coverage, so the edges stay soft and keep no dark fringe.
std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& pixels, int size, int factor)
{
    const int small = size / factor;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(small) * small * 4);
    for (int y = 0; y < small; ++y)
        for (int x = 0; x < small; ++x) {
            float rgb[3] = {0.0f, 0.0f, 0.0f};
            float alpha = 0.0f;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const std::size_t i = (static_cast<std::size_t>(y * factor + dy) * size + (x * factor + dx)) * 4;
                    const float a = pixels[i + 3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        rgb[c] += pixels[i + c] * a;
                    alpha += a;
                }
            const std::size_t o = (static_cast<std::size_t>(y) * small + x) * 4;
            for (int c = 0; c < 3; ++c)
                out[o + c] = static_cast<std::uint8_t>(alpha > 0.0f ? std::lround(rgb[c] / alpha) : 0);
            out[o + 3] = static_cast<std::uint8_t>(std::lround(alpha / (factor * factor) * 255.0f));
        }
    return out;
}

// The model shot on a stage of its own, filtered down to the picture's size; empty without a device.
// Small pictures are shot finer, so their few pixels still average over the model's edges.
std::vector<std::uint8_t> PaintModel(const Template& model, int pictureSize = SkinPictures::Size)
{
    const int oversample = pictureSize < 128 ? 4 : Oversample;
    Renderer* renderer = Engine::HasCurrent() ? Engine::Current().FindService<Renderer>() : nullptr;
    if (!renderer || !renderer->HasDevice())
        return {};
    Scene stage("SkinPicture");
    GameObject& root = GameObject::CreateRoot(stage, "Stage");
    // The model stands as it does on the voxel: its mount half a cell above the board.
    root.transform().SetPosition({0.0f, 0.5f, 0.0f});
    model.Instantiate(&root.transform());
    const int size = pictureSize * oversample;
    glm::vec3 low;
    glm::vec3 high;
    Bounds(root, low, high);
    const float radius = glm::length(high - low) * 0.5f * Fill;
    const std::vector<std::uint8_t> pixels =
        renderer->RenderPicture(stage, View((low + high) * 0.5f, radius), {size, size});
    // The copy never lives to a frame: its powers never start and nothing of it outlasts the shot.
    GameObject::DestroyImmediate(&root);
    if (pixels.empty())
        return {};
    return Shrink(pixels, size, oversample);
}

// Pictures handed out clear by RenderLater, painted in this order. Templates live as long as their
// catalogue, which the game keeps for the whole run.
struct PendingPicture {
    const Template* model;
    std::shared_ptr<Texture> picture;
};
std::vector<PendingPicture>& Pending()
{
    static std::vector<PendingPicture> pending;
    return pending;
}

bool PaintOne()
{
    auto& pending = Pending();
    if (pending.empty())
        return false;
    const PendingPicture next = pending.front();
    pending.erase(pending.begin());
    if (std::vector<std::uint8_t> pixels = PaintModel(*next.model); !pixels.empty())
        next.picture->SetPixels(std::move(pixels));
    return true;
}

void PaintOneAndGoOn()
{
    if (PaintOne() && !Pending().empty())
        DeferredRunner::RunAfterOneFrame(PaintOneAndGoOn);
}
}

std::shared_ptr<Texture> SkinPictures::Render(const SkinData& skin)
{
    if (!skin.Template())
        return nullptr;
    std::vector<std::uint8_t> pixels = PaintModel(*skin.Template());
    if (pixels.empty())
        return nullptr;
    return std::make_shared<Texture>(Size, Size, std::move(pixels), skin.Picture());
}

std::vector<std::uint8_t> SkinPictures::Icon(const SkinData& skin, int size)
{
    if (!skin.Template() || size < 1 || size > MaxIconSize)
        return {};
    return PaintModel(*skin.Template(), size);
}

bool SkinPictures::Render(SkinsData& skins)
{
    Renderer* renderer = Engine::HasCurrent() ? Engine::Current().FindService<Renderer>() : nullptr;
    if (!renderer || !renderer->HasDevice())
        return false;
    for (const SkinData& skin : skins.Skins())
        if (std::shared_ptr<Texture> picture = Render(skin))
            skins.SetPicture(skin.Name(), UiSprite{std::move(picture)});
    return true;
}

bool SkinPictures::RenderLater(SkinsData& skins)
{
    Renderer* renderer = Engine::HasCurrent() ? Engine::Current().FindService<Renderer>() : nullptr;
    if (!renderer || !renderer->HasDevice())
        return false;
    const bool idle = Pending().empty();
    for (const SkinData& skin : skins.Skins()) {
        if (!skin.Template())
            continue;
        auto picture =
            std::make_shared<Texture>(Size, Size, std::vector<std::uint8_t>(Size * Size * 4, 0), skin.Picture());
        Pending().push_back({skin.Template(), picture});
        skins.SetPicture(skin.Name(), UiSprite{std::move(picture)});
    }
    // The frame made now is frame one; its routine step would still come before it is shown.
    if (idle && !Pending().empty())
        DeferredRunner::RunAfterFrames(2, PaintOneAndGoOn);
    return true;
}

void SkinPictures::FinishPending()
{
    while (PaintOne()) {
    }
}

std::vector<std::uint8_t> SkinPictures::ContactSheet(const SkinsData& skins, int columns, glm::ivec2& size)
{
    FinishPending();
    constexpr int Margin = 8;
    const int count = static_cast<int>(skins.Skins().size());
    columns = std::max(1, std::min(columns, count));
    const int rows = (count + columns - 1) / columns;
    const int cell = Size + 2 * Margin;
    size = {columns * cell, rows * cell};
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(size.x) * size.y * 4);
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = 34;
        sheet[i + 1] = 38;
        sheet[i + 2] = 52;
        sheet[i + 3] = 255;
    }
    for (int index = 0; index < count; ++index) {
        const Texture* picture = skins.Skins()[static_cast<std::size_t>(index)].Sprite().texture.get();
        if (!picture)
            continue;
        const int left = (index % columns) * cell + Margin;
        const int top = (index / columns) * cell + Margin;
        const std::vector<std::uint8_t>& pixels = picture->Pixels();
        for (int y = 0; y < std::min(Size, picture->Height()); ++y)
            for (int x = 0; x < std::min(Size, picture->Width()); ++x) {
                const std::size_t from = (static_cast<std::size_t>(y) * picture->Width() + x) * 4;
                const std::size_t to = (static_cast<std::size_t>(top + y) * size.x + (left + x)) * 4;
                const float a = pixels[from + 3] / 255.0f;
                for (int c = 0; c < 3; ++c)
                    sheet[to + c] =
                        static_cast<std::uint8_t>(std::lround(pixels[from + c] * a + sheet[to + c] * (1.0f - a)));
            }
    }
    return sheet;
}
