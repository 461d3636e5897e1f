/*
 * Assembles the box under a pivot of its own and synthesises the rattle that goes with it. Moving,
 * scaling or turning the returned origin carries the whole box and leaves the root alone. The
 * velvet and gold blocks are one unit cube stretched to different sizes, with heights counted from
 * BoxY. The clip is independent of Build and is made the first time it is asked for.
 */
#include "content/skins/JewerlyBoxModel.h"

#include "engine/audio/Synth.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

namespace {
// Centre of the box: with a height of 0.8 it reaches from -0.5 to 0.3.
constexpr float BoxY = -0.1f;

std::shared_ptr<AudioClip> MakeShake()
{
    Synth synth(Synth::DefaultSampleRate, 31);
    // Just long enough for the last ping, which starts at 0.08 and lasts 0.04.
    Synth::Samples out = synth.Silence(0.12f);
    // A few beads knocking: short bright pings over a puff of filtered noise.
    const float pings[] = {0.0f, 0.025f, 0.055f, 0.08f};
    const float pitches[] = {2637.0f, 3136.0f, 2349.0f, 2794.0f};
    for (int i = 0; i < 4; ++i) {
        Synth::Samples ping = synth.Tone(Synth::Wave::Triangle, pitches[i], 0.04f, 0.6f);
        synth.ApplyDecay(ping, 0.008f);
        synth.MixAt(out, ping, pings[i]);
    }
    Synth::Samples noise = synth.Noise(0.1f, 0.3f);
    synth.LowPass(noise, 3000.0f);
    synth.ApplyDecay(noise, 0.03f);
    synth.MixAt(out, noise, 0.0f);
    // Levelled after mixing, since pings and noise overlap and their sum decides the peak; the
    // fade then keeps the end from clicking.
    Synth::Normalize(out, 0.5f);
    synth.FadeOut(out, 0.01f);
    return synth.MakeClip("shake", out);
}
}

JewerlyBoxModel::Parts JewerlyBoxModel::Build(GameObject& root)
{
    static const auto body = Mesh::BevelledCube(1.0f, 0.06f, 2);
    static const auto ruby = Mesh::Sphere(0.11f, 16, 10);
    static const auto keyhole = Mesh::Cylinder(0.05f, 0.03f, 12);
    static const auto velvet = Models::LitMaterial({0.5f, 0.16f, 0.62f, 1.0f}, {0.08f, 0.02f, 0.1f, 1.0f});
    static const auto gold = Models::LitMaterial({1.0f, 0.8f, 0.3f, 1.0f}, {0.24f, 0.16f, 0.04f, 1.0f});
    static const auto red = Models::LitMaterial({0.95f, 0.1f, 0.2f, 1.0f}, {0.3f, 0.02f, 0.05f, 1.0f});

    GameObject& origin = Models::AddPivot(root, "Origin", {0.0f, 0.0f, 0.0f});
    auto add = [&](const char* name, const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<Material>& material,
                   const glm::vec3& at, const glm::vec3& scale) {
        GameObject& part = Models::AddModel(origin, name, mesh, material, at);
        part.transform().SetLocalScale(scale);
        return &part;
    };
    add("Box", body, velvet, {0.0f, BoxY, 0.0f}, {0.9f, 0.8f, 0.9f});
    // Wider than the box by 0.02, so the gold stands 0.01 proud on each side.
    add("Band", body, gold, {0.0f, BoxY - 0.3f, 0.0f}, {0.92f, 0.07f, 0.92f});
    add("Lid", body, gold, {0.0f, BoxY + 0.4f, 0.0f}, {0.96f, 0.14f, 0.96f});
    add("LidTop", body, velvet, {0.0f, BoxY + 0.48f, 0.0f}, {0.78f, 0.06f, 0.78f});
    add("Ruby", ruby, red, {0.0f, BoxY + 0.56f, 0.0f}, {1.0f, 0.8f, 1.0f});
    GameObject* hole = add("Keyhole", keyhole, gold, {0.0f, BoxY + 0.12f, -0.46f}, {1.0f, 1.0f, 1.0f});
    // The cylinder's axis is y; a quarter turn about x points it out of the front.
    hole->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    return {&origin};
}

const std::shared_ptr<AudioClip>& JewerlyBoxModel::ShakeClip()
{
    static const std::shared_ptr<AudioClip> clip = MakeShake();
    return clip;
}
