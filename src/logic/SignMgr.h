#pragma once

#include "core/DateTime.h"
#include "core/Singleton.h"

#include <vector>

class RefSign;

// The daily sign-in: days since the last sign-in and the count of days signed (framework; the sign-in
// table is not loaded by the game, so the list stays empty).
class SignMgr : public Singleton<SignMgr> {
public:
    // Whole days since the stored last sign-in date (a missing or unreadable date counts from the
    // minimum date); one entry per sign-in row.
    void Init();
    int DayInterval() const { return m_dayInterval; }
    const DateTime& LastSignedTime() const { return m_lastSignedTime; }
    const std::vector<const RefSign*>& Entries() const { return m_entries; }

    int SignInDay() const { return m_signInDay; }
    // Stores it under the name of TaskType::SignInDay, sends SignDayChange [count] and
    // TaskValueChange [TaskType::SignInDay].
    void SetSignInDay(int count);

private:
    DateTime m_lastSignedTime;
    int m_dayInterval = 0;
    int m_signInDay = 0;
    std::vector<const RefSign*> m_entries;
};
