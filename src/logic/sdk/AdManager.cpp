/*
 * Runs a simulated rewarded advert through loading, ready, showing and rewarding, timed by one
 * counter that restarts with each timed phase. Update moves the timed phases on, while Ready waits
 * for ShowRewardAD. An early close and a granted reward both lead back to loading.
 */
#include "logic/sdk/AdManager.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

std::optional<AdMode> AdManager::ParseMode(std::string_view text) {
    if (text == "ready") return AdMode::Ready;
    if (text == "never") return AdMode::Never;
    if (text == "fail") return AdMode::Fail;
    return std::nullopt;
}

void AdManager::SetMode(AdMode mode) {
    m_mode = mode;
    // Drops a reward still pending from the old mode without calling it.
    m_done = nullptr;
    StartLoading();
}

void AdManager::StartLoading() {
    m_phase = Phase::Loading;
    m_timer = 0.0f;
}

void AdManager::ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                             const std::function<void()>& failedCallBack) {
    if (!IsRewardADReady()) return;
    // The phase stays Ready, so the next request fails at once too, with no new loading time.
    if (m_mode == AdMode::Fail) {
        engine::Log::Warning("AdManager: the rewarded advert " + _adName + " failed to show");
        if (failedCallBack) failedCallBack();
        return;
    }
    engine::Log::Info("AdManager: showing the rewarded advert " + _adName);
    m_placement = _adName;
    m_done = std::move(doneCallBack);
    m_phase = Phase::Showing;
    m_timer = 0.0f;
    // Called last, so the handler already sees IsShowing true and ShowTimeLeft at the full 5 s.
    if (m_showScreen) m_showScreen();
}

void AdManager::CloseAD() {
    // Once the phase is Rewarding this returns, so a late close cannot cancel an earned reward.
    if (!IsShowing()) return;
    engine::Log::Info("AdManager: the rewarded advert " + m_placement + " was closed early");
    m_done = nullptr;
    StartLoading();
}

void AdManager::Update() {
    if (m_phase == Phase::Ready) return;
    m_timer += engine::Time::UnscaledDeltaTime();
    switch (m_phase) {
    case Phase::Loading:
        if (m_mode != AdMode::Never && m_timer >= LoadDelay) m_phase = Phase::Ready;
        break;
    case Phase::Ready:
        break;
    case Phase::Showing:
        if (m_timer >= ShowDuration) {
            m_phase = Phase::Rewarding;
            m_timer = 0.0f;
        }
        break;
    case Phase::Rewarding:
        if (m_timer >= RewardDelay) {
            // Taken out first: the reward may ask for the next advert at once.
            std::function<void()> done = std::move(m_done);
            m_done = nullptr;
            StartLoading();
            if (done) done();
        }
        break;
    }
}
