/*
 * Runs the open and close sequence that windows share. DoOpen and DoClose flip hasOpen, call the
 * subclass hooks in a fixed order and start the animation chosen by the window's WindowInfo;
 * OnOpen and OnClose follow when that animation completes, or at once when none is played. Awake
 * has to run first, because it fetches the canvasGroup that the reset and the fades dereference.
 * tweener and m_alphaTween hold the running animation, and starting another one stops both.
 */
#include "ui/BaseWindow.h"

#include "core/LocalAssetMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "ui/MaskItemView.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace {

[[maybe_unused]] const engine::TemplateRequires& kClose =
    engine::TemplateRequires::Register({.owner = "BaseWindow", .templates = {"ui/Prefab/WindowClose"}});

} // namespace

BaseWindow::~BaseWindow() {
    // The completion callbacks capture this, so a tween that outlived the window would call into a
    // destroyed object.
    StopTweens();
}

WindowInfo& BaseWindow::windowInfo() {
    if (!m_windowInfo) m_windowInfo = GetNode()->GetOrAddComponent<WindowInfo>();
    return *m_windowInfo;
}

void BaseWindow::MissingChild(std::string_view path, std::string_view what) const {
    engine::Log::Error(WindowName() + ": no " + std::string(what) + " at " + std::string(path));
}

void BaseWindow::Awake() {
    // AddClose comes before InitCtrl, so an override can already use emptyClose if the window has
    // one. canvasGroup is set last and is still null inside InitCtrl.
    AddClose();
    InitCtrl();
    canvasGroup = GetNode()->GetOrAddComponent<engine::CanvasGroup>();
}

void BaseWindow::AddClose() {
    if (!windowInfo().closeOnEmpty || emptyClose) return;
    const engine::Template* prefab = LocalAssetMgr::Load_UIPrefab("WindowClose");
    if (!prefab) return;
    emptyClose = engine::Assets::Instantiate(*prefab, nullptr);
    if (!emptyClose) return;
    emptyClose->SetLayer(GetNode()->Layer());
    emptyClose->SetName("EmptyClose");
    emptyClose->SetParent(GetNode(), false);
    emptyClose->SetAsFirstSibling();
    if (auto* button = emptyClose->GetComponent<engine::Button>()) {
        // Drops any listeners the prefab brings, so a tap does only this. CloseWindow is virtual,
        // so an override of it also decides what a tap on the empty area does.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { CloseWindow(); });
    }
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(WindowName());
}

void BaseWindow::DoOpen(bool needMask) {
    if (hasOpen) return;
    // Set before the hooks, so a second DoOpen made from one of them returns at the check above.
    hasOpen = true;
    // An exit animation can leave the scale or the alpha at zero, so both are restored before the
    // hooks and the entry animation.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    GetNode()->SetActive(true);
    // With OpenAnimType::None this calls OnOpen before it returns, so OnOpen then runs before
    // AddMask.
    PlayOpenAnim();
    AddMask(needMask);
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    // Cleared before the exit animation, so a repeated close during it does nothing, while a new
    // DoOpen is accepted.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay)
        PlayCloseAnim();
    else
        OnClose();
}

void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    GetNode()->SetActive(false);
}

void BaseWindow::ResetWindow() {
    const WindowInfo& info = windowInfo();
    engine::Node& node = *GetNode();
    // Windows that slide rest at openPos, the others at the parent's origin.
    node.SetLocalPosition(info.openAnimType == OpenAnimType::Position ? info.openPos : glm::vec3(0.0f));
    node.SetLocalScale(1.0f);
    canvasGroup->alpha = 1.0f;
}

void BaseWindow::StopTweens() {
    tweener.Kill();
    m_alphaTween.Kill();
}

void BaseWindow::OpenAnimDone() {
    OnOpen();
    tweener = {};
}

void BaseWindow::CloseAnimDone() {
    OnClose();
    tweener = {};
}

void BaseWindow::PlayOpenAnim() {
    // A reopen can arrive while the exit animation still runs; left alone, that tween would finish
    // in OnClose and hide the window again.
    StopTweens();
    const WindowInfo& info = windowInfo();
    engine::Node& node = *GetNode();
    switch (info.openAnimType) {
    case OpenAnimType::None:
        OnOpen();
        break;
    case OpenAnimType::Position:
        node.SetLocalPosition(info.defaultPos);
        tweener = engine::DoLocalMove(node, info.openPos, info.animTime)
                      .SetEase(info.inEaseType)
                      .SetUpdate(true)
                      .OnComplete([this] { OpenAnimDone(); });
        break;
    case OpenAnimType::Scale:
        node.SetLocalScale(0.0f);
        tweener = engine::DoScale(node, 1.0f, info.animTime)
                      .SetEase(info.inEaseType)
                      .SetUpdate(true)
                      .OnComplete([this] { OpenAnimDone(); });
        break;
    case OpenAnimType::Alpha:
        canvasGroup->alpha = 0.0f;
        tweener = engine::DoFade(*canvasGroup, 1.0f, info.animTime)
                      .SetEase(info.inEaseType)
                      .SetUpdate(true)
                      .OnComplete([this] { OpenAnimDone(); });
        break;
    case OpenAnimType::ScaleAndAlpha:
        canvasGroup->alpha = 0.0f;
        node.SetLocalScale(0.0f);
        // The fade stays plain: an overshooting ease would push the alpha past one.
        m_alphaTween = engine::DoFade(*canvasGroup, 1.0f, info.animTime).SetUpdate(true);
        // Only the scale tween carries the completion callback, so OnOpen runs once although two
        // tweens of equal length play.
        tweener = engine::DoScale(node, 1.0f, info.animTime)
                      .SetEase(info.inEaseType)
                      .SetUpdate(true)
                      .OnComplete([this] { OpenAnimDone(); });
        break;
    case OpenAnimType::Custom:
        OnOpen();
        engine::Log::Error("未实现");
        break;
    }
}

void BaseWindow::PlayCloseAnim() {
    StopTweens();
    const WindowInfo& info = windowInfo();
    engine::Node& node = *GetNode();
    switch (info.closeAnimType) {
    case OpenAnimType::None:
        OnClose();
        break;
    case OpenAnimType::Position:
        node.SetLocalPosition(info.openPos);
        tweener = engine::DoLocalMove(node, info.defaultPos, info.animTime)
                      .SetEase(info.outEaseType)
                      .SetUpdate(true)
                      .OnComplete([this] { CloseAnimDone(); });
        break;
    case OpenAnimType::Scale:
        // Starts from the current scale, so a close during the entry animation shrinks from
        // wherever it had got to; the Position case jumps to openPos first.
        tweener = engine::DoScale(node, 0.0f, info.animTime)
                      .SetEase(info.outEaseType)
                      .SetUpdate(true)
                      .OnComplete([this] { CloseAnimDone(); });
        break;
    case OpenAnimType::Alpha:
        tweener = engine::DoFade(*canvasGroup, 0.0f, info.animTime)
                      .SetEase(info.outEaseType)
                      .SetUpdate(true)
                      .OnComplete([this] { CloseAnimDone(); });
        break;
    case OpenAnimType::ScaleAndAlpha:
        m_alphaTween = engine::DoFade(*canvasGroup, 0.0f, info.animTime).SetUpdate(true);
        tweener = engine::DoScale(node, 0.0f, info.animTime)
                      .SetEase(info.outEaseType)
                      .SetUpdate(true)
                      .OnComplete([this] { CloseAnimDone(); });
        break;
    case OpenAnimType::Custom:
        OnClose();
        engine::Log::Error("未实现");
        break;
    }
}

void BaseWindow::AddMask(bool needMask) {
    const WindowInfo& info = windowInfo();
    if (!info.mask && !needMask) return;
    // A mask is still held when the window is reopened before its exit animation reached OnClose,
    // so it is released before another is fetched.
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    mask = WindowMgr::Instance().GetMaskView(*GetNode(), info.color, info.color.a, info.animTime);
}
