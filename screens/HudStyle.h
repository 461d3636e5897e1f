#pragma once
#include <glm/glm.hpp>

// The HUD's palette and the sizes its parts share, in canvas units of the 1080 × 1920 reference:
// deep blue plates over the board, warm buttons for what the player should press. Every text colour
// here keeps a 4.5:1 contrast with the plate it sits on, whatever lies behind a see-through plate.
namespace HudStyle {
inline constexpr glm::vec4 PlateColor{0.11f, 0.13f, 0.20f, 0.82f};
inline constexpr glm::vec4 CardColor{0.15f, 0.17f, 0.25f, 0.97f};
inline constexpr glm::vec4 SheetColor{0.12f, 0.14f, 0.21f, 0.98f};
inline constexpr glm::vec4 DimColor{0.03f, 0.04f, 0.07f, 0.72f};
inline constexpr glm::vec4 TextColor{0.95f, 0.96f, 1.0f, 1.0f};
inline constexpr glm::vec4 MutedTextColor{0.66f, 0.72f, 0.85f, 1.0f};
inline constexpr glm::vec4 DarkTextColor{0.12f, 0.10f, 0.10f, 1.0f};
inline constexpr glm::vec4 OrangeColor{0.98f, 0.62f, 0.22f, 1.0f};
inline constexpr glm::vec4 RedColor{0.92f, 0.32f, 0.30f, 1.0f};
// The missing-shards message: light letters need a darker red than the stop button's.
inline constexpr glm::vec4 DeepRedColor{0.66f, 0.12f, 0.12f, 1.0f};
inline constexpr glm::vec4 GreenColor{0.30f, 0.78f, 0.48f, 1.0f};
inline constexpr glm::vec4 CrystalTextColor{0.62f, 0.92f, 1.0f, 1.0f};
inline constexpr glm::vec4 BackButtonColor{0.30f, 0.34f, 0.46f, 1.0f};

// Distance of the HUD's parts from the window's edges.
inline constexpr float Margin = 60.0f;
inline constexpr float TopMargin = 70.0f;
inline constexpr float HeaderButtonSize = 170.0f;
inline constexpr float HeaderSpacing = 36.0f;
// The small caption over a counter's number and the badge's cost.
inline constexpr float CaptionSize = 30.0f;
}
