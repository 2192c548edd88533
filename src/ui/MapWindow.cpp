/*
 * Lets the player pour diamonds into the city's first locked building by holding a button, and
 * pays collected diamonds into the balance as their icons land. A press starts the HoldAction
 * routine, which adds one chunk per step until the button is released, the window closes or
 * nothing more goes in. The cost label and the button follow curBuild, which is looked up on
 * opening and again when a pour ends. Leaving swaps the windows behind the blinds.
 */
#include "ui/MapWindow.h"

#include "battle/CameraCtrl.h"
#include "camera/CameraController.h"
#include "city/BuildView.h"
#include "city/CityView.h"
#include "core/BattleMgr.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Text.h"
#include "logic/BuildInfo.h"
#include "logic/CurrencyMgr.h"
#include "logic/ToolMgr.h"
#include "logic/Util.h"
#include "ui/MainWindow.h"
#include "ui/TopDataWindow.h"
#include "units/GainCoinCtrl.h"

#include <algorithm>
#include <cmath>
#include <memory>

void MapWindow::InitCtrl() {
    btnClose = Control<engine::Button>("Root/But_close");
    btnUnlock = Control<engine::PointerEventTrigger>("Root/btn_Unlock");
    m_unlockNode = ChildNode("Root/btn_Unlock");
    txtDiamond = Control<engine::Text>("Root/Currency/Diamond/Text");
    m_diamondIcon = ChildNode("Root/Currency/Diamond/icon");
    txtCost = Control<engine::Text>("Root/btn_Unlock/Text");
}

void MapWindow::OnPreOpen() {
    // Looked up once and kept; until a CameraCtrl exists, each opening tries again.
    if (!cameraCtrl && CameraCtrl::HasInstance()) cameraCtrl = CameraCtrl::Instance().GetCameraCtrl();
    inChangeWindow = false;
    RefreshDiamond();
    FindNextBuild();
}

void MapWindow::InitMsg() {
    if (btnClose) m_closeListener = btnClose->onClick.AddListener([this] { OnBtnCloseClick(); });
    if (btnUnlock) {
        using Kind = engine::PointerEventKind;
        // Holding needs the press and the release as separate events, which a plain click does not
        // give.
        m_downListener = btnUnlock->AddListener(Kind::PointerDown, [this](const auto&) { OnBtnDown(); });
        m_upListener = btnUnlock->AddListener(Kind::PointerUp, [this](const auto&) { OnBtnUp(); });
    }
}

void MapWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListener(m_closeListener);
    if (btnUnlock) {
        btnUnlock->RemoveListener(engine::PointerEventKind::PointerDown, m_downListener);
        btnUnlock->RemoveListener(engine::PointerEventKind::PointerUp, m_upListener);
    }
}

// A window closed during a hold may get no release, so the pour stops here and the shrunken button
// returns to full size.
void MapWindow::OnPreClose() {
    StopHold();
    if (m_unlockNode) m_unlockNode->SetLocalScale(1.0f);
}

void MapWindow::RefreshDiamond() {
    curDiamond = CurrencyMgr::Instance().Diamond();
    Util::SetText(txtDiamond, ToolMgr::ACNum(curDiamond, false, 3));
}

void MapWindow::RefreshCost() {
    // Shows what is left: a cost of 100 with 30 paid reads 70. The lower bound keeps an overpaid
    // building from showing a negative cost.
    if (curBuild)
        Util::SetText(txtCost,
                      ToolMgr::ACNum(std::max(0.0, curBuild->totalCost - curBuild->CurCash), false, 3));
}

// No locked building means everything is unlocked: the button hides and presses are ignored.
void MapWindow::FindNextBuild() {
    curBuild = CityView::Instance().GetFirstLockBuild();
    isAllUnlock = curBuild == nullptr;
    Util::SetExpandActive(m_unlockNode, !isAllUnlock);
    RefreshCost();
}

void MapWindow::StopHold() {
    if (holdCoroutine) engine::RoutineRunner::Instance().Stop(holdCoroutine);
    holdCoroutine = {};
}

bool MapWindow::IsPouring() const {
    return holdCoroutine && engine::RoutineRunner::Instance().IsRunning(holdCoroutine);
}

void MapWindow::OnBtnDown() {
    if (isAllUnlock || !curBuild || CurrencyMgr::Instance().Diamond() <= 0.0) return;
    if (m_unlockNode) m_unlockNode->SetLocalScale(0.9f);
    if (cameraCtrl) cameraCtrl->FocusMove(curBuild->GetCenterPos());
    // Ends a pour still running from an earlier press, so two routines never pay at the same time.
    StopHold();
    holdCoroutine = StartRoutine(HoldAction());
}

void MapWindow::OnBtnUp() {
    if (isAllUnlock) return;
    if (m_unlockNode) m_unlockNode->SetLocalScale(1.0f);
    StopHold();
}

engine::Routine MapWindow::HoldAction() {
    while (true) {
        // The building before it is paid in full but its last diamonds are still flying: the press
        // waits for them to land rather than fund a building that shows "waiting".
        if (curBuild && curBuild->buildInfo && !curBuild->buildInfo->IsUnlock() &&
            curBuild->buildInfo->IsLock()) {
            // Handing back a frame is needed here, as the loop would otherwise spin without
            // letting the diamonds land.
            co_await engine::NextFrame{};
            continue;
        }
        const glm::vec3 from = m_unlockNode ? m_unlockNode->Position() : glm::vec3(0.0f);
        // The returned amount steers the loop: above zero it goes on, at zero the pour is over.
        const double added = curBuild ? curBuild->AddCash(from, GetNode()->Position()) : 0.0;
        if (added > 0.0) {
            SoundMgr::Play(Sounds::BuildPour);
            RefreshDiamond();
            RefreshCost();
            // One chunk each 0.05 s, so at most about 20 a second.
            co_await engine::Seconds{PourStep};
            continue;
        }
        // Nothing went in, so the target is looked up afresh. The hold ends here, and funding the
        // next building takes a new press.
        FindNextBuild();
        co_await engine::NextFrame{};
        // The routine drops its own handle before it ends, so the release that follows finds
        // nothing to stop.
        holdCoroutine = {};
        co_return;
    }
}

void MapWindow::AddFlyDiamond(const glm::vec3& start, double price, int count) {
    // The share formula below divides by count.
    if (count < 1) count = 1;
    // Whole diamonds per icon that add up to the price exactly (75 in ten: 7, 8, 7, 8 ...), since the
    // balance keeps whole diamonds.
    auto landed = std::make_shared<int>(0);
    // Owed while in flight: a game that ends first pays them at the next boot.
    CurrencyMgr::Instance().OweDiamond(price);
    auto arrive = [landed, price, count] {
        // The counter is shared by all copies of this callback, so each landing gets its own index
        // and extra landings pay nothing.
        const int i = (*landed)++;
        if (i >= count) return;
        // Each part is the difference of two rounded-down running totals: 10 in three icons pays
        // 3, 3 and 4. The tiny addition stops a total just under a whole number from losing a
        // diamond.
        const double part = std::floor(price * (i + 1) / count + 1e-9) - std::floor(price * i / count + 1e-9);
        SoundMgr::Play(Sounds::Diamond);
        // Each landing moves the same amount from the debt to the balance, so nothing is paid
        // twice.
        CurrencyMgr::Instance().OweDiamond(-part);
        CurrencyMgr::Instance().AddDiamond(part);
        // Icons may land after the window has closed; they still pay, and only the label is
        // skipped.
        if (WindowMgr::Instance().IsOpen("MapWindow")) Instance()->RefreshDiamond();
    };
    if (m_diamondIcon && m_diamondIcon->ActiveInHierarchy()) {
        GainCoinCtrl::Instance().ShowFlyEffect(start, m_diamondIcon, count, 1.0f, 1.0f, "Diamond", arrive,
                                               false, 5001, true);
    } else {
        // With no visible icon to fly to, all the parts are paid at once.
        for (int i = 0; i < count; ++i) arrive();
    }
}

void MapWindow::OnBtnCloseClick() {
    if (inChangeWindow) return;
    inChangeWindow = true;
    StopHold();
    WindowMgr::Instance().ShowWindowChangeMask(
        *GetNode(), 0.6f, 0.6f,
        [] {
            WindowMgr& mgr = WindowMgr::Instance();
            mgr.CloseWindow<MapWindow>();
            // The home screen's idle scene moves only in Wait, so that state is set before the
            // window opens.
            BattleMgr::Instance().StartBattle(BattleState::Wait);
            mgr.OpenWindow<MainWindow>(false);
            mgr.OpenWindow<TopDataWindow>(false);
        },
        [] {
            // Loaded once and kept: this finds the window even though the home screen opened it by name.
            if (MapWindow* map = Instance()) map->inChangeWindow = false;
        });
}
