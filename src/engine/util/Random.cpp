/*
 * Keeps one process-wide generator state, created on first use with seed 1, and turns its 64-bit
 * output into integers, floats and directions. Draws advance that shared state, so adding,
 * removing or reordering them shifts what later draws return. An empty integer range takes no
 * step, a sphere direction takes two.
 */
#include "engine/util/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// splitmix64 seeds xoshiro256**: small, fast and identical on every platform.
struct State {
    std::uint64_t seed = 1;
    std::uint64_t s[4] = {};
    State() { Reseed(1); }
    void Reseed(std::uint64_t value) {
        seed = value;
        std::uint64_t x = value;
        // The four words differ, since x does and the mixing is one-to-one, so the state is never
        // all zero, a state xoshiro cannot leave.
        for (auto& word : s) {
            x += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static std::uint64_t Rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

State& Gen() {
    static State state;
    return state;
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    Gen().Reseed(seed);
}
void Random::Reset() {
    Gen() = State();
}
std::uint64_t Random::CurrentSeed() {
    return Gen().seed;
}
std::uint64_t Random::NextBits() {
    return Gen().Next();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widening to 64 bits keeps max - min from overflowing; Range(-2, 3) has span 5 and yields -2
    // to 2.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    const std::uint32_t bits = static_cast<std::uint32_t>(NextBits() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec3 Random::OnUnitSphere() {
    // A uniform height and a uniform angle cover the sphere evenly; the max below guards the root
    // against a tiny negative from rounding.
    const float z = Range(-1.0f, 1.0f);
    const float a = Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

} // namespace engine
