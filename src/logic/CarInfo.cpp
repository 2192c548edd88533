/*
 * Keeps the bus upgrade level and the run in progress: lanes, hit points, distance, stretch count
 * and opened lanes. The constructor loads them from LocalSave into members, and getters answer
 * from those members. Changes to hit points, distance, stretch count and opened lanes are written
 * through at once, while a lane list given to SetSoldierList waits for SaveWaveInfo or
 * ClearWaveInfo to store it.
 */
#include "logic/CarInfo.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "engine/log/Log.h"
#include "logic/SoldierInfo.h"
#include "logic/TutorialMgr.h"
#include "logic/sdk/SDKBundle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The highest stored stretch count read back: one more, and its reward (count times 20 plus 50), stay
// within an int.
constexpr int kMaxMoveReward = (std::numeric_limits<int>::max() - 50) / 20 - 1;

// A saved level no run reaches reads as the nearest one it does, so the soldier stays on the bus.
void BoundSoldierLevels(std::vector<std::vector<int>>& lanes) {
    for (std::vector<int>& lane : lanes)
        for (int& lv : lane) {
            const int bounded = SoldierInfo::ClampLevel(lv);
            if (bounded == lv) continue;
            engine::Log::Error("CarInfo: the soldier level " + std::to_string(lv) + " under " +
                               std::string(SaveKeys::SoldierLvList) + " is outside 1 to " +
                               std::to_string(SoldierInfo::kMaxSoldierLevel) + ", read as " +
                               std::to_string(bounded));
            lv = bounded;
        }
}

} // namespace

CarInfo::CarInfo() {
    CUR_LEVEL_KEY = SaveKeys::GunCurLevel;
    Init(1);
    upgradeProfit = 0.1f;
    soldierList = LocalSave::GetNestList<std::vector<int>>(SOLDIER_LV_LIST_KEY);
    BoundSoldierLevels(soldierList);
    curHp = GetStoredDouble(CAR_HP_KEY, 100.0);
    if (TutorialMgr::Instance().CurTutorialType == TutorialType::SelectLine1) {
        // Five lanes follow whatever was saved, the last two empty. They come after
        // BoundSoldierLevels has run, so these levels are not checked.
        soldierList.push_back({1, 1});
        soldierList.push_back({1, 1, 1, 1});
        soldierList.push_back({2, 2, 2, 2, 2});
        soldierList.push_back({});
        soldierList.push_back({});
        // The tutorial's lanes stand as a saved run would, and nothing has hurt the new bus yet.
        curHp = GetMaxHp();
    }
    moveDis =
        LocalSave::GetFloatInRange(CAR_MOVE_PROGRESS_KEY, 0.0f, 0.0f, std::numeric_limits<float>::max());
    m_moveReward = LocalSave::GetIntInRange(CAR_MOVE_REWARD_KEY, 0, 0, kMaxMoveReward);
    m_openLines = LocalSave::GetIntInRange(LINE_UNLOCK_KEY, 0, 0, std::numeric_limits<int>::max());
}

double CarInfo::GetUpgradeCost() const {
    // At level 25 the exponent is 2, so the cost is 25 * 4 + 8 * 25 = 300.
    const int level = CurLevel();
    return baseUpgradeCost * std::pow(2.0f, 0.08f * static_cast<float>(level)) + 8.0 * level;
}

double CarInfo::GetMaxHp(int lv) const {
    return baseHp * GetStrength(lv);
}

void CarInfo::UpgradeSuccess() {
    SetCurLevel(CurLevel() + 1);
    SDKBundle::TrackCustomEvent("BUS", {CurLevel()});
}

int CarInfo::GetStepIndex() const {
    // Integer division makes the first step one level short: levels 1 to 9 give 1, level 10 gives
    // 2, and 40 or more stays at 5.
    return std::clamp(CurLevel() / step + 1, 1, 5);
}

int CarInfo::GetMoveReward(bool isAdd) {
    if (isAdd) {
        // The count rises before the reward is worked out. With 2 stretches done, a plain call
        // returns 90, and a call with isAdd returns 110 and leaves the count at 3.
        SetMoveReward(MoveReward() + 1);
        SetMoveDis(0.0f);
    }
    return MoveReward() * 20 + 50;
}

bool CarInfo::CanInitCoin() const {
    // An empty list also passes, so a save without lanes counts as no run.
    return std::all_of(soldierList.begin(), soldierList.end(),
                       [](const std::vector<int>& lane) { return lane.empty(); });
}

void CarInfo::SaveWaveInfo(const std::vector<std::vector<int>>& lvList, double carHp, float distance) {
    soldierList = lvList;
    StoreSoldierList();
    // A relaunch on hit points of 0 or less would start a whole bus and drop the lanes.
    if (carHp > 0.0) SetCurHp(carHp);
    SetMoveDis(distance);
}

void CarInfo::ClearWaveInfo() {
    for (std::vector<int>& lane : soldierList) lane.clear();
    StoreSoldierList();
    // Calls the setter directly because SaveWaveInfo would skip a value of 0 and leave the old hit
    // points stored.
    SetCurHp(0.0);
    SetMoveDis(0.0f);
    SetMoveReward(0);
    m_openLines = 0;
    LocalSave::SetInt(LINE_UNLOCK_KEY, 0);
}

void CarInfo::SetLineOpen(int index) {
    // The range test keeps the shift below the sign bit of an int. A lane already open returns
    // early, which spares a store.
    if (index < 0 || index >= MaxSavedLines || IsLineOpen(index)) return;
    // With lanes 0 and 2 open the set is 5; opening lane 1 makes it 7.
    m_openLines |= 1 << index;
    LocalSave::SetInt(LINE_UNLOCK_KEY, m_openLines);
}

bool CarInfo::IsLineOpen(int index) const {
    return index >= 0 && index < MaxSavedLines && (m_openLines >> index & 1) != 0;
}

void CarInfo::StoreSoldierList() {
    // Lanes {1,1}, {} and {2} become [[1,1],[],[2]], and no lanes at all become []. The member
    // string keeps its capacity between saves.
    std::string& text = m_soldierListText;
    text.assign("[");
    for (std::size_t l = 0; l < soldierList.size(); ++l) {
        if (l > 0) text += ',';
        text += '[';
        for (std::size_t k = 0; k < soldierList[l].size(); ++k) {
            if (k > 0) text += ',';
            // An int takes at most 11 characters with its sign, so to_chars cannot run out of
            // room. It writes no terminator, hence the append up to its end pointer.
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, soldierList[l][k]).ptr;
            text.append(digits, end);
        }
        text += ']';
    }
    text += ']';
    LocalSave::SetString(SOLDIER_LV_LIST_KEY, text);
}

void CarInfo::SetCurHp(double value) {
    curHp = value;
    SetStoredDouble(CAR_HP_KEY, value);
}

void CarInfo::SetMoveDis(float value) {
    moveDis = value;
    LocalSave::SetFloat(CAR_MOVE_PROGRESS_KEY, value);
}

void CarInfo::SetMoveReward(int value) {
    m_moveReward = value;
    LocalSave::SetInt(CAR_MOVE_REWARD_KEY, value);
}
