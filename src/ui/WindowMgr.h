#pragma once

#include "core/Singleton.h"

#include <glm/vec4.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

class BaseWindow;
class MaskItemView;
class WindowChangeMaskView;

// Every window by name ("ui/Win_" + name is its template), loaded once and kept for the process; the
// open ones in opening order; the pools of dimming masks and blinds transitions.
class WindowMgr : public Singleton<WindowMgr> {
public:
    WindowMgr();
    ~WindowMgr();
    // Movable, so the test reset can put a fresh manager in place.
    WindowMgr(WindowMgr&&) noexcept;
    WindowMgr& operator=(WindowMgr&&) noexcept;

    // A name whose loading failed stays here with no window, so it is never loaded again.
    std::map<std::string, BaseWindow*, std::less<>> allList;
    std::vector<std::string> openList;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;
    std::vector<std::unique_ptr<WindowChangeMaskView>> windowChangeMaskViewList;

    void Init() {}
    // Forgets every window and pooled mask; the scene objects are left alone.
    void Clear();
    // Rises with each Clear, so cached window pointers know to look again.
    int Generation() const { return s_generation; }

    template <class T>
    void OpenWindow(bool needMask = false) {
        OpenWindow(T::StaticTypeName(), needMask);
    }
    // Opening an open window does nothing.
    void OpenWindow(std::string_view name, bool needMask = false);
    template <class T>
    void CloseWindow() {
        CloseWindow(T::StaticTypeName());
    }
    // Closing a window that is not open does nothing (but loads it).
    void CloseWindow(std::string_view winName);
    void CloseGroupWindow(int group);

    BaseWindow* GetWindow(std::string_view name);
    BaseWindow* InstantiateWin(std::string_view winName);
    void WinSetParent(BaseWindow& window);

    MaskItemView* GetMaskView(engine::Node& winTR, const glm::vec4& color, float fade, float duration);
    // The blinds close over the screen in openDuration, beginAction runs, and they open in closeDuration.
    void ShowWindowChangeMask(engine::Node& winTr, float openDuration, float closeDuration,
                              std::function<void()> beginAction, std::function<void()> overAction);

    bool IsOpen(std::string_view winName) const;
    // Whether the window's template is among the resources (nothing is loaded or logged).
    static bool HasTemplate(std::string_view winName);
    const std::vector<std::string>& OpenList() const { return openList; }

private:
    // Process-wide, so that a fresh manager never repeats a generation a window cached.
    static inline int s_generation = 0;
};
