/*
 * Passes a rewarded advert request to AdManager and counts the rewards paid. The caller's callback
 * is wrapped first, then the readiness check decides between the advert and the tip.
 */
#include "logic/MyAdManager.h"

#include "engine/log/Log.h"
#include "logic/sdk/AdManager.h"

bool MyAdManager::IsRewardADReady() const {
    return AdManager::Instance().IsRewardADReady();
}

void MyAdManager::ShowRewardAD(AdType adType, std::function<void()> doneCallBack,
                               std::function<void()> failedCallBack) {
    std::function<void()> done = [this, callBack = std::move(doneCallBack)] {
        // Counted before the caller's callback, so code run from there already reads the new
        // RewardCount. An empty callback still counts.
        ++m_rewardCount;
        if (callBack) callBack();
    };
    if (!IsRewardADReady()) {
        ShowTip(NotReadyTip);
        return;
    }
    AdManager::Instance().ShowRewardAD(Name(adType), std::move(done), std::move(failedCallBack));
}

void MyAdManager::ShowTip(const std::string& text) const {
    if (m_showTip) {
        m_showTip(text);
        return;
    }
    engine::Log::Info(text);
}
