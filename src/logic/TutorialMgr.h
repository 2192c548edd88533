#pragma once

#include "core/SaveKeys.h"
#include "core/Singleton.h"
#include "logic/TutorialType.h"

// The first run's tutorial step and the run counter that decides whether the tutorial runs at all.
class TutorialMgr : public Singleton<TutorialMgr> {
public:
    static constexpr const char* GAME_COUNT_KEY = SaveKeys::GameCount;

    // Advanced directly by the lanes, the bus and the battle view. Never saved: a restart is in None.
    TutorialType CurTutorialType = TutorialType::None;

    // On the very first launch (stored count 0) stores "GameCount" 1 at once, so that quitting during
    // the tutorial does not show it again, and starts at SelectLine1; every later launch is in None.
    // A save with progress but no count (an older or edited save) gets the count 1 and no tutorial.
    void Init();
    void Clear() {}

    // The next step; None stays None.
    void Advance();
    bool InTutorial() const { return CurTutorialType != TutorialType::None; }
    int GameCount() const { return m_gameCount; }
    // Stores "GameCount" at once.
    void SetGameCount(int value);

private:
    int m_gameCount = 0;
};
