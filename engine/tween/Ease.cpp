/*
 * Computes easing curves, mostly from ease-in functions: Out mirrors one in time and value, and
 * InOut joins a half-size copy to its mirror. Evaluate handles the ends first, then picks the
 * formula by enum value; a few curves have formulas of their own. Nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackOvershoot = 1.70158f;
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;

// Four arcs of one parabola, each recentred and raised so that neighbours meet at 1. Since d * d =
// n, the first reaches 1 at t = 1 / d; at t = 0.5 the second gives 0.0156 + 0.75, about 0.766.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Both halves meet at 0.5 because the curves passed in reach 1 at t = 1. InQuad at 0.75 gives 1 -
// 0.25 * 0.5 = 0.875.
float InOut(float (*in)(float), float t)
{
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float InSine(float t) { return 1.0f - std::cos(t * Pi * 0.5f); }
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
// Gives 2^-10, about 0.001, at t = 0, so the exact start relies on the pinned ends in Evaluate.
float InExpo(float t) { return std::pow(2.0f, 10.0f * t - 10.0f); }
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
// Dips below zero before rising: about -0.088 at t = 0.5.
float InBack(float t) { return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot); }
float InElastic(float t)
{
    constexpr float c = 2.0f * Pi / 3.0f;
    // The 10.75 shift puts the sine at -1 when t = 1, so the curve lands on 1.
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

float Out(float (*in)(float), float t) { return 1.0f - in(1.0f - t); }

}

// The start test is written as a negation so that a NaN fraction also gives 0.
float Evaluate(Ease ease, float t)
{
    // Pinned ends: no curve may leave a tween a hair short of its end value.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return Out(InQuad, t);
    case Ease::InOutQuad: return InOut(InQuad, t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return Out(InCubic, t);
    case Ease::InOutCubic: return InOut(InCubic, t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return Out(InQuart, t);
    case Ease::InOutQuart: return InOut(InQuart, t);
    case Ease::InQuint: return InQuint(t);
    case Ease::OutQuint: return Out(InQuint, t);
    case Ease::InOutQuint: return InOut(InQuint, t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return Out(InExpo, t);
    case Ease::InOutExpo: return InOut(InExpo, t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return Out(InCirc, t);
    case Ease::InOutCirc: return InOut(InCirc, t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return Out(InBack, t);
    case Ease::InOutBack: {
        // The in-out curve overshoots more than the plain one, as is customary.
        const float c = BackInOutOvershoot;
        // Both branches give 0.5 at t = 0.5, so the larger overshoot causes no jump.
        if (t < 0.5f)
            return (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) * 0.5f;
        return (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) * 0.5f;
    }
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return Out(InElastic, t);
    case Ease::InOutElastic: {
        // The wave repeats every 0.225 of t; InOut(InElastic, t) would repeat every 0.15, so the
        // helper cannot replace this formula.
        constexpr float c = 2.0f * Pi / 4.5f;
        if (t < 0.5f)
            return -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) * 0.5f;
        return std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) * 0.5f + 1.0f;
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    // Equals InOut(InBounce, t), written directly in terms of OutBounce.
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}
