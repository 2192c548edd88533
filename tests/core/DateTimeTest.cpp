/*
 * Pins the calendar arithmetic, text forms and clock shift that saved times depend on. Parts or
 * text become an optional value holding ticks of 100 ns and a kind, and that value is written back
 * as round-trip or general text. Invalid input gives an empty result, and a shift moves the
 * current time until it is reset.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(CoreDateTime, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::FromParts(1, 1, 1)->Ticks(), 0);
    // The Unix epoch, as every platform counts it in 100 ns ticks.
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1)->Ticks(), 621355968000000000);
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9999999)->Ticks(), DateTime::MaxTicks);
    const DateTime d = *DateTime::FromParts(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 9);
    // 2023 is not a leap year, so the day is refused rather than carried over to March 1.
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
}

TEST(CoreDateTime, RoundTripTextHasSevenFractionDigitsAndTheKind) {
    const DateTime d = *DateTime::FromParts(2024, 5, 1, 13, 45, 10, 1234567);
    EXPECT_EQ(d.ToRoundTrip(), "2024-05-01T13:45:10.1234567");
    EXPECT_EQ(DateTime(d.Ticks(), DateTimeKind::Utc).ToRoundTrip(), "2024-05-01T13:45:10.1234567Z");
    EXPECT_EQ(DateTime::MinValue().ToRoundTrip(), "0001-01-01T00:00:00.0000000");
    const DateTime local = DateTime::Now();
    const std::string text = local.ToRoundTrip();
    // The date, time and fraction take 27 characters and an offset such as +02:00 takes 6, which
    // makes 33. The ASSERT also guards the reads of index 27 below.
    ASSERT_EQ(text.size(), 33u) << text;
    EXPECT_TRUE(text[27] == '+' || text[27] == '-') << text;
}

TEST(CoreDateTime, ParsesTheRoundTripAndGeneralForms) {
    const DateTime wall = *DateTime::FromParts(2024, 5, 1, 13, 45, 10, 1234567);
    EXPECT_EQ(*DateTime::Parse("2024-05-01T13:45:10.1234567"), wall);
    EXPECT_EQ(DateTime::Parse("2024-05-01T13:45:10.1234567")->Kind(), DateTimeKind::Unspecified);
    const auto fromOffset = DateTime::Parse("2024-05-01T13:45:10.1234567+02:00");
    ASSERT_TRUE(fromOffset);
    EXPECT_EQ(fromOffset->Kind(), DateTimeKind::Local);
    // 13:45 at +02:00 is 11:45 UTC. The comparison uses UTC because the local hour depends on the
    // machine's time zone.
    EXPECT_EQ(fromOffset->ToUniversalTime().Ticks(), wall.Ticks() - 2 * TimeSpan::TicksPerHour);
    EXPECT_EQ(DateTime::Parse("2024-05-01T11:45:10.1234567Z")->ToUniversalTime().Ticks(),
              wall.Ticks() - 2 * TimeSpan::TicksPerHour);
    EXPECT_EQ(*DateTime::Parse("5/1/2024 1:45:10 PM"), *DateTime::FromParts(2024, 5, 1, 13, 45, 10));
    // 12 AM is hour 0 and 12 PM stays hour 12, so adding 12 for every PM would be wrong.
    EXPECT_EQ(*DateTime::Parse("5/1/2024 12:00:00 AM"), *DateTime::FromParts(2024, 5, 1));
    EXPECT_EQ(*DateTime::Parse("5/1/2024 12:30 pm"), *DateTime::FromParts(2024, 5, 1, 12, 30));
    EXPECT_EQ(*DateTime::Parse(" 2024-05-01 "), *DateTime::FromParts(2024, 5, 1));
    EXPECT_EQ(*DateTime::Parse("5/1/2024"), *DateTime::FromParts(2024, 5, 1));
    // An hour of 13 cannot go with PM, an offset needs its minutes, and a year needs its century.
    for (const char* bad : {"", "garbage", "2024-13-01", "2/30/2024", "5/1/2024 13:00 PM", "2024-05-01T25:00",
                            "2024-05-01T10:00:00+2", "5/1/24"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(CoreDateTime, GeneralTextRoundTripsADay) {
    const DateTime midnight = *DateTime::FromParts(2024, 5, 1);
    EXPECT_EQ(midnight.ToGeneralText(), "5/1/2024 12:00:00 AM");
    EXPECT_EQ(DateTime::FromParts(2024, 12, 31, 23, 5, 9)->ToGeneralText(), "12/31/2024 11:05:09 PM");
    // General text stops at whole seconds and carries no offset, so a midnight comes back
    // unchanged but a fraction of a second would not.
    EXPECT_EQ(*DateTime::Parse(midnight.ToGeneralText()), midnight);
    const DateTime today = DateTime::Today();
    EXPECT_EQ(*DateTime::Parse(today.ToGeneralText()), today);
}

TEST(CoreDateTime, ShiftingTheClockMovesNow) {
    const DateTime before = DateTime::Today();
    DateTime::ShiftClock(TimeSpan::FromDays(1));
    EXPECT_EQ((DateTime::Today() - before).Days(), 1);
    DateTime::ResetClockShift();
    EXPECT_EQ(DateTime::Today(), before);
}

TEST(CoreTimeSpan, HmsShowsTheHoursOfTheDayPartWithoutSign) {
    const TimeSpan span(TimeSpan::TicksPerHour + 2 * TimeSpan::TicksPerMinute + 3 * TimeSpan::TicksPerSecond +
                        9);
    EXPECT_EQ(span.ToHms(), "01:02:03");
    EXPECT_EQ((TimeSpan() - span).ToHms(), "01:02:03");
    EXPECT_EQ((TimeSpan::FromDays(1) + span).ToHms(), "01:02:03");
    EXPECT_EQ(TimeSpan().ToHms(), "00:00:00");
    // Parts of a second are cut off, not rounded; otherwise one tick short of a day would show as
    // 00:00:00.
    EXPECT_EQ((TimeSpan::FromDays(1) - TimeSpan(1)).ToHms(), "23:59:59");
}

} // namespace
