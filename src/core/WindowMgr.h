#pragma once

#include "core/Singleton.h"

#include <string>
#include <string_view>
#include <vector>

// The top-level windows, by the simple name of their class ("MainWindow"). It keeps which windows are
// open, in the order they were opened; it loads, shows and animates no window template.
class WindowMgr : public Singleton<WindowMgr> {
public:
    void Init() {}
    void Clear() { m_openList.clear(); }

    // Opening an open window does nothing.
    void OpenWindow(std::string_view winName, bool needMask = false);
    // Closing a window that is not open does nothing.
    void CloseWindow(std::string_view winName);
    bool IsOpen(std::string_view winName) const;
    const std::vector<std::string>& OpenList() const { return m_openList; }

private:
    std::vector<std::string> m_openList;
};
