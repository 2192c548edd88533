/*
 * Shows the progress of a running advert and closes itself once AdManager no longer reports one.
 * The advert's state is polled from AdManager each frame; the window keeps only the last number it
 * displayed.
 */
#include "ui/AdWindow.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/Util.h"
#include "logic/sdk/AdManager.h"

#include <cmath>

void AdWindow::InitCtrl() {
    txtCountdown = Control<engine::Text>("Root/Card/txtCountdown");
    imgProgress = Control<engine::UiImage>("Root/Card/Progress/Fill");
    btnClose = Control<engine::Button>("Root/btnClose");
}

void AdWindow::OnPreOpen() {
    // Forces Refresh to write the label, even if the last advert closed on the same number.
    m_shownSeconds = -1;
    Refresh();
}

void AdWindow::InitMsg() {
    if (btnClose) m_closeListener = btnClose->onClick.AddListener([this] { OnCloseClick(); });
}

void AdWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListener(m_closeListener);
}

void AdWindow::OnCloseClick() {
    AdManager::Instance().CloseAD();
    CloseWindow();
}

void AdWindow::Update() {
    // After a close has begun the window may still be updated while its exit animation plays; this
    // keeps it from asking to close again.
    if (!hasOpen) return;
    if (!AdManager::Instance().IsShowing()) {
        CloseWindow();
        return;
    }
    Refresh();
}

void AdWindow::Refresh() {
    const float left = AdManager::Instance().ShowTimeLeft();
    // The bar fills as time runs out: with a quarter of the duration left it stands at 0.75.
    if (imgProgress) imgProgress->SetFillAmount(1.0f - left / AdManager::ShowDuration);
    // The label changes once a second, so the text is rebuilt only then.
    const int seconds = static_cast<int>(std::ceil(left));
    // Rounding up makes 2.1 seconds read as 3, and the label reaches 0 only when no time is left.
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    Util::SetTextFormat(txtCountdown, "Reward in {0}", Payload(seconds));
}
