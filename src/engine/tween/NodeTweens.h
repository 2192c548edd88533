#pragma once

#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <span>

namespace engine {

class Node;

// Tweens of a node's transform. Each takes its start value from the node when it starts.

Tween DoMove(Node& node, const glm::vec3& end, float duration);
Tween DoLocalMove(Node& node, const glm::vec3& end, float duration);
// One axis only; the other axes keep whatever they have at each update.
Tween DoMoveX(Node& node, float end, float duration);
Tween DoMoveY(Node& node, float end, float duration);
Tween DoMoveZ(Node& node, float end, float duration);
Tween DoLocalMoveX(Node& node, float end, float duration);
Tween DoLocalMoveY(Node& node, float end, float duration);
Tween DoLocalMoveZ(Node& node, float end, float duration);

// From the node's world position through `points` (world) on a Catmull-Rom curve, at constant speed
// along its arc length. With `lookAhead` > 0 the node turns to face the point that far ahead along the
// path (a fraction of its length; near the end, the direction of the path's last stretch).
Tween DoPath(Node& node, std::span<const glm::vec3> points, float duration, float lookAhead = 0.0f);

// To `end` in `jumps` hops of height `jumpPower` on y; ends exactly at `end`. The hops follow time, the
// ease moves the node from start to end.
Tween DoJump(Node& node, const glm::vec3& end, float jumpPower, int jumps, float duration);
Tween DoLocalJump(Node& node, const glm::vec3& end, float jumpPower, int jumps, float duration);

// To an orientation given in Euler degrees, the shortest way.
Tween DoRotate(Node& node, const glm::vec3& endDegrees, float duration);
Tween DoLocalRotate(Node& node, const glm::vec3& endDegrees, float duration);

// Local scale.
Tween DoScale(Node& node, const glm::vec3& end, float duration);
Tween DoScale(Node& node, float end, float duration);

// Shakes around the start value (local position or local scale) and returns to it exactly. `vibrato`
// swings to each side over the whole duration; each swing turns up to `randomness` degrees away from the
// opposite of the last; `strength` scales each axis; `fadeOut` shrinks the swings to nothing by the end.
// Directions come from engine::Random. The default ease of a shake is linear.
Tween DoShakePosition(Node& node, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DoShakePosition(Node& node, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DoShakeScale(Node& node, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);

} // namespace engine
