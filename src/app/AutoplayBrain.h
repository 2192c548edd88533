#pragma once

#include "app/AutoplaySight.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The bot's choices: from what is on the screen, the one tap to make now, if any. It plays the tutorial
// as it asks, moves runs of equal soldiers so that lanes fill up with one level and merge, switches on
// the props it can pay for once the bus is hurt, and buys a soldier whenever the gold and the bus allow.
class AutoplayBrain {
public:
    // How the bot spends its gold in a wave (--strategy): merge sorts lanes, buys soldiers and props; buy
    // only buys soldiers and leaves them where they land; props only switches on props.
    enum class Strategy { Merge, Buy, Props };
    // The strategy named on the command line, or nothing for an unknown name.
    static std::optional<Strategy> StrategyNamed(std::string_view name);

    // A lane move: select `from`, then tap `to`.
    struct Move {
        int from = -1, to = -1;
    };

    // The screen point to tap (pixels from the top-left), or nothing to wait.
    static std::optional<glm::vec2> NextTap(const AutoplaySight& sight, Strategy strategy = Strategy::Merge);
    // The best lane move, if one brings a lane closer to a merge.
    static std::optional<Move> PlanMove(const AutoplaySight& sight);
    // A point on the road that no button or lane covers: tapping it drops a selection.
    static std::optional<glm::vec2> EmptyPoint(const AutoplaySight& sight);
    // Whether the gold can buy a soldier and the bus has a place for it.
    static bool CanBuy(const AutoplaySight& sight);

    // The upgrade card (its number in the window) whose next level costs least of those the diamonds
    // pay for and whose button can be tapped; nothing when none.
    static std::optional<int> CheapestUpgrade(const AutoplaySight& sight);
    static std::string UpgradeButton(int card);

    // The share of the bus's hit points below which the merging bot pays for a prop before a soldier.
    static constexpr double kPropAtHealth = 0.5;

    static constexpr const char* kStartButton = "Win_MainWindow/Root/btnStart";
    static constexpr const char* kAddButton = "Win_BattleWindow/Root/Bottom/btnAdd";
    static constexpr std::string_view kSkillBar = "Win_BattleWindow/Root/Bottom/Skill Bar/";
    static constexpr const char* kReviveAdvert = "Win_GameOverWindow/Root/GameOverPanel/Sorting/btnAd";
    static constexpr const char* kGiveUp = "Win_GameOverWindow/Root/GameOverPanel/Sorting/btnReset";
    static constexpr const char* kCollectAdvert = "Win_GameOverWindow/Root/SettlementPanel/Sorting/btnAd";
    static constexpr const char* kCollect = "Win_GameOverWindow/Root/SettlementPanel/Sorting/btnCollect";
    static constexpr const char* kUpgradeClose = "Win_UpgradeWindow/Root/BG/But_close";
    static constexpr const char* kMapButton = "Win_MainWindow/Root/btnMap";
    static constexpr const char* kPour = "Win_MapWindow/Root/btn_Unlock";
    static constexpr const char* kMapClose = "Win_MapWindow/Root/But_close";
};

} // namespace app
