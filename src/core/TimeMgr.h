#pragma once

#include "core/DateTime.h"
#include "core/Singleton.h"

#include <string>

// Tracks calendar days (the last recorded day is saved) and sends the once-a-second tick with the time
// left to the next day while the city is shown.
class TimeMgr : public Singleton<TimeMgr> {
public:
    DateTime m_lastDateTime;
    float secondTime = 1.0f; // so that the first update ticks at once
    int dayInterval = 0;

    void Init();
    // A new day since the last recorded one: records today and returns true.
    bool CheckDayInterval();
    // Every frame while the battle state is City.
    void OnUpdate();
    // "00:00:00" on a new day, else the time until one day after the last recorded day as "hh:mm:ss".
    std::string GetNexDayIntervalDes();

    const DateTime& LastDateTime() const { return m_lastDateTime; }
    // Stores the date as its general text.
    void SetLastDateTime(const DateTime& date);
};
