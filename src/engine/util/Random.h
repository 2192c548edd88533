#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

// The one seeded generator every random draw goes through, so that a seed replays a run exactly.
// The draws are computed here from the raw generator output, not by the standard distributions,
// so the same seed gives the same sequence with every standard library.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // The seed of a fresh process.
    static void Reset();
    static std::uint64_t CurrentSeed();

    // Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    static float Value();
    // A uniformly distributed unit vector.
    static glm::vec3 OnUnitSphere();

    static std::uint64_t NextBits();
};

} // namespace engine
