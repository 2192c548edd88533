/*
 * Turns a reward into icons that fly across the UI. FlyCurrency looks for the visible currency
 * image in the top bar and hands the request to ShowFlyEffect, which sets up one pooled
 * FxCoinProxy per icon; from there the proxy moves the icon and runs the action. FxCoinProxy comes
 * back here for the canvas and the camera it needs to follow a locked target.
 */
#include "units/GainCoinCtrl.h"

#include "core/ObjectPool.h"
#include "engine/assets/Parts.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "logic/Util.h"
#include "units/FxCoinProxy.h"

namespace {

[[maybe_unused]] const engine::TemplateRequires& kScene =
    engine::TemplateRequires::Register({.owner = "GainCoinCtrl",
                                        .templates = {"Scene/Main"},
                                        .children = {"UIRoot/NormalPanel", "CameraCtrl/CityCamera"}});

// A node of the first scene by its path under the scene's root "Main" (or from a root of that name).
engine::Node* SceneNode(const engine::Scene& scene, std::string_view path) {
    if (engine::Node* main = scene.FindRoot("Main"))
        if (engine::Node* found = main->Find(path)) return found;
    // Without a match under Main, the first part of the path names a root: "UIRoot/NormalPanel"
    // searches the root UIRoot for NormalPanel, while a path without a slash yields the root
    // itself.
    const std::size_t slash = path.find('/');
    engine::Node* root = scene.FindRoot(path.substr(0, slash));
    return root && slash != std::string_view::npos ? root->Find(path.substr(slash + 1)) : root;
}

// The top bar's images of the currencies.
const engine::TemplateRequires& kTopBar = engine::TemplateRequires::Register(
    {.owner = "GainCoinCtrl",
     .templates = {"ui/Win_TopDataWindow"},
     .children = {"Root/Currency/Diamond/icon", "Root/Currency/Coin/icon"}});

// The top bar's image of the currency, while the top bar is shown: the window "Win_TopDataWindow"
// under one of the UI root's canvases.
engine::Node* TopBarIcon(CurrencyType type) {
    engine::Node* root = SceneNode(engine::Scene::Current(), "UIRoot");
    if (!root) return nullptr;
    const char* path =
        type == CurrencyType::Diamond ? "Root/Currency/Diamond/icon" : "Root/Currency/Coin/icon";
    for (engine::Node* canvas : root->Children()) {
        engine::Node* window = canvas->Find("Win_TopDataWindow");
        if (!window) continue;
        const engine::Parts parts(kTopBar, *window);
        // A hidden bar or icon does not count as a target; the search goes on with the next
        // canvas.
        if (engine::Node* icon = parts.Complete() ? parts.Child(path) : nullptr;
            icon && icon->ActiveInHierarchy())
            return icon;
    }
    return nullptr;
}

} // namespace

void GainCoinCtrl::ShowFlyEffect(const glm::vec3& start, engine::Node* final, int count, float size,
                                 float radius, const std::string& iconStr,
                                 const std::function<void()>& action, bool lockTarget, int sortLayer,
                                 bool isCollect) {
    ObjectPool& pool = ObjectPool::Instance();
    engine::Node* canvas = NormalCanvas();
    for (int i = 0; i < count; ++i) {
        engine::Node* go = pool.Get("Particle", "FxFly", pool.PoolTrans(), false);
        if (!go) {
            // The pool has said why; the reward still arrives.
            if (action) action();
            continue;
        }
        auto* coin = Util::AddMissingComponent<FxCoinProxy>(go);
        // Reparented before Spawn, which sets a world position and a local scale that have to hold
        // under the canvas.
        if (canvas) go->SetParent(canvas, true);
        coin->Init(iconStr, sortLayer);
        coin->Spawn(start, final, radius, size, isCollect, action, lockTarget);
    }
}

void GainCoinCtrl::FlyCurrency(const CurrencyMgr::FlyRequest& request) {
    engine::Node* target = TopBarIcon(request.type);
    if (!target) {
        // One call per icon that would have flown, so a request for 5 still credits 5 shares.
        for (int i = 0; i < request.count; ++i) request.arrive();
        return;
    }
    Instance().ShowFlyEffect(request.start, target, request.count, request.size, request.radius, request.icon,
                             request.arrive, request.lockTarget, request.sortLayer, request.isCollect);
}

engine::Node* GainCoinCtrl::NormalCanvas() {
    if (!m_normalCanvas)
        m_normalCanvas = engine::NodeRef(SceneNode(GetNode()->GetScene(), "UIRoot/NormalPanel"));
    return m_normalCanvas.Get();
}

const engine::Camera* GainCoinCtrl::CityCamera() {
    // The camera pointer is only used while the reference to its node holds. It is cleared before
    // the new search, so a failed search leaves null rather than a pointer into the old rig; until
    // a camera is found, each call searches again.
    if (!m_cityCameraNode || !m_cityCamera) {
        m_cityCamera = nullptr;
        if (engine::Node* city = SceneNode(GetNode()->GetScene(), "CameraCtrl/CityCamera")) {
            m_cityCameraNode = engine::NodeRef(city);
            m_cityCamera = city->GetComponent<engine::Camera>();
        }
    }
    return m_cityCameraNode ? m_cityCamera : nullptr;
}
