#include "logic/CarInfo.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "logic/TutorialMgr.h"
#include "logic/sdk/SDKBundle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The highest stored stretch count read back: one more, and its reward (count times 20 plus 50), stay
// within an int.
constexpr int kMaxMoveReward = (std::numeric_limits<int>::max() - 50) / 20 - 1;

} // namespace

CarInfo::CarInfo() {
    CUR_LEVEL_KEY = SaveKeys::GunCurLevel;
    Init(1);
    upgradeProfit = 0.1f;
    soldierList = LocalSave::GetNestList<std::vector<int>>(SOLDIER_LV_LIST_KEY);
    if (TutorialMgr::Instance().CurTutorialType == TutorialType::SelectLine1) {
        soldierList.push_back({1, 1});
        soldierList.push_back({1, 1, 1, 1});
        soldierList.push_back({2, 2, 2, 2, 2});
        soldierList.push_back({});
        soldierList.push_back({});
    }
    curHp = GetStoredDouble(CAR_HP_KEY, 100.0);
    moveDis =
        LocalSave::GetFloatInRange(CAR_MOVE_PROGRESS_KEY, 0.0f, 0.0f, std::numeric_limits<float>::max());
    m_moveReward = LocalSave::GetIntInRange(CAR_MOVE_REWARD_KEY, 0, 0, kMaxMoveReward);
}

double CarInfo::GetUpgradeCost() const {
    const int level = CurLevel();
    return baseUpgradeCost * std::pow(2.0f, 0.08f * static_cast<float>(level)) + 8.0 * level;
}

double CarInfo::GetMaxHp() const {
    return baseHp * GetStrength(-1);
}

void CarInfo::UpgradeSuccess() {
    SetCurLevel(CurLevel() + 1);
    SDKBundle::TrackCustomEvent("BUS", {CurLevel()});
}

int CarInfo::GetStepIndex() const {
    return std::clamp(CurLevel() / step + 1, 1, 5);
}

int CarInfo::GetMoveReward(bool isAdd) {
    if (isAdd) {
        SetMoveReward(MoveReward() + 1);
        SetMoveDis(0.0f);
    }
    return MoveReward() * 20 + 50;
}

bool CarInfo::CanInitCoin() const {
    return std::all_of(soldierList.begin(), soldierList.end(),
                       [](const std::vector<int>& lane) { return lane.empty(); });
}

void CarInfo::SaveWaveInfo(const std::vector<std::vector<int>>& lvList, double carHp, float distance) {
    soldierList = lvList;
    StoreSoldierList();
    SetCurHp(carHp);
    SetMoveDis(distance);
}

void CarInfo::ClearWaveInfo() {
    for (std::vector<int>& lane : soldierList) lane.clear();
    StoreSoldierList();
    SetCurHp(0.0);
    SetMoveDis(0.0f);
    SetMoveReward(0);
}

void CarInfo::StoreSoldierList() {
    std::string& text = m_soldierListText;
    text.assign("[");
    for (std::size_t l = 0; l < soldierList.size(); ++l) {
        if (l > 0) text += ',';
        text += '[';
        for (std::size_t k = 0; k < soldierList[l].size(); ++k) {
            if (k > 0) text += ',';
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
