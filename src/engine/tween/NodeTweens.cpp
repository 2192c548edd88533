/*
 * Creates the tweens that move, turn, scale or shake a node. Each public function picks a tween
 * kind and passes its arguments to a small helper, which gets a slot from the shared TweenRunner
 * through Make and fills in the fields that kind needs. Only targets and settings are recorded
 * here; the node itself is not changed. The caller gets back a handle, not the slot.
 */
#include "engine/tween/NodeTweens.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

// Creates the tween, writes its handle to the caller's variable and returns the slot behind it for
// the remaining fields. The slot is used without a null check, so Create must have returned a live
// handle.
TweenSlot& Make(Tween& handle, TweenKind kind, Node& node, float duration) {
    TweenRunner& runner = TweenRunner::Instance();
    handle = runner.Create(kind, duration);
    TweenSlot& s = *runner.Get(handle);
    s.node = NodeRef(node);
    return s;
}

Tween Vector(TweenKind kind, Node& node, const glm::vec3& end, float duration) {
    Tween t;
    Make(t, kind, node, duration).to = glm::dvec4(end.x, end.y, end.z, 0.0);
    return t;
}

// The end value goes into to.x whichever axis is meant, and s.axis tells which one: DoMoveY to 5
// stores axis 1 and to.x = 5.
Tween Axis(TweenKind kind, Node& node, int axis, float end, float duration) {
    Tween t;
    TweenSlot& s = Make(t, kind, node, duration);
    s.axis = axis;
    s.to.x = end;
    return t;
}

Tween Jump(TweenKind kind, Node& node, const glm::vec3& end, float jumpPower, int jumps, float duration) {
    Tween t;
    TweenSlot& s = Make(t, kind, node, duration);
    s.to = glm::dvec4(end.x, end.y, end.z, 0.0);
    s.jumpPower = jumpPower;
    // At least one jump, so a count of 0 or -2 becomes 1.
    s.jumpCount = std::max(1, jumps);
    return t;
}

// The target is kept as a quaternion, which holds an orientation and not a number of turns: 370
// degrees about one axis ends where 10 does.
Tween Rotation(TweenKind kind, Node& node, const glm::vec3& endDegrees, float duration) {
    Tween t;
    Make(t, kind, node, duration).toRotation = EulerToQuat(endDegrees);
    return t;
}

// Has no end value, only the settings of the shake, which are stored as given without range
// checks.
Tween Shake(TweenKind kind, Node& node, float duration, const glm::vec3& strength, int vibrato,
            float randomness, bool fadeOut) {
    Tween t;
    TweenSlot& s = Make(t, kind, node, duration);
    s.shakeStrength = strength;
    s.vibrato = vibrato;
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    return t;
}

} // namespace

Tween DoMove(Node& node, const glm::vec3& end, float duration) {
    return Vector(TweenKind::Move, node, end, duration);
}
Tween DoLocalMove(Node& node, const glm::vec3& end, float duration) {
    return Vector(TweenKind::LocalMove, node, end, duration);
}
Tween DoMoveX(Node& node, float end, float duration) {
    return Axis(TweenKind::MoveAxis, node, 0, end, duration);
}
Tween DoMoveY(Node& node, float end, float duration) {
    return Axis(TweenKind::MoveAxis, node, 1, end, duration);
}
Tween DoMoveZ(Node& node, float end, float duration) {
    return Axis(TweenKind::MoveAxis, node, 2, end, duration);
}
Tween DoLocalMoveX(Node& node, float end, float duration) {
    return Axis(TweenKind::LocalMoveAxis, node, 0, end, duration);
}
Tween DoLocalMoveY(Node& node, float end, float duration) {
    return Axis(TweenKind::LocalMoveAxis, node, 1, end, duration);
}
Tween DoLocalMoveZ(Node& node, float end, float duration) {
    return Axis(TweenKind::LocalMoveAxis, node, 2, end, duration);
}

// The points are copied into the slot, so the caller's array need only last for this call.
Tween DoPath(Node& node, std::span<const glm::vec3> points, float duration, float lookAhead) {
    Tween t;
    TweenSlot& s = Make(t, TweenKind::Path, node, duration);
    s.pathPoints.assign(points.begin(), points.end());
    s.lookAhead = lookAhead;
    return t;
}

Tween DoJump(Node& node, const glm::vec3& end, float jumpPower, int jumps, float duration) {
    return Jump(TweenKind::Jump, node, end, jumpPower, jumps, duration);
}
Tween DoLocalJump(Node& node, const glm::vec3& end, float jumpPower, int jumps, float duration) {
    return Jump(TweenKind::LocalJump, node, end, jumpPower, jumps, duration);
}

Tween DoRotate(Node& node, const glm::vec3& endDegrees, float duration) {
    return Rotation(TweenKind::Rotate, node, endDegrees, duration);
}
Tween DoLocalRotate(Node& node, const glm::vec3& endDegrees, float duration) {
    return Rotation(TweenKind::LocalRotate, node, endDegrees, duration);
}

Tween DoScale(Node& node, const glm::vec3& end, float duration) {
    return Vector(TweenKind::Scale, node, end, duration);
}
// One number for all three axes: 2 becomes (2, 2, 2).
Tween DoScale(Node& node, float end, float duration) {
    return DoScale(node, glm::vec3(end), duration);
}

Tween DoShakePosition(Node& node, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(TweenKind::ShakePosition, node, duration, strength, vibrato, randomness, fadeOut);
}
// The same strength along x, y and z; use the vector form to keep an axis still, as with (1, 1,
// 0).
Tween DoShakePosition(Node& node, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return DoShakePosition(node, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween DoShakeScale(Node& node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(TweenKind::ShakeScale, node, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

} // namespace engine
