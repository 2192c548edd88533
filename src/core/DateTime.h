#pragma once

#include "core/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a DateTime's wall-clock value relates to UTC.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time: ticks of 100 ns counted from 0001-01-01 00:00 (proleptic Gregorian) on its
// own clock (local, UTC or unspecified), as the saves store dates. The default value is the minimum date.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : m_ticks(ticks), m_kind(kind) {}
    // Null when a part is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, std::int64_t fractionTicks = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MinValue() { return DateTime(); }

    // The clock of this program: the system clock, moved by ShiftClock.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    // Moves this program's clock as changing the device's date and time would.
    static void ShiftClock(TimeSpan by);
    static void ResetClockShift();

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerSecond % 60); }
    // The same day at 00:00.
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }

    DateTime Add(TimeSpan span) const { return DateTime(m_ticks + span.Ticks(), m_kind); }
    DateTime AddDays(double days) const;
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    // Wall-clock difference; the kinds are not compared.
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(m_ticks - other.m_ticks); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    bool operator==(const DateTime& o) const { return m_ticks == o.m_ticks; }
    auto operator<=>(const DateTime& o) const { return m_ticks <=> o.m_ticks; }

    // An unspecified time counts as UTC for ToLocalTime and as local for ToUniversalTime.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // The round-trip form "2024-05-01T13:45:10.1234567+02:00" ("Z" for UTC, no suffix when unspecified).
    std::string ToRoundTrip() const;
    // The general form "5/1/2024 1:45:10 PM".
    std::string ToGeneralText() const;
    // Reads the round-trip and ISO forms ("2024-05-01", "2024-05-01 13:45", offsets, "Z") and the general
    // form ("5/1/2024", "5/1/2024 1:45 PM"). A time with an offset or "Z" becomes local time. Null when
    // the text is none of these.
    static std::optional<DateTime> Parse(std::string_view text);

private:
    std::int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};
