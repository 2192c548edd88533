#pragma once

#include "core/Singleton.h"

// The run score and the stored best score (framework; the game's flows do not use it).
class ScoreMgr : public Singleton<ScoreMgr> {
public:
    void Init();
    int Score() const { return m_score; }
    // A score above the best raises the best; then sends ScoreChange [change, score].
    void SetScore(int score);
    int BestScore() const { return m_bestScore; }
    // Stores it under the name of TaskType::BestScore and sends TaskValueChange [TaskType::BestScore].
    void SetBestScore(int score);

private:
    int m_score = 0;
    int m_bestScore = 0;
};
