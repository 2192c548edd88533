#pragma once

#include "core/SingletonMonoBehavior.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How the local advert provider behaves (the command line's --ads).
enum class AdMode {
    Ready, // an advert is loaded a few seconds after start and after each showing
    Never, // no advert ever loads
    Fail,  // adverts load, but every showing fails
};

// The rewarded-advert provider of the publisher layer. There is no advert network: an advert "loads"
// for LoadDelay seconds and "plays" for ShowDuration seconds of unscaled time, and the reward comes
// RewardDelay seconds after a completed view. The advert's own screen (countdown and close button)
// reads IsShowing and ShowTimeLeft and calls CloseAD.
class AdManager : public SingletonMonoBehavior<AdManager> {
    ENGINE_COMPONENT(AdManager)
public:
    static constexpr float LoadDelay = 3.0f;
    static constexpr float ShowDuration = 5.0f;
    static constexpr float RewardDelay = 0.1f;

    // "ready", "never" or "fail"; anything else is null.
    static std::optional<AdMode> ParseMode(std::string_view text);

    // Changing the mode starts loading the next advert again.
    void SetMode(AdMode mode);
    AdMode Mode() const { return m_mode; }

    bool IsRewardADReady() const { return m_mode != AdMode::Never && m_phase == Phase::Ready; }
    // Plays the advert when one is ready and does nothing otherwise. `doneCallBack` runs exactly once,
    // RewardDelay after the advert was watched to the end; `failedCallBack` (if given) runs when the
    // advert cannot be shown; closing the advert early calls neither.
    void ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                      const std::function<void()>& failedCallBack);

    // The advert's own screen plugs in here: it is called each time an advert starts playing.
    void SetScreenHandler(std::function<void()> showScreen) { m_showScreen = std::move(showScreen); }

    bool IsShowing() const { return m_phase == Phase::Showing; }
    float ShowTimeLeft() const { return IsShowing() ? ShowDuration - m_timer : 0.0f; }
    // The player closes the advert before its end: no reward, and the next advert starts loading.
    void CloseAD();

    void Update() override;

private:
    enum class Phase { Loading, Ready, Showing, Rewarding };

    void StartLoading();

    AdMode m_mode = AdMode::Ready;
    Phase m_phase = Phase::Loading;
    float m_timer = 0.0f;
    std::string m_placement;
    std::function<void()> m_done;
    std::function<void()> m_showScreen;
};
