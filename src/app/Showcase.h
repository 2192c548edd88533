#pragma once

#include "platform/GameHooks.h"
#include "platform/Options.h"

#include <array>
#include <cstdint>

namespace app {

// The engine gallery (`lanefire --showcase`): one scene that uses every drawing capability — a
// perspective camera over a road, primitive models with a pulsing outline, a laser line, particle
// bursts, 3D labels, a world sprite, and an interface canvas with a filled bar, a rich text, a button
// and a flying icon drawn above it.
platform::GameHooks MakeShowcaseHooks(const platform::Options& options);

// A screen pixel (origin bottom-left, on the default 540 × 960 screen) that only the showcase's
// button covers, and the button's colour: the render test checks the screenshot there.
inline constexpr int kShowcaseProbeX = 150;
inline constexpr int kShowcaseProbeY = 70;
inline constexpr std::array<std::uint8_t, 3> kShowcaseButtonRgb = {46, 178, 92};

} // namespace app
