#pragma once

#include "core/SingletonMonoBehavior.h"
#include "engine/scene/NodeRef.h"
#include "logic/CurrencyMgr.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace engine {
class Camera;
class Node;
} // namespace engine

// Spawns the flying reward icons: each is an "FxFly" from the pool, moved under the normal canvas.
class GainCoinCtrl : public SingletonMonoBehavior<GainCoinCtrl> {
    ENGINE_COMPONENT(GainCoinCtrl)
public:
    // `count` icons from the world position `start` to `final`; every icon runs `action` once as it
    // arrives, so callers split their amount by `count`. An icon that cannot be made runs it at once.
    void ShowFlyEffect(const glm::vec3& start, engine::Node* final, int count, float size, float radius,
                       const std::string& iconStr, const std::function<void()>& action, bool lockTarget,
                       int sortLayer, bool isCollect);

    // The currency's fly-in: toward the top bar's coin or diamond image while the top bar is shown;
    // without it every instalment is credited at once.
    static void FlyCurrency(const CurrencyMgr::FlyRequest& request);

    // "UIRoot/NormalPanel", the plane the icons fly in; null when the scene has none.
    engine::Node* NormalCanvas();
    // The camera that shows the city, for icons locked on a building; null when the scene has none.
    const engine::Camera* CityCamera();

private:
    // Looked up again once the node found last has gone (a new interface or camera rig).
    engine::NodeRef m_normalCanvas;
    engine::NodeRef m_cityCameraNode;
    const engine::Camera* m_cityCamera = nullptr;
};
