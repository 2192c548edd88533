/*
 * Moves a pooled projectile and runs an action when it arrives. The move methods build a tween and
 * pass it to BeginMove, which replaces the running move and enters the projectile in the shared
 * list behind InFlight. Arrival, Recycle and destruction take it out again through Land. Rotation
 * and scale tweens run beside the move and do not affect the list.
 */
#include "units/BulletProxy.h"

#include "core/ObjectPool.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<BulletProxy*> s_inFlight;

} // namespace

// Without this the shared list would keep a pointer to a destroyed projectile.
BulletProxy::~BulletProxy() {
    Land();
}

const std::vector<BulletProxy*>& BulletProxy::InFlight() {
    return s_inFlight;
}

void BulletProxy::Land() {
    const auto it = std::find(s_inFlight.begin(), s_inFlight.end(), this);
    if (it != s_inFlight.end()) s_inFlight.erase(it);
}

void BulletProxy::SetPoint(const engine::Node& tr, bool ChangeScale) {
    engine::Node* node = GetNode();
    node->SetPosition(tr.Position());
    if (!ChangeScale) return;
    const glm::vec3 scale = tr.LossyScale();
    // Local scale is multiplied by the parent's, so divide that out: a world scale of 2 under a
    // parent scaled 4 needs 0.5.
    if (const engine::Node* parent = node->Parent())
        node->SetLocalScale(scale / parent->LossyScale());
    else
        node->SetLocalScale(scale);
}

void BulletProxy::BeginMove(engine::Tween tween, std::function<void()> action, engine::Ease ease) {
    moveTw.Kill();
    moveAction = std::move(action);
    // A projectile redirected in flight is already listed and keeps its place, so it never appears
    // twice.
    if (std::find(s_inFlight.begin(), s_inFlight.end(), this) == s_inFlight.end()) s_inFlight.push_back(this);
    moveTw = tween.SetEase(ease).OnComplete([this] {
        moveTw = engine::Tween();
        // Leaves the list before the action runs; if the action starts a new move, that entry must
        // survive.
        Land();
        // The action may recycle this projectile and give it a new move: take it out first.
        std::function<void()> arrive = std::move(moveAction);
        // A moved-from std::function has an unspecified state, so empty it explicitly.
        moveAction = nullptr;
        if (arrive) arrive();
    });
}

void BulletProxy::MoveToTarget(bool isLocal, const glm::vec3& targetPos, float duration,
                               std::function<void()> action, engine::Ease ease) {
    engine::Node& node = *GetNode();
    BeginMove(isLocal ? engine::DoLocalMove(node, targetPos, duration)
                      : engine::DoMove(node, targetPos, duration),
              std::move(action), ease);
}

void BulletProxy::MovePath(bool isLocal, std::span<const glm::vec3> path, float duration,
                           std::function<void()> action, engine::Ease ease) {
    engine::Node& node = *GetNode();
    if (isLocal && node.Parent()) {
        std::vector<glm::vec3> world;
        world.reserve(path.size());
        // DoPath takes world points. They are converted once, at the start, so a parent that moves
        // later does not carry the path along.
        for (const glm::vec3& p : path) world.push_back(node.Parent()->TransformPoint(p));
        BeginMove(engine::DoPath(node, world, duration, 0.1f), std::move(action), ease);
        return;
    }
    BeginMove(engine::DoPath(node, path, duration, 0.1f), std::move(action), ease);
}

void BulletProxy::MoveZ(bool isLocal, float targetZ, float duration, std::function<void()> action,
                        engine::Ease ease) {
    engine::Node& node = *GetNode();
    BeginMove(isLocal ? engine::DoLocalMoveZ(node, targetZ, duration)
                      : engine::DoMoveZ(node, targetZ, duration),
              std::move(action), ease);
}

void BulletProxy::LocalMove(const glm::vec3& target, float duration, std::function<void()> action,
                            engine::Ease ease) {
    BeginMove(engine::DoLocalMove(*GetNode(), target, duration), std::move(action), ease);
}

void BulletProxy::DoLocalRot(const glm::vec3& target, float duration, engine::Ease ease) {
    rotTw.Kill();
    rotTw = engine::DoLocalRotate(*GetNode(), target, duration).SetEase(ease);
}

void BulletProxy::DoScale(const glm::vec3& target, float duration, engine::Ease ease) {
    scaleTw.Kill();
    scaleTw = engine::DoScale(*GetNode(), target, duration).SetEase(ease);
}

void BulletProxy::Recycle() {
    moveTw.Kill();
    rotTw.Kill();
    scaleTw.Kill();
    moveTw = rotTw = scaleTw = engine::Tween();
    // Dropped without being called. During an arrival the running action has already been moved
    // out, so recycling from inside it does not destroy it.
    moveAction = nullptr;
    strike = Strike();
    Land();
    // Last, so the pool receives a projectile with no tweens, action or strike left from this
    // flight.
    ObjectPool::Instance().Recycle(GetNode(), true);
}
