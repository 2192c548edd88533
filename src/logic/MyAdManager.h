#pragma once

#include "core/Singleton.h"
#include "logic/AdType.h"

#include <functional>
#include <string>

// The one way the game asks for a rewarded advert: checks readiness, tells the player when none is
// loaded, and names the placement after the reason for the advert.
class MyAdManager : public Singleton<MyAdManager> {
public:
    static constexpr const char* NotReadyTip = "Not AD Ready,Please Wait!";
    using TipHandler = std::function<void(const std::string& text)>;

    // With an advert ready, plays it under the placement Name(adType); `doneCallBack` runs once when
    // the reward is earned. Without one, shows the "not ready" tip and calls neither callback.
    void ShowRewardAD(AdType adType, std::function<void()> doneCallBack,
                      std::function<void()> failedCallBack = nullptr);
    bool IsRewardADReady() const;
    // How many adverts have paid their reward in this process.
    int RewardCount() const { return m_rewardCount; }

    // The message tip window (a tip with its close button and a dimming mask); without one, the tip goes
    // to the log.
    void SetTipHandler(TipHandler handler) { m_showTip = std::move(handler); }

private:
    void ShowTip(const std::string& text) const;

    TipHandler m_showTip;
    int m_rewardCount = 0;
};
