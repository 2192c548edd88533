/*
 * Restores the daily sign-in state from the local save and writes the count of signed days back.
 * Init fills the fields that the getters return, so it has to run before them. SetSignInDay saves
 * the count before sending its messages, because TaskMgr answers TaskValueChange by reading the
 * value from the save.
 */
#include "logic/SignMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "engine/log/Log.h"
#include "refdata/RefSign.h"
#include "refdata/TaskType.h"

#include <algorithm>

void SignMgr::Init() {
    m_lastSignedTime = DateTime::MinValue();
    if (LocalSave::HasKey(SaveKeys::LastSignedTime)) {
        const std::string text = LocalSave::GetString(SaveKeys::LastSignedTime, "");
        if (const auto parsed = DateTime::Parse(text))
            m_lastSignedTime = *parsed;
        else
            engine::Log::Error("SignMgr: " + std::string(SaveKeys::LastSignedTime) + " holds \"" + text +
                               "\", which is not a date; counted as never signed in");
    }
    // A clock set back before the last sign-in counts as that day: no second sign-in.
    m_dayInterval = std::max(0, (DateTime::Today() - m_lastSignedTime.Date()).Days());
    m_signInDay = LocalSave::GetInt(TaskType::SignInDay, 0);
    // Cleared first so that a second Init does not double the list. The entries only point at
    // records owned by RefSign::cacheMap.
    m_entries.clear();
    for (const auto& entry : RefSign::cacheMap) m_entries.push_back(entry.record.get());
}

void SignMgr::SetSignInDay(int count) {
    m_signInDay = count;
    LocalSave::SetInt(TaskType::SignInDay, count);
    Send::SendMsg(SendType::SignDayChange, Payload(count));
    Send::SendMsg(SendType::TaskValueChange, Payload(TaskType::SignInDay));
}
