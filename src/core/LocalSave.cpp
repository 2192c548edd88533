#include "core/LocalSave.h"

#include "engine/log/Log.h"
#include "engine/store/Store.h"

#include <charconv>
#include <stdexcept>

namespace {
engine::Store& Store() {
    return engine::Store::Instance();
}
} // namespace

int LocalSave::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string LocalSave::GetString(std::string_view key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    if (!Store().HasKey(key)) return defaultValue;
    return Store().GetInt(key, 0) == 1;
}

bool LocalSave::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void LocalSave::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

void LocalSave::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void LocalSave::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

void LocalSave::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

DateTime LocalSave::GetDateTime(std::string_view key) {
    if (!Store().HasKey(key)) return DateTime::MinValue();
    return DateTime::Parse(Store().GetString(key, "")).value_or(DateTime::MinValue());
}

void LocalSave::SetDateTime(std::string_view key, const DateTime& value) {
    SetString(key, value.ToRoundTrip());
}

DateTime LocalSave::GetDate(std::string_view key) {
    if (!Store().HasKey(key)) return DateTime::MinValue();
    const std::string text = Store().GetString(key, "");
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long ticks = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), ticks);
    if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size())
        throw std::invalid_argument("the text \"" + text + "\" under " + std::string(key) +
                                    " is not a tick count");
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw std::invalid_argument("the tick count under " + std::string(key) + " is outside the calendar");
    return DateTime(ticks);
}

void LocalSave::SetDate(std::string_view key, const DateTime& date) {
    SetString(key, std::to_string(date.Ticks()));
}

void LocalSave::ReportBadList(std::string_view key, const std::string& text) {
    engine::Log::Error("LocalSave: the text under " + std::string(key) +
                       " is not a JSON list, read as empty: " + text);
}

void LocalSave::SaveAll() {
    Store().Flush();
}

void LocalSave::DeleteAll() {
    Store().DeleteAll();
}
