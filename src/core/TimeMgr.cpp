/*
 * Compares today with the saved last day, first in Init and again when the countdown text is
 * built, and moves the saved day forward once a new one has begun. Init must run before OnUpdate,
 * which counts from the loaded date.
 */
#include "core/TimeMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

void TimeMgr::Init() {
    const std::string text = LocalSave::GetString(SaveKeys::LastDateTime, DateTime::Today().ToGeneralText());
    if (const auto parsed = DateTime::Parse(text)) {
        m_lastDateTime = *parsed;
    } else {
        // A broken save must not stop the boot: count from today.
        engine::Log::Error("TimeMgr: " + std::string(SaveKeys::LastDateTime) + " holds \"" + text +
                           "\", which is not a date; counting days from today");
        m_lastDateTime = DateTime::Today();
    }
    CheckDayInterval();
}

bool TimeMgr::CheckDayInterval() {
    const DateTime today = DateTime::Today();
    // A clock set back before the last recorded day waits for the day after it.
    dayInterval = std::max(0, (today - m_lastDateTime).Days());
    if (dayInterval >= 1) {
        SetLastDateTime(today);
        // Back to zero, or GetNexDayIntervalDes would keep returning "00:00:00" without checking
        // again.
        dayInterval = 0;
        return true;
    }
    return false;
}

void TimeMgr::OnUpdate() {
    secondTime += engine::Time::DeltaTime();
    if (secondTime >= 1.0f) {
        // The excess is dropped: with frames of 0.4 s a tick comes every 1.2 s.
        secondTime = 0.0f;
        Send::SendMsg(SendType::RefreshSecondTime, Payload(GetNexDayIntervalDes()));
    }
}

std::string TimeMgr::GetNexDayIntervalDes() {
    // The check records today, so the zero text shows for one call and the next counts down to
    // tomorrow.
    if (dayInterval >= 1 || CheckDayInterval()) return "00:00:00";
    return (m_lastDateTime.AddDays(1) - DateTime::Now()).ToHms();
}

void TimeMgr::SetLastDateTime(const DateTime& date) {
    m_lastDateTime = date;
    LocalSave::SetString(SaveKeys::LastDateTime, date.ToGeneralText());
}
