/*
 * Shows the end-of-run reward and pays it out. SetData fixes the amount and books it as owed,
 * OnOpen brings the panel in while CountUp animates the number, and either button leads to
 * GetReward, which swaps the debt for a payment and moves on to the main state. The flag m_paid
 * guards against a second payment, and m_slide and m_count each hold one running tween that is
 * killed before it is replaced.
 */
#include "ui/SettlementPanel.h"

#include "core/GameStateMgr.h"
#include "core/NumberFormat.h"
#include "core/Payload.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/Util.h"
#include "ui/GameOverWindow.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"

#include <cmath>
#include <memory>

// The callbacks of both tweens capture this, so they are stopped before the panel goes.
SettlementPanel::~SettlementPanel() {
    m_slide.Kill();
    m_count.Kill();
}

void SettlementPanel::ShowReward(double amount) {
    Util::SetText(txtReward, "+" + NumberFormat::DoubleText(amount));
}

void SettlementPanel::CountUp() {
    m_count.Kill();
    // A zero reward keeps the text that SetData has already written.
    if (!txtReward || reward <= 0.0) return;
    ShowReward(0.0);
    // The tween's getter and setter outlive this call, so the running value sits on the heap and
    // both lambdas share it.
    auto shown = std::make_shared<double>(0.0);
    m_count = engine::Tween::To<double>([shown] { return *shown; },
                                        [this, shown](double v) {
                                            *shown = v;
                                            ShowReward(std::round(v));
                                        },
                                        reward, CountUpTime)
                  .SetEase(engine::Ease::OutQuad)
                  .SetUpdate(true)
                  .BindTo(*txtReward->GetNode());
}

void SettlementPanel::SetData(int wave) {
    m_paid = false;
    // The run's end is saved with this call's frame: its reward is owed until it is collected.
    if (m_owed > 0.0) CurrencyMgr::Instance().OweDiamond(-m_owed);
    // Grows linearly with the wave, so wave 0 gives a reward of 0, which also hides the advert
    // button below.
    reward = static_cast<double>(wave) * LevelMgr::PerWaveReward;
    m_owed = reward;
    CurrencyMgr::Instance().OweDiamond(reward);
    Util::SetTextFormat(txtTitle, "Wave Reached\n<size=100>{0}</size>", Payload(wave));
    m_count.Kill();
    ShowReward(reward);
    // Strictly greater: reaching the old best again is no record. The best is read before
    // SettleWave runs.
    Util::SetExpandActive(newRecordTr, LevelMgr::BestWave() < wave);
    LevelMgr::Instance().SettleWave(wave);
    // Twice nothing is nothing: no advert is offered for it.
    if (btnAd) Util::SetExpandActive(btnAd->GetNode(), reward > 0.0);
}

void SettlementPanel::OnOpen(bool isSlide) {
    if (!ItemGo) return;
    SoundMgr::Play(Sounds::SettleCount);
    m_slide.Kill();
    Util::SetExpandActive(ItemGo, true);
    CountUp();
    if (!isSlide) {
        ItemGo->SetLocalPosition({0.0f, 0.0f, 0.0f});
        ItemGo->SetLocalScale(0.6f);
        m_slide = engine::DoScale(*ItemGo, 1.0f, PopTime)
                      .SetEase(engine::Ease::OutBack)
                      .SetUpdate(true)
                      .BindTo(*ItemGo);
        return;
    }
    // A pop stopped midway could have left a smaller scale, so the slide starts from full size.
    ItemGo->SetLocalScale(1.0f);
    const float width = Trans ? Trans->Size().x : 0.0f;
    // Starts one panel width to the right and ends at x = 0: with a width of 1080 it travels from
    // 1080 to 0. Without Trans it is in place at once.
    ItemGo->SetLocalPosition({width, 0.0f, 0.0f});
    m_slide = engine::DoLocalMoveX(*ItemGo, 0.0f, SlideTime).SetEase(engine::Ease::Linear).BindTo(*ItemGo);
}

void SettlementPanel::OnBtnADClick() {
    // Checked before the advert starts; GetReward checks m_paid again, since collect may have paid
    // by the time the advert's callback arrives.
    if (m_paid || reward <= 0.0) return;
    MyAdManager::Instance().ShowRewardAD(AdType::DoubleCollect, [this] { GetReward(true); });
}

void SettlementPanel::OnBtnCollectClick() {
    GetReward(false);
}

void SettlementPanel::GetReward(bool isAD) {
    if (m_paid || !ItemGo) return;
    // Set before any payment, so another call from here on returns early.
    m_paid = true;
    // The count-up may still be partway, so it is stopped and the full amount written.
    m_count.Kill();
    ShowReward(reward);
    m_slide.Kill();
    ItemGo->SetLocalScale(1.0f);
    const float width = screen ? screen->Size().x : 0.0f;
    // Only closing the window waits for the slide to end; the payment, the state switch and the
    // upgrade window below happen at once.
    m_slide = engine::DoLocalMoveX(*ItemGo, -width, SlideTime)
                  .SetEase(engine::Ease::Linear)
                  .BindTo(*ItemGo)
                  .OnComplete([this] {
                      WindowMgr::Instance().CloseWindow<GameOverWindow>();
                      Util::SetExpandActive(ItemGo, false);
                  });
    const glm::vec3 start = txtReward ? txtReward->GetNode()->Position() : ItemGo->Position();
    // The debt is withdrawn before the payment so that the two do not both stand. With a reward of
    // 30 after an advert, 30 owed is taken back and 60 is paid. Zeroing m_owed keeps the next
    // SetData from withdrawing it again.
    CurrencyMgr::Instance().OweDiamond(-m_owed);
    m_owed = 0.0;
    CurrencyMgr::Instance().AddFlyCash(start, isAD ? reward * 2.0 : reward, 10, CurrencyType::Diamond, 1.0f);
    GameStateMgr::Instance().SwitchState(GameState::Main);
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
}
