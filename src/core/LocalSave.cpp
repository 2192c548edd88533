/*
 * Reads and writes typed values in engine::Store and encodes the kinds kept in another form: a
 * bool as an int, a date as text. The plain getters pass on the store's answer, while the InRange
 * getters also check kind and range. A missing key gives the default without a log entry; a bad
 * number is logged first. The two date formats differ on bad text: GetDateTime falls back to the
 * minimum date, GetDate throws.
 */
#include "core/LocalSave.h"

#include "engine/log/Log.h"
#include "engine/store/Store.h"

#include <charconv>
#include <cstdio>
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

namespace {

// Nine significant digits are enough to tell any two floats apart, so a logged value can be
// matched to the stored one; 0.1f shows as 0.100000001.
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void ReportOutOfRange(std::string_view key, const std::string& value, const std::string& min,
                      const std::string& max, const std::string& defaultValue) {
    engine::Log::Error("LocalSave: the number " + value + " under " + std::string(key) + " is outside " +
                       min + " to " + max + ", read as " + defaultValue);
}

// A stored value that is not of the kind the key holds.
void ReportKind(std::string_view key, const char* kind, const std::string& defaultValue) {
    engine::Log::Error("LocalSave: the value under " + std::string(key) + " is not " + kind + ", read as " +
                       defaultValue);
}

} // namespace

int LocalSave::GetIntInRange(std::string_view key, int defaultValue, int min, int max) {
    if (!Store().HasKey(key)) return defaultValue;
    // Two different defaults tell a stored int from a value of another kind.
    const int value = Store().GetInt(key, 0);
    // A stored 0 reads as 0 with either default. A value of another kind gives back whichever
    // default was passed, so 0 and then 1 means that the key holds no int.
    if (value == 0 && Store().GetInt(key, 1) == 1) {
        ReportKind(key, "an int", std::to_string(defaultValue));
        return defaultValue;
    }
    if (value >= min && value <= max) return value;
    ReportOutOfRange(key, std::to_string(value), std::to_string(min), std::to_string(max),
                     std::to_string(defaultValue));
    return defaultValue;
}

float LocalSave::GetFloatInRange(std::string_view key, float defaultValue, float min, float max) {
    if (!Store().HasKey(key)) return defaultValue;
    const float value = Store().GetFloat(key, 0.0f);
    // The same two-default test as in GetIntInRange. A NaN equals neither number, so it passes
    // here and is caught by the range check.
    if (value == 0.0f && Store().GetFloat(key, 1.0f) == 1.0f) {
        ReportKind(key, "a float", NumberText(defaultValue));
        return defaultValue;
    }
    // Every float is exact as a double, so neither the comparison nor the cast back changes the
    // value.
    return static_cast<float>(InRangeOr(key, value, min, max, defaultValue));
}

double LocalSave::InRangeOr(std::string_view key, double value, double min, double max, double defaultValue) {
    // Both comparisons are false for a NaN, which therefore takes the error path without a test of
    // its own.
    if (value >= min && value <= max) return value;
    ReportOutOfRange(key, NumberText(value), NumberText(min), NumberText(max), NumberText(defaultValue));
    return defaultValue;
}

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    if (!Store().HasKey(key)) return defaultValue;
    // The default serves a missing key only; a stored 2 reads as false even when the default is
    // true.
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
    // from_chars accepts neither leading spaces nor a '+', so the view is trimmed by hand first;
    // `text` stays whole for the error message.
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long ticks = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), ticks);
    // The parse must use up the whole text: "12x" stops at the 'x' and throws, as do empty text
    // and a number too long for a long long.
    if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size())
        throw std::invalid_argument("the text \"" + text + "\" under " + std::string(key) +
                                    " is not a tick count");
    // A minus sign gets through the parse, so negative counts are turned away here, before a
    // DateTime is built from them.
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
