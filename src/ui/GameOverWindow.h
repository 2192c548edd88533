#pragma once

#include "ui/BaseWindowWrapper.h"
#include "ui/GameOverPanel.h"
#include "ui/SettlementPanel.h"

// The end of a run: the revive offer after the bus is destroyed, then the settlement; leaving a run
// goes straight to the settlement.
class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
    ENGINE_COMPONENT(GameOverWindow)
public:
    GameOverPanel gameOverPanel;
    SettlementPanel settlementPanel;

    // The only way in: false when the bus was destroyed (revive offer, in WaitRevive), true when the
    // player leaves a run (in Game).
    static void OpenWindow(bool isOver);

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

private:
    int m_reviveListener = 0;
    int m_nextListener = 0;
    int m_doubleListener = 0;
    int m_collectListener = 0;
};
