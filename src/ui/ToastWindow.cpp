#include "ui/ToastWindow.h"

#include "core/CoDelegator.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "logic/ToolMgr.h"
#include "logic/Util.h"

void ToastWindow::InitCtrl() {
    txtTitle = Control<engine::Text>("Root/imgBG/txtTitle");
    m_anim = Control<engine::Animator>("Root/imgBG");
    btnClose = Control<engine::Button>("Root/btnClose");
}

namespace {

// What one line of the toast holds at its font size; text does not wrap by itself.
constexpr std::size_t kLineChars = 34;

// The text broken at spaces into lines of at most kLineChars (a longer word keeps its line).
std::string Wrapped(const std::string& text) {
    if (text.size() <= kLineChars || text.find('\n') != std::string::npos) return text;
    std::string out;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == ' ') lastSpace = out.size() - 1;
        if (out.size() - lineStart > kLineChars && lastSpace != std::string::npos && lastSpace > lineStart) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

} // namespace

void ToastWindow::ShowTip(bool needBtn, const std::string& titleStr, const Payload& objs) {
    curTime = 0.0f;
    if (btnClose) Util::SetExpandActive(btnClose->GetNode(), needBtn);
    Util::SetTextFormat(txtTitle, titleStr, objs);
    // The history keeps the message as said; the label shows it in lines that fit the box.
    const std::string shown = txtTitle ? txtTitle->GetText() : titleStr;
    s_shown.push_back(shown);
    if (txtTitle) txtTitle->SetText(Wrapped(shown));
    WindowMgr::Instance().OpenWindow<ToastWindow>(needBtn);
}

void ToastWindow::OnPreOpen() {
    curTime = 0.0f;
}

void ToastWindow::OnOpen() {
    if (m_anim) m_anim->Rebind();
    StopDelay();
}

void ToastWindow::InitMsg() {
    if (btnClose) m_closeListener = btnClose->onClick.AddListener([this] { OnCloseClick(); });
}

void ToastWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListener(m_closeListener);
}

void ToastWindow::OnCloseClick() {
    if (!delayPending) curTime = closeTime;
}

void ToastWindow::StopDelay() {
    if (!delayPending) return;
    CoDelegator::Instance().StopCoroutineEx(coDelay);
    delayPending = false;
}

void ToastWindow::Update() {
    if (delayPending) return;
    curTime += engine::Time::DeltaTime();
    if (curTime < closeTime) return;
    curTime = 0.0f;
    if (m_anim) m_anim->SetTrigger("Close");
    delayPending = true;
    coDelay = CoDelegator::Instance().Coroutine(ToolMgr::CoDelayCallBack(
        [] {
            // The routine lives on the boot object: reach the toast only if it still exists.
            ToastWindow* tip = LoadedInstance();
            if (!tip) return;
            tip->delayPending = false;
            tip->coDelay = {};
            WindowMgr::Instance().CloseWindow<ToastWindow>();
        },
        0.5f));
}
