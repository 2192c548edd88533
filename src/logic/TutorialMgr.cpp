#include "logic/TutorialMgr.h"

#include "core/LocalSave.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// What any played run leaves in the save: a run under way or ended, diamonds, an upgrade. A save
// without a game count but with any of these is a player's, not a fresh install's.
constexpr std::array<std::string_view, 7> kProgressKeys = {
    SaveKeys::Wave,         SaveKeys::BestWave,    SaveKeys::SoldierLvList, SaveKeys::Cost,
    SaveKeys::GoldCurLevel, SaveKeys::GunCurLevel, SaveKeys::Diamond,
};

bool HasProgress() {
    return std::any_of(kProgressKeys.begin(), kProgressKeys.end(),
                       [](std::string_view key) { return LocalSave::HasKey(key); });
}

} // namespace

void TutorialMgr::Init() {
    m_gameCount = LocalSave::GetInt(GAME_COUNT_KEY, 0);
    if (m_gameCount == 0 && HasProgress()) {
        // The count is set as a finished first launch would have it; the tutorial's lanes would
        // join the player's own.
        SetGameCount(1);
        CurTutorialType = TutorialType::None;
    } else if (m_gameCount == 0) {
        SetGameCount(1);
        CurTutorialType = TutorialType::SelectLine1;
    } else {
        CurTutorialType = TutorialType::None;
    }
}

void TutorialMgr::SetGameCount(int value) {
    m_gameCount = value;
    LocalSave::SetInt(GAME_COUNT_KEY, value);
}

void TutorialMgr::Advance() {
    // Relies on None directly following BuySoldier: 4 + 1 ends the tutorial, and the check keeps
    // it there.
    if (CurTutorialType != TutorialType::None)
        CurTutorialType = static_cast<TutorialType>(static_cast<int>(CurTutorialType) + 1);
}
