/*
 * Shows a toast, counts its time down and closes it. Update adds scaled frame time until
 * closeTime, fires the Close animation and starts a delayed routine that closes the window. The
 * close button only moves the clock to its end, so a tap and a timeout share one path.
 * delayPending marks the half second between animation and closing.
 */
#include "ui/KovaMsgTipWindow.h"

#include "core/CoDelegator.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "logic/ToolMgr.h"
#include "logic/Util.h"

void KovaMsgTipWindow::InitCtrl() {
    txtTitle = Control<engine::Text>("Root/imgBG/txtTitle");
    m_anim = Control<engine::Animator>("Root/imgBG");
    btnClose = Control<engine::Button>("Root/btnClose");
}

void KovaMsgTipWindow::ShowTip(bool needBtn, const std::string& titleStr, const Payload& objs) {
    curTime = 0.0f;
    if (btnClose) Util::SetExpandActive(btnClose->GetNode(), needBtn);
    Util::SetTextFormat(txtTitle, titleStr, objs);
    // Records the text as displayed, after formatting; without a text control the raw format
    // string is kept.
    s_shown.push_back(txtTitle ? txtTitle->GetText() : titleStr);
    WindowMgr::Instance().OpenWindow<KovaMsgTipWindow>(needBtn);
}

void KovaMsgTipWindow::OnPreOpen() {
    curTime = 0.0f;
}

void KovaMsgTipWindow::OnOpen() {
    if (m_anim) m_anim->Rebind();
    // A toast shown again during its closing delay must not be shut by the earlier timer.
    StopDelay();
}

void KovaMsgTipWindow::InitMsg() {
    if (btnClose) m_closeListener = btnClose->onClick.AddListener([this] { OnCloseClick(); });
}

void KovaMsgTipWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListener(m_closeListener);
}

void KovaMsgTipWindow::OnCloseClick() {
    if (!delayPending) curTime = closeTime;
}

void KovaMsgTipWindow::StopDelay() {
    if (!delayPending) return;
    CoDelegator::Instance().StopCoroutineEx(coDelay);
    delayPending = false;
}

void KovaMsgTipWindow::Update() {
    // The clock stands still while a close is pending, so one showing starts a single delay.
    if (delayPending) return;
    curTime += engine::Time::DeltaTime();
    if (curTime < closeTime) return;
    curTime = 0.0f;
    if (m_anim) m_anim->SetTrigger("Close");
    delayPending = true;
    coDelay = CoDelegator::Instance().Coroutine(ToolMgr::CoDelayCallBack(
        [] {
            // The routine lives on the boot object: reach the toast only if it still exists.
            KovaMsgTipWindow* tip = LoadedInstance();
            if (!tip) return;
            tip->delayPending = false;
            tip->coDelay = {};
            WindowMgr::Instance().CloseWindow<KovaMsgTipWindow>();
        },
        0.5f));
}
