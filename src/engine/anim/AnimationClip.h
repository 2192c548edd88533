#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {

// Alpha, Color: of the node's AnimatedColor component (alpha in x; colour in x, y, z keeping its alpha).
// Active: the node's active flag, on while the value is at least 0.5 (in x).
enum class CurveProperty { Position, Rotation, Scale, Alpha, Color, Active };

// Key frames of one property of one node, found by child path from the animator's node ("" is that
// node itself). Values between keys are interpolated linearly (rotations by slerp, the short way);
// before the first key and after the last the end keys hold.
struct AnimationCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::vector<float> times;         // ascending
    std::vector<glm::vec3> values;    // every other property's keys
    std::vector<glm::quat> rotations; // rotation keys

    glm::vec3 SampleVector(float time) const;
    glm::quat SampleRotation(float time) const;
};

// A moment of a clip that calls the node's event receivers with `value`.
struct AnimationEvent {
    float time = 0.0f;
    int value = 0;
};

// The motion a state plays: curves over `length` seconds and events at clip times (sorted by time).
struct AnimationClip {
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
};

} // namespace engine
