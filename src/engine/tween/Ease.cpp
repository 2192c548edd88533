/*
 * Maps linear progress to eased progress with one closed formula per curve. EaseValue settles both
 * ends first and then picks the curve, handing the polynomial families to Power and the bounces to
 * OutBounce. Nothing is stored between calls, so the same input gives the same result.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 between them. At t =
// 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.045, which gives about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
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

float Power(float t, int n, bool in, bool out) {
    if (in && out)
        return t < 0.5f ? std::pow(2.0f * t, static_cast<float>(n)) / 2.0f
                        : 1.0f - std::pow(2.0f - 2.0f * t, static_cast<float>(n)) / 2.0f;
    if (in) return std::pow(t, static_cast<float>(n));
    return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}

} // namespace

float EaseValue(Ease ease, float t) {
    // Both ends exact, whatever rounding the curve formulas have.
    if (t <= 0.0f) return 0.0f;
    // Also keeps t above 1 away from the circular curves, whose square roots would get a negative
    // number.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return Power(t, 2, true, false);
    case Ease::OutQuad:
        return Power(t, 2, false, true);
    case Ease::InOutQuad:
        return Power(t, 2, true, true);
    case Ease::InCubic:
        return Power(t, 3, true, false);
    case Ease::OutCubic:
        return Power(t, 3, false, true);
    case Ease::InOutCubic:
        return Power(t, 3, true, true);
    case Ease::InQuart:
        return Power(t, 4, true, false);
    case Ease::OutQuart:
        return Power(t, 4, false, true);
    case Ease::InOutQuart:
        return Power(t, 4, true, true);
    case Ease::InQuint:
        return Power(t, 5, true, false);
    case Ease::OutQuint:
        return Power(t, 5, false, true);
    case Ease::InOutQuint:
        return Power(t, 5, true, true);
    // Just above 0 this is about 2^-10, or 0.001, so the exact 0 comes from the check at the top.
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
    case Ease::InBack:
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    // Passes the target and returns: t = 0.5 gives about 1.088.
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        // The larger factor deepens the overshoot, as each half covers only half the range: t =
        // 0.25 gives about -0.1.
        constexpr float c = kBack * 1.525f;
        return t < 0.5f
                   ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                   : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (2.0f * t - 2.0f) + c) + 2.0f) /
                         2.0f;
    }
    // A sine that repeats every 0.3 of progress, under a strength that doubles every 0.1.
    case Ease::InElastic:
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
        constexpr float c = 2.0f * kPi / 4.5f;
        return t < 0.5f
                   ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                   : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
    }
    // The out bounce turned round in both time and value.
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

} // namespace engine
