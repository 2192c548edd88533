#pragma once

#include "core/BattleState.h"
#include "core/Payload.h"
#include "engine/tween/Tween.h"
#include "ui/BaseWindowWrapper.h"

#include <string>

namespace engine {
class Button;
class Node;
class Text;
class UiImage;
} // namespace engine

// The top bar on the home screen and in a run: gold and diamonds that count up; in a run also the
// wave banner with the best wave, the road progress toward the stretch's diamond reward and the leave
// button, which asks before it ends the run.
class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
    ENGINE_COMPONENT(TopDataWindow)
public:
    static constexpr float CountUpTime = 0.8f;
    static constexpr float ConfirmPopTime = 0.3f;

    ~TopDataWindow() override;

    engine::Tween cashTw;
    engine::Tween diamondTw;
    engine::Text* txtCurrency = nullptr;
    engine::Text* txtDiamond = nullptr;
    engine::UiImage* imgCoin = nullptr;
    engine::UiImage* imgDiamond = nullptr;
    engine::Node* topWaveTr = nullptr;
    engine::Text* txtWave = nullptr;
    engine::Text* txtBestWave = nullptr;
    engine::UiImage* waveProgress = nullptr;
    engine::Text* txtWaveReward = nullptr;
    int waveReward = 0;
    engine::Button* btnOut = nullptr;
    // The question the leave button asks, hidden until it is tapped.
    engine::Node* confirmTr = nullptr;
    engine::Button* btnLeave = nullptr;
    engine::Button* btnStay = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void RefreshCash(bool isDoNum);
    void RefreshDiamond(bool isDoNum);
    void RefreshWaveReward(bool add);
    void RefreshWave(int wave);

    void GoldChange(const Payload& _objs);
    void DiamondChange(const Payload& _objs);
    void OnStartBattle(const Payload& _objs);
    void OnCarMoveProgress(const Payload& _objs);
    void OnCheckTutorial(const Payload& _objs);
    // Asks whether to leave; only the answer Leave ends the run.
    void OnOutClick();
    void OnLeaveClick();
    void OnStayClick();
    bool ConfirmShown() const;
    void OnSettingClick();
    void OnCoinClick() {}
    void OnDiamondClick() {}

private:
    static void Refresh(engine::Text* label, engine::Tween& tween, double last, double now, bool isDoNum);
    void Unregister();
    // Shown in a run's Game state once the tutorial is over.
    void RefreshOut(BattleState state);
    void HideConfirm();

    engine::Node* m_confirmCard = nullptr;
    engine::Tween m_confirmTw;
    int m_outListener = 0;
    int m_leaveListener = 0;
    int m_stayListener = 0;
};
