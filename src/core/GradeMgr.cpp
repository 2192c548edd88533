/*
 * Keeps grade and experience in step; only the grade is saved, so Init starts the experience at 0
 * again.
 */
#include "core/GradeMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"

void GradeMgr::Init() {
    m_curGrade = LocalSave::GetInt(SaveKeys::Grade, SaveKeys::GradeDefault);
    m_maxExp = m_curGrade * 100 + 100;
    m_curExp = 0;
}

void GradeMgr::SetCurGrade(int grade) {
    const int change = grade - m_curGrade;
    m_curGrade = grade;
    m_maxExp = grade * 100 + 100;
    LocalSave::SetInt(SaveKeys::Grade, grade);
    Send::SendMsg(SendType::GradeChange, Payload(change, grade));
}

void GradeMgr::SetCurExp(int exp) {
    const int change = exp - m_curExp;
    if (exp >= m_maxExp) {
        // Taken before SetCurGrade moves the maximum: at grade 1, 230 of 200 leaves 30, and the
        // maximum becomes 300.
        const int remainder = exp - m_maxExp;
        SetCurGrade(m_curGrade + 1);
        exp = remainder;
    }
    m_curExp = exp;
    Send::SendMsg(SendType::ExpChange, Payload(change, m_curExp, m_maxExp));
}
