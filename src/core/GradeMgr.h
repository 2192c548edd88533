#pragma once

#include "core/Singleton.h"

// The player's grade and experience (framework; the game's flows do not use it).
class GradeMgr : public Singleton<GradeMgr> {
public:
    // The stored grade; maximum experience = grade * 100 + 100; experience 0.
    void Init();
    int CurGrade() const { return m_curGrade; }
    // Stores the grade and sends GradeChange [change, new grade].
    void SetCurGrade(int grade);
    int CurExp() const { return m_curExp; }
    int MaxExp() const { return m_maxExp; }
    // Reaching the maximum raises the grade by one and keeps the remainder; then sends
    // ExpChange [change, experience, maximum].
    void SetCurExp(int exp);

private:
    int m_curGrade = 1;
    int m_curExp = 0;
    int m_maxExp = 200;
};
