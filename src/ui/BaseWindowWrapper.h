#pragma once

#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

// Gives each window class T its static Instance: the window, loaded (inactive, not open) on first use.
// T declares ENGINE_COMPONENT(T).
template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    // Null when the window has no template or its template carries no T.
    static T* Instance() {
        WindowMgr& windows = WindowMgr::Instance();
        if (!instance_ || generation_ != windows.Generation()) {
            instance_ = dynamic_cast<T*>(windows.GetWindow(T::StaticTypeName()));
            generation_ = windows.Generation();
        }
        return instance_;
    }

    // The window if it was loaded, without loading it.
    static T* LoadedInstance() {
        return generation_ == WindowMgr::Instance().Generation() ? instance_ : nullptr;
    }

    ~BaseWindowWrapper() override {
        if (instance_ == this) instance_ = nullptr;
    }

    // Registered as it is made, so LoadedInstance also finds a window that WindowMgr loaded by name
    // (the game states open most windows so).
    void Awake() override {
        instance_ = dynamic_cast<T*>(this);
        generation_ = WindowMgr::Instance().Generation();
        BaseWindow::Awake();
    }

private:
    static inline T* instance_ = nullptr;
    static inline int generation_ = -1;
};
