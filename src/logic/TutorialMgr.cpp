/*
 * Starts the tutorial when the stored game count is 0 and steps through it in enum order.
 */
#include "logic/TutorialMgr.h"

#include "core/LocalSave.h"

void TutorialMgr::Init() {
    m_gameCount = LocalSave::GetInt(GAME_COUNT_KEY, 0);
    if (m_gameCount == 0) {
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
