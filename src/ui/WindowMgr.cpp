/*
 * Builds windows by name, keeps one instance of each, and tracks which are open. OpenWindow and
 * CloseWindow go through GetWindow, so a window is made on first use and found in allList
 * afterwards; openList holds the open names in order of opening. Window masks and blinds
 * transitions come from two pools, where a view in state None is free. Clear drops all of this at
 * once.
 */
#include "ui/WindowMgr.h"

#include "core/LocalAssetMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "ui/BaseWindow.h"
#include "ui/MaskItemView.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowChangeMaskView.h"
#include "ui/WindowInfo.h"

#include <algorithm>

namespace {

// Registered during static initialisation, before any window exists. The names must match the ones
// GetMaskView and ShowWindowChangeMask load.
[[maybe_unused]] const engine::TemplateRequires& kMasks = engine::TemplateRequires::Register(
    {.owner = "WindowMgr", .templates = {"ui/Prefab/WindowMask", "ui/Prefab/WindowChangeMask"}});

} // namespace

// Defaulted here, where both mask view classes are complete, because destroying the lists of
// unique_ptr needs their full definitions.
WindowMgr::WindowMgr() = default;
WindowMgr::~WindowMgr() = default;
WindowMgr::WindowMgr(WindowMgr&&) noexcept = default;
WindowMgr& WindowMgr::operator=(WindowMgr&&) noexcept = default;

// Window pointers are only forgotten, while the mask views are owned here and destroyed with their
// lists.
void WindowMgr::Clear() {
    // The views' tweens call back into them: stop those first.
    for (const auto& view : maskItemViewList) view->fadeTw.Kill();
    for (const auto& view : windowChangeMaskViewList) view->circleTw.Kill();
    ++s_generation;
    allList.clear();
    openList.clear();
    maskItemViewList.clear();
    windowChangeMaskViewList.clear();
}

// A window that failed to build is stored as null, so later calls return null without trying
// again.
BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    if (auto it = allList.find(name); it != allList.end()) return it->second;
    BaseWindow* window = InstantiateWin(name);
    allList.emplace(std::string(name), window);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    const std::string name(winName);
    const engine::Template* prefab = LocalAssetMgr::Load_UI(name);
    if (!prefab) {
        engine::Log::Error("无法获得窗口" + name + "资源！");
        return nullptr;
    }
    engine::Node* node = engine::Assets::Instantiate(*prefab, nullptr);
    if (!node) {
        engine::Log::Error("window " + name + ": its template does not build");
        return nullptr;
    }
    node->SetName("Win_" + name);
    // Stays inactive after being built; showing it is left to DoOpen.
    node->SetActive(false);
    BaseWindow* window = node->GetComponent<BaseWindow>();
    if (!window) {
        engine::Log::Error("预制上没有挂对应的脚本:" + name);
        // A node without a window component would belong to nobody, so it is removed before giving
        // up.
        node->Destroy();
        return nullptr;
    }
    WinSetParent(*window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
    UIRootTwoD::Instance().SortWindow(*window.GetNode(), window.windowInfo().windowType);
}

void WindowMgr::OpenWindow(std::string_view name, bool needMask) {
    BaseWindow* window = GetWindow(name);
    if (!window) {
        engine::Log::Error("open window fail window is null " + std::string(name));
        return;
    }
    if (window->hasOpen) return;
    // Group 0 means no group. The others of the group are closed before this name enters openList,
    // so the window can't close itself.
    if (const int group = window->windowInfo().group; group != 0) CloseGroupWindow(group);
    openList.emplace_back(name);
    window->GetNode()->SetAsLastSibling();
    window->DoOpen(needMask);
}

void WindowMgr::CloseWindow(std::string_view winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + std::string(winName));
        return;
    }
    if (!window->hasOpen) return;
    // Removed before DoClose, so IsOpen already answers false while the window plays its exit.
    std::erase(openList, winName);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Works on a copy, since a window's close can come back to CloseWindow and erase from openList
    // during the loop.
    const std::vector<std::string> open = openList;
    for (const std::string& name : open) {
        BaseWindow* window = GetWindow(name);
        if (window && window->windowInfo().group == group) window->CloseWindow();
    }
}

// Hands out the first free mask and makes a new one only when all are in use, so the pool grows to
// the largest number needed at once. The manager keeps ownership; null means the template is
// missing.
MaskItemView* WindowMgr::GetMaskView(engine::Node& winTR, const glm::vec4& color, float fade,
                                     float duration) {
    MaskItemView* view = nullptr;
    for (const auto& item : maskItemViewList)
        if (item->State == UIMaskState::None) {
            view = item.get();
            break;
        }
    if (!view) {
        const engine::Template* prefab = LocalAssetMgr::Load_UIPrefab("WindowMask");
        if (!prefab) return nullptr;
        view =
            maskItemViewList
                .emplace_back(std::make_unique<MaskItemView>(engine::Assets::Instantiate(*prefab, nullptr)))
                .get();
    }
    view->SetData(winTR, color, fade, duration);
    return view;
}

void WindowMgr::ShowWindowChangeMask(engine::Node& winTr, float openDuration, float closeDuration,
                                     std::function<void()> beginAction, std::function<void()> overAction) {
    WindowChangeMaskView* view = nullptr;
    for (const auto& item : windowChangeMaskViewList)
        if (item->State == UIMaskState::None) {
            view = item.get();
            break;
        }
    if (!view) {
        const engine::Template* prefab = LocalAssetMgr::Load_UIPrefab("WindowChangeMask");
        if (!prefab) {
            // Without the blinds the swap still happens, so the screen never stays half changed.
            if (beginAction) beginAction();
            if (overAction) overAction();
            return;
        }
        // The plain pointer stays good when the list grows, as each view is its own heap object.
        view = windowChangeMaskViewList
                   .emplace_back(
                       std::make_unique<WindowChangeMaskView>(engine::Assets::Instantiate(*prefab, nullptr)))
                   .get();
    }
    view->SetData(winTr, openDuration, closeDuration, std::move(beginAction), std::move(overAction));
}

// Reads openList only, so unlike GetWindow it never builds a window.
bool WindowMgr::IsOpen(std::string_view winName) const {
    return std::find(openList.begin(), openList.end(), winName) != openList.end();
}

// Checks for the file without loading it: "Shop" looks for ui/Win_Shop with the extension .json.
bool WindowMgr::HasTemplate(std::string_view winName) {
    return engine::Assets::Exists("ui/Win_" + std::string(winName), ".json");
}
