#include "app/AutoplayBrain.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

using Lane = AutoplaySight::Lane;
using Soldier = AutoplaySight::Soldier;

bool SameGun(const Soldier& a, const Soldier& b) {
    // Equal levels carry equal guns; where the dump names the guns, they decide.
    return a.gun.empty() || b.gun.empty() ? a.level == b.level : a.gun == b.gun;
}

// A lane the game lets the player tap as a source or a target.
bool Selectable(const Lane& lane) {
    if (!lane.unlocked || lane.merging || lane.arriving > 0) return false;
    const auto& s = lane.soldiers;
    const bool aboutToMerge =
        lane.Full() && s.size() >= 2 &&
        std::all_of(s.begin(), s.end(), [&](const Soldier& o) { return SameGun(o, s.front()); });
    return !aboutToMerge;
}

// How many soldiers at the back of the lane carry the last soldier's gun: the run a move takes along.
int TrailingRun(const Lane& lane) {
    const auto& s = lane.soldiers;
    int run = 0;
    for (auto it = s.rbegin(); it != s.rend() && SameGun(*it, s.back()); ++it) ++run;
    return run;
}

bool AllLevel(const Lane& lane, int level) {
    return std::all_of(lane.soldiers.begin(), lane.soldiers.end(),
                       [&](const Soldier& o) { return o.level == level; });
}

std::optional<glm::vec2> LaneTap(const AutoplaySight& sight, int index) {
    for (const Lane& lane : sight.lanes)
        if (lane.index == index) return lane.screen;
    return std::nullopt;
}

const Lane* Selected(const AutoplaySight& sight) {
    for (const Lane& lane : sight.lanes)
        if (lane.selected) return &lane;
    return nullptr;
}

const Lane* LaneAt(const AutoplaySight& sight, int index) {
    for (const Lane& lane : sight.lanes)
        if (lane.index == index) return &lane;
    return nullptr;
}

std::optional<glm::vec2> Tutorial(const AutoplaySight& sight) {
    const Lane* selected = Selected(sight);
    auto tapLane = [&](int index, bool wantSelection) -> std::optional<glm::vec2> {
        if ((selected != nullptr) != wantSelection) return std::nullopt;
        const Lane* lane = LaneAt(sight, index);
        if (!lane || !Selectable(*lane)) return std::nullopt;
        if (!wantSelection && lane->soldiers.empty()) return std::nullopt;
        return lane->screen;
    };
    if (sight.tutorial == "SelectLine1") return tapLane(0, false);
    if (sight.tutorial == "MergeSoldier1") return tapLane(1, true);
    if (sight.tutorial == "SelectLine2") return tapLane(1, false);
    if (sight.tutorial == "MergeSoldier2") return tapLane(2, true);
    if (sight.tutorial == "BuySoldier" && sight.inMoveSoldier == 0 && sight.gold >= sight.soldierCost)
        return sight.Button(AutoplayBrain::kAddButton);
    return std::nullopt;
}

// The prop buttons are the skill bar's children, named after their props.
std::optional<glm::vec2> Prop(const AutoplaySight& sight) {
    if (!sight.inBattle) return std::nullopt;
    for (const AutoplaySight::Prop& prop : sight.props) {
        if (prop.on || prop.cost <= 0.0 || sight.gold < prop.cost) continue;
        if (auto button = sight.Button(std::string(AutoplayBrain::kSkillBar) + prop.name)) return button;
    }
    return std::nullopt;
}

} // namespace

bool AutoplayBrain::CanBuy(const AutoplaySight& sight) {
    if (sight.inMoveSoldier > 0 || sight.gold < sight.soldierCost) return false;
    bool room = false;
    for (const Lane& lane : sight.lanes) {
        if (!lane.unlocked) continue;
        if (lane.merging) return false;
        room = room || !lane.Full();
    }
    return room;
}

std::optional<AutoplayBrain::Move> AutoplayBrain::PlanMove(const AutoplaySight& sight) {
    std::optional<Move> best;
    int bestScore = 0;
    for (const Lane& from : sight.lanes) {
        if (!Selectable(from) || from.soldiers.empty()) continue;
        const int run = TrailingRun(from);
        const Soldier& back = from.soldiers.back();
        const auto size = static_cast<int>(from.soldiers.size());
        // A run of mixed levels would only move the mixture elsewhere.
        if (!std::all_of(from.soldiers.end() - run, from.soldiers.end(),
                         [&](const Soldier& o) { return o.level == back.level; }))
            continue;
        const bool mixed = run < size;
        // What stays behind is of one level: the move leaves a pure lane.
        const bool leavesPure =
            std::all_of(from.soldiers.begin(), from.soldiers.end() - run,
                        [&](const Soldier& o) { return o.level == from.soldiers.front().level; });
        for (const Lane& to : sight.lanes) {
            if (to.index == from.index || !Selectable(to)) continue;
            const int free = to.capacity - static_cast<int>(to.soldiers.size()) - to.arriving;
            if (free <= 0) continue;
            int score = 0;
            if (to.soldiers.empty()) {
                // Splitting a mixed lane leaves two purer ones; moving a pure one changes nothing.
                if (!mixed) continue;
                score = 2;
            } else if (AllLevel(to, back.level)) {
                if (!SameGun(to.soldiers.back(), back)) continue;
                const auto toSize = static_cast<int>(to.soldiers.size());
                // Pure lanes fill the fuller one (the lower index on a tie), so no move is undone.
                if (!mixed && (size > toSize || (size == toSize && from.index < to.index))) continue;
                score = run >= free ? 4 : 3;
            } else {
                // Onto a mixed lane's run of the same level, only when the whole run goes and the source
                // is left pure: every such move leaves one mixed lane fewer.
                if (!mixed || !leavesPure || run > free || to.soldiers.back().level != back.level ||
                    !SameGun(to.soldiers.back(), back))
                    continue;
                score = 1;
            }
            if (score > bestScore) {
                bestScore = score;
                best = Move{from.index, to.index};
            }
        }
    }
    return best;
}

std::optional<glm::vec2> AutoplayBrain::EmptyPoint(const AutoplaySight& sight) {
    const auto w = static_cast<float>(sight.width);
    const auto h = static_cast<float>(sight.height);
    for (const float y : std::array{0.25f, 0.35f, 0.15f}) {
        const glm::vec2 point(w * 0.5f, h * y);
        bool nearLane = false;
        for (const Lane& lane : sight.lanes)
            nearLane = nearLane || (lane.screen.y - point.y) * (lane.screen.y - point.y) < h * h * 0.01f;
        if (!nearLane && sight.ScreenFree(point)) return point;
    }
    return std::nullopt;
}

std::string AutoplayBrain::UpgradeButton(int card) {
    return "Win_UpgradeWindow/Root/BG/Image/Sorting/Upgrade Project " + std::to_string(card) + "/But_upgrade";
}

std::optional<int> AutoplayBrain::CheapestUpgrade(const AutoplaySight& sight) {
    std::optional<int> best;
    for (std::size_t i = 0; i < sight.upgradeCosts.size(); ++i) {
        const std::optional<double>& cost = sight.upgradeCosts[i];
        if (!cost || *cost > sight.diamond) continue;
        if (best && *cost >= *sight.upgradeCosts[static_cast<std::size_t>(*best)]) continue;
        if (sight.Button(UpgradeButton(static_cast<int>(i)))) best = static_cast<int>(i);
    }
    return best;
}

std::optional<AutoplayBrain::Strategy> AutoplayBrain::StrategyNamed(std::string_view name) {
    if (name == "merge") return Strategy::Merge;
    if (name == "buy") return Strategy::Buy;
    if (name == "props") return Strategy::Props;
    return std::nullopt;
}

std::optional<glm::vec2> AutoplayBrain::NextTap(const AutoplaySight& sight, Strategy strategy) {
    if (sight.gameState == "Main" && sight.battleState == "Wait") return sight.Button(kStartButton);
    if (sight.gameState != "Battle" || sight.battleState != "Game" || !sight.busAlive) return std::nullopt;
    if (!sight.tutorial.empty() && sight.tutorial != "None") return Tutorial(sight);
    if (strategy == Strategy::Props) return Prop(sight);
    if (strategy == Strategy::Buy) return CanBuy(sight) ? sight.Button(kAddButton) : std::nullopt;
    const std::optional<Move> move = PlanMove(sight);
    if (const Lane* selected = Selected(sight)) {
        if (move && move->from == selected->index) return LaneTap(sight, move->to);
        return EmptyPoint(sight);
    }
    // Sorting first: a purchase spreads new soldiers over the lanes with room.
    if (move) return LaneTap(sight, move->from);
    // Once the bus is hurt, a prop the gold pays for does more for the wave than one more soldier.
    if (sight.busHp < kPropAtHealth * sight.busMaxHp)
        if (auto prop = Prop(sight)) return prop;
    if (CanBuy(sight))
        if (auto add = sight.Button(kAddButton)) return add;
    return Prop(sight);
}

} // namespace app
