#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// The key before `time` and the blend towards the next one.
struct Span {
    std::size_t index;
    float blend;
};

Span Find(const std::vector<float>& times, float time) {
    // Not a number comes first too: no key is found after it.
    if (times.size() < 2 || !(time > times.front())) return {0, 0.0f};
    if (time >= times.back()) return {times.size() - 1, 0.0f};
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    const std::size_t next = static_cast<std::size_t>(it - times.begin());
    const float a = times[next - 1];
    const float b = times[next];
    return {next - 1, b > a ? (time - a) / (b - a) : 0.0f};
}

} // namespace

glm::vec3 AnimationCurve::SampleVector(float time) const {
    if (values.empty()) return glm::vec3(0.0f);
    const Span s = Find(times, time);
    if (s.blend <= 0.0f) return values[s.index];
    return values[s.index] * (1.0f - s.blend) + values[s.index + 1] * s.blend;
}

glm::quat AnimationCurve::SampleRotation(float time) const {
    if (rotations.empty()) return glm::quat(1, 0, 0, 0);
    const Span s = Find(times, time);
    if (s.blend <= 0.0f) return rotations[s.index];
    return glm::slerp(rotations[s.index], rotations[s.index + 1], s.blend);
}

} // namespace engine
