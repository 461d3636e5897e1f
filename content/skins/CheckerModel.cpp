/*
 * Makes a draughts piece on a block of board, and the sound of it landing. The board, piece and
 * crown meshes are created as one set and reach the models through WhileUsed, whereas the
 * materials and the sound clip are plain statics kept once made. Build derives the heights from
 * the constants, with the crown as a child of the piece so that the two move together.
 */
#include "content/skins/CheckerModel.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"
#include "util/WhileUsed.h"

namespace {
constexpr float BoardSize = 0.92f;
constexpr float BoardHeight = 0.9f;
// The board's underside is at -0.5, so its centre is at -0.05 and its top at 0.4.
constexpr float BoardCentreY = -0.5f + BoardHeight * 0.5f;
constexpr float PieceRadius = 0.34f;
constexpr float PieceHeight = 0.16f;

std::shared_ptr<Texture> Squares()
{
    auto texture = Models::Painted(
        64, 64,
        [](glm::vec2 at) {
            // Multiplying by 4 and cutting off the fraction gives the square's column and row. The
            // point (0.3, 0.6) falls in column 1, row 2; the sum 3 is odd, so it is dark.
            const int x = static_cast<int>(at.x * 4.0f);
            const int y = static_cast<int>(at.y * 4.0f);
            return (x + y) % 2 == 0 ? glm::vec4(0.95f, 0.92f, 0.85f, 1.0f) : glm::vec4(0.12f, 0.11f, 0.12f, 1.0f);
        },
        "CheckerSquares");
    // Smoothing would blend light and dark along the squares' borders.
    texture->SetSmooth(false);
    return texture;
}

// The piece: a disc with a raised rim, ridges around its edge and a small crown on top.
std::shared_ptr<const Mesh> PieceMesh()
{
    std::vector<Mesh::Part> parts{{Mesh::Cylinder(PieceRadius, PieceHeight, 32), glm::mat4(1.0f)}};
    const auto ridge = Models::Box({0.03f, PieceHeight * 0.9f, 0.05f}, 0.01f);
    for (int i = 0; i < 20; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / 20.0f;
        glm::mat4 placement = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0));
        // The ridge is first moved out to the edge and then turned about the centre, 18 degrees
        // further each time. The other order would only spin the ridges on one spot. Each is
        // centred on the edge, so half of its 0.03 depth stands out.
        parts.push_back({ridge, glm::translate(placement, glm::vec3(PieceRadius, 0.0f, 0.0f))});
    }
    parts.push_back({Mesh::Cylinder(PieceRadius * 0.72f, 0.03f, 28),
                     glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, PieceHeight * 0.5f + 0.01f, 0.0f))});
    return Mesh::Combine(parts, "CheckerPiece");
}

std::shared_ptr<const Mesh> CrownMesh()
{
    std::vector<Mesh::Part> parts{{Mesh::Cylinder(0.13f, 0.05f, 20), glm::mat4(1.0f)}};
    const auto point = Models::Box({0.04f, 0.09f, 0.04f}, 0.01f);
    for (int i = 0; i < 5; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
        glm::mat4 placement = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0));
        // The points run from 0.015 to 0.105 and the ring's top is at 0.025, so their feet are
        // sunk into it.
        parts.push_back({point, glm::translate(placement, glm::vec3(0.11f, 0.06f, 0.0f))});
    }
    return Mesh::Combine(parts, "CheckerCrown");
}

struct Meshes {
    std::shared_ptr<const Mesh> board;
    std::shared_ptr<const Mesh> piece;
    std::shared_ptr<const Mesh> crown;
};

Meshes MakeMeshes()
{
    return {Models::Box({BoardSize, BoardHeight, BoardSize}, 0.06f, "CheckerBoard"), PieceMesh(), CrownMesh()};
}
}

void CheckerModel::Build(GameObject& root)
{
    static WhileUsed<Meshes> meshes(MakeMeshes);
    // `held` stays in scope for the whole of Build and goes into each Share call with the mesh; a
    // mesh added to the set should be passed on the same way.
    const auto held = meshes.Get();
    static const auto boardMaterial = [] {
        auto material = Models::LitMaterial(glm::vec4(1.0f));
        material->SetTexture("_MainTex", Squares());
        return material;
    }();
    static const auto red = Models::LitMaterial({0.86f, 0.12f, 0.12f, 1.0f}, {0.18f, 0.02f, 0.02f, 1.0f});
    static const auto gold = Models::LitMaterial({1.0f, 0.8f, 0.25f, 1.0f}, {0.25f, 0.17f, 0.02f, 1.0f});
    Models::AddModel(root, "Board", WhileUsed<Meshes>::Share(held, held->board), boardMaterial,
                     {0.0f, BoardCentreY, 0.0f});
    // Board top plus half the piece: -0.05 + 0.45 + 0.08 = 0.48. The crown's offset of 0.13
    // likewise sets its ring on the small disc, whose top is 0.105 above the piece's centre.
    const float pieceY = BoardCentreY + BoardHeight * 0.5f + PieceHeight * 0.5f;
    GameObject& top =
        Models::AddModel(root, "Piece", WhileUsed<Meshes>::Share(held, held->piece), red, {0.0f, pieceY, 0.0f});
    Models::AddModel(top, "Crown", WhileUsed<Meshes>::Share(held, held->crown), gold,
                     {0.0f, PieceHeight * 0.5f + 0.05f, 0.0f});
}

const std::shared_ptr<AudioClip>& CheckerModel::FallClip()
{
    static const std::shared_ptr<AudioClip> clip = [] {
        Synth synth(Synth::DefaultSampleRate, 7);
        Synth::Samples knock;
        // Three knocks, each closer to the last and quieter. The level scales all parts of a
        // knock: at 0.45 the upper tone gets about 0.16 and the noise 0.225.
        for (const auto& [at, level] : {std::pair{0.0f, 1.0f}, std::pair{0.11f, 0.45f}, std::pair{0.17f, 0.2f}}) {
            Synth::Samples hit = synth.Tone(Synth::Wave::Sine, 180.0f, 0.09f, level);
            Synth::Mix(hit, synth.Tone(Synth::Wave::Sine, 410.0f, 0.09f, level * 0.35f));
            Synth::Samples tap = synth.Noise(0.02f, level * 0.5f);
            // Filtered before it is mixed in, so that the tones are left alone; the decay comes
            // after the mix and shapes all three together.
            synth.LowPass(tap, 2200.0f);
            Synth::Mix(hit, tap);
            synth.ApplyDecay(hit, 0.018f);
            synth.MixAt(knock, hit, at);
        }
        // Levelled after all knocks are in, which keeps their relative loudness; the fade comes
        // last so that the clip ends without a click.
        Synth::Normalize(knock, 0.7f);
        synth.FadeOut(knock, 0.004f);
        return synth.MakeClip("fall", knock);
    }();
    return clip;
}
