/*
 * Holds each open window's name once, in opening order, and finds it by exact match; a window
 * closed and reopened moves to the end.
 */
#include "core/WindowMgr.h"

#include <algorithm>

void WindowMgr::OpenWindow(std::string_view winName, bool) {
    if (IsOpen(winName)) return;
    m_openList.emplace_back(winName);
}

void WindowMgr::CloseWindow(std::string_view winName) {
    auto it = std::find(m_openList.begin(), m_openList.end(), winName);
    if (it != m_openList.end()) m_openList.erase(it);
}

bool WindowMgr::IsOpen(std::string_view winName) const {
    return std::find(m_openList.begin(), m_openList.end(), winName) != m_openList.end();
}
