/*
 * Flies one pooled icon in two stages. Spawn grows it and moves it to a scatter point; Collect,
 * run by that move's completion or called from outside, flies it on to the target; Arrive puts the
 * node back in the pool and then runs the stored action. Init has to come first, as it finds the
 * image and activates the node. Both stages share one tween handle, which is killed before each
 * new move.
 */
#include "units/FxCoinProxy.h"

#include "core/ObjectPool.h"
#include "engine/assets/Parts.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/SpriteRenderer.h"
#include "logic/ToolMgr.h"
#include "logic/Util.h"
#include "units/GainCoinCtrl.h"

#include <algorithm>

namespace {

// GainCoinCtrl takes the icon "FxFly" from the pool and hands it to this proxy.
const engine::TemplateRequires& kIcon =
    engine::TemplateRequires::Register({.owner = "FxCoinProxy",
                                        .templates = {"Prefab/Particle/FxFly"},
                                        .components = {{"imgIcon", "SpriteRenderer"}}});

} // namespace

void FxCoinProxy::Reflect(engine::Fields& f) {
    f.Field("size", size);
    f.Field("speed", speed);
}

void FxCoinProxy::Init(const std::string& iconStr, int sortLayer) {
    // The lookup runs once per component, even when it fails; an icon reused from the pool keeps
    // the result.
    if (!m_partsChecked) {
        m_partsChecked = true;
        if (const engine::Parts parts(kIcon, *GetNode()); parts.Complete())
            imgCoin = parts.Get<engine::SpriteRenderer>("imgIcon");
    }
    Util::SetSprite(imgCoin, iconStr, "UI");
    if (imgCoin) imgCoin->sortingOrder = sortLayer;
    GetNode()->SetActive(true);
}

void FxCoinProxy::Spawn(const glm::vec3& _spawnPos, engine::Node* _targetTr, float radius, float _size,
                        bool isCollect, std::function<void()> _action, bool lockTarget) {
    engine::Node& node = *GetNode();
    spawnPos = _spawnPos;
    node.SetPosition(spawnPos);
    targetTr = _targetTr;
    m_target = engine::NodeRef(targetTr);
    size = _size;
    action = std::move(_action);
    isLockTarget = lockTarget;

    m_scaleTw.Kill();
    node.SetLocalScale(0.0f);
    m_scaleTw = engine::DoScale(node, glm::vec3(size), 0.3f);

    flyPos = spawnPos;
    if (radius != 0.0f) {
        const float angle = static_cast<float>(ToolMgr::RangeWithMax(0, 360));
        flyPos = ToolMgr::GetRotPos(spawnPos + glm::vec3(0.0f, radius, 0.0f), spawnPos, angle, false);
    }
    tweener.Kill();
    // Scattering runs at 1.5 units per second, so a radius of 0.75 takes 0.5 s.
    tweener =
        engine::DoMove(node, flyPos, glm::distance(spawnPos, flyPos) / 1.5f).OnComplete([this, isCollect] {
            if (isCollect) Collect();
        });
}

void FxCoinProxy::Collect() {
    tweener.Kill();
    // Landing at once still runs the action, so the reward is not lost with its target.
    if (!targetTr || !m_target) {
        Arrive();
        return;
    }
    engine::Node& node = *GetNode();
    m_lockCamera = nullptr;
    m_lockCanvas = nullptr;
    if (isLockTarget) {
        GainCoinCtrl& ctrl = GainCoinCtrl::Instance();
        m_lockCamera = ctrl.CityCamera();
        m_lockCanvas = ctrl.NormalCanvas();
    }
    if (!m_lockCamera || !m_lockCanvas) {
        // Also the path for a locked icon when the camera or the canvas is not there. At speed 8 a
        // distance of 4 units takes 0.5 s.
        const glm::vec3 end = targetTr->Position();
        tweener = engine::DoMove(node, end, glm::distance(node.Position(), end) / speed)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this] { Arrive(); });
        return;
    }
    m_collectFrom = node.Position();
    // The duration is fixed by where the target is seen now; the tween only drives a fraction from
    // 0 to 1. If the target's point moves, the icon changes its pace, not its arrival time. The
    // call also refreshes m_lockedPoint, which may still hold a point from an earlier flight.
    const float duration = glm::distance(m_collectFrom, LockedPoint()) / speed;
    // Bound to this icon's flight: the steps and the arrival stop once the icon is recycled.
    tweener = engine::Tween::To<float>([] { return 0.0f; },
                                       [this](float value) {
                                           const float v = std::clamp(value, 0.0f, 1.0f);
                                           GetNode()->SetPosition(m_collectFrom +
                                                                  v * (LockedPoint() - m_collectFrom));
                                       },
                                       1.0f, duration)
                  .From(0.0f)
                  .SetEase(engine::Ease::Linear)
                  .BindTo(node)
                  .OnComplete([this] { Arrive(); });
}

glm::vec3 FxCoinProxy::LockedPoint() {
    if (!m_target) return m_lockedPoint;
    const auto* rect = m_lockCanvas->GetComponent<engine::RectTransform>();
    const glm::vec2 windowScale = rect ? rect->Size() : glm::vec2(0.0f);
    m_lockedPoint =
        m_lockCanvas->TransformPoint(ToolMgr::WorldPosToUI(targetTr->Position(), *m_lockCamera, windowScale));
    return m_lockedPoint;
}

// Does not run the action, so an icon cleared in mid-flight pays out nothing.
void FxCoinProxy::Clear() {
    tweener.Kill();
    m_scaleTw.Kill();
    ObjectPool::Instance().Recycle(GetNode(), true);
}

void FxCoinProxy::Arrive() {
    // Taken first: the action may start another fly-in that reuses this icon.
    const std::function<void()> arrived = std::move(action);
    // A moved-from std::function has unspecified content, so it is emptied explicitly, and before
    // Clear returns the node for reuse.
    action = nullptr;
    Clear();
    if (arrived) arrived();
}
