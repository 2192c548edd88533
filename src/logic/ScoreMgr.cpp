/*
 * Keeps the run score in memory and the best score in the save. Init must run before the first
 * SetScore, or a low score could replace a higher stored best.
 */
#include "logic/ScoreMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "refdata/TaskType.h"

void ScoreMgr::Init() {
    m_bestScore = LocalSave::GetInt(TaskType::BestScore, 0);
}

void ScoreMgr::SetScore(int score) {
    const int change = score - m_score;
    m_score = score;
    // Done before ScoreChange is sent, so its handlers read an up-to-date best.
    if (m_score > m_bestScore) SetBestScore(m_score);
    Send::SendMsg(SendType::ScoreChange, Payload(change, m_score));
}

void ScoreMgr::SetBestScore(int score) {
    m_bestScore = score;
    LocalSave::SetInt(TaskType::BestScore, score);
    Send::SendMsg(SendType::TaskValueChange, Payload(TaskType::BestScore));
}
