#pragma once

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

#include <string>
#include <string_view>

namespace engine {
class CanvasGroup;
} // namespace engine

class MaskItemView;
class WindowInfo;

// The base of every window: the life-cycle hooks concrete windows override and the framework's own
// open and close steps (reset, entry and exit animation, mask, close-on-empty). Only WindowMgr opens
// and closes windows; a window's name is its class name.
class BaseWindow : public engine::Component {
public:
    ~BaseWindow() override;

    engine::Node* emptyClose = nullptr;
    MaskItemView* mask = nullptr;
    // True from the start of an open until the start of a close: the only open/closed flag.
    bool hasOpen = false;
    engine::Tween tweener;
    engine::CanvasGroup* canvasGroup = nullptr;

    WindowInfo& windowInfo();
    // The class name, the window's key in WindowMgr.
    std::string WindowName() const { return TypeName(); }

    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    // Releases the mask and hides the window; an override must end by calling this one.
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    virtual void CloseWindow();

    // A control of the template at a child path; a missing one is logged (check-data counts it).
    template <class T>
    T* Control(std::string_view path) const {
        engine::Node* child = GetNode()->Find(path);
        T* control = child ? child->GetComponent<T>() : nullptr;
        if (!control) MissingChild(path, T::StaticTypeName());
        return control;
    }
    engine::Node* ChildNode(std::string_view path) const {
        engine::Node* child = GetNode()->Find(path);
        if (!child) MissingChild(path, "node");
        return child;
    }

    void DoOpen(bool needMask);
    void DoClose(bool needPlay);

    // The creation step: the close-on-empty button, InitCtrl, the group alpha.
    void Awake() override;

private:
    void MissingChild(std::string_view path, std::string_view what) const;
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask(bool needMask);
    void AddClose();
    void StopTweens();
    void OpenAnimDone();
    void CloseAnimDone();

    WindowInfo* m_windowInfo = nullptr;
    // The alpha half of ScaleAndAlpha, stopped with tweener.
    engine::Tween m_alphaTween;
};
