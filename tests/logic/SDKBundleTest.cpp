/*
 * Sends events through SDKBundle's static calls and reads back the JSON lines they leave in the
 * analytics file. The output is shared by those calls: SetOutput decides where later events go, so
 * the order of calls matters. Most comparisons leave the time out, because that field differs from
 * run to run.
 */
#include "LogicFixture.h"

#include "core/DateTime.h"
#include "logic/sdk/SDKBundle.h"

namespace {

class LogicSDKBundle : public LogicFixture {};

TEST_F(LogicSDKBundle, EachEventIsOneJsonLineFlushedAtOnce) {
    SDKBundle::TrackCustomEvent("GameFail", {9, 2});
    // Read while the file is still open: nothing waits in a buffer.
    std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "GameFail");
    EXPECT_EQ(events[0]["values"], nlohmann::json({9, 2}));
    const std::string time = events[0]["time"];
    const std::optional<DateTime> when = DateTime::Parse(time);
    ASSERT_TRUE(when.has_value()) << time;
    EXPECT_EQ(time.back(), 'Z');
    // A minute allows for a slow run, yet a local time marked Z by mistake would normally miss it
    // by far.
    EXPECT_LT(std::abs((DateTime::Now() - *when).TotalSeconds()), 60.0);

    SDKBundle::TrackCustomEvent("Pistol", {nlohmann::json("x"), 2.5});
    SDKBundle::LevelTotalEvent();
    EXPECT_EQ(EventsWithoutTime(), (std::vector<nlohmann::json>{{{"name", "GameFail"}, {"values", {9, 2}}},
                                                                {{"name", "Pistol"}, {"values", {"x", 2.5}}},
                                                                {{"name", "level_Total_Count"},
                                                                 {"values", nlohmann::json::array()}}}));
}

TEST_F(LogicSDKBundle, AnOutputKeepsWhatEarlierRunsWrote) {
    SDKBundle::TrackCustomEvent("BUS", {2});
    SDKBundle::SetOutput("");
    SDKBundle::TrackCustomEvent("dropped", {});
    SDKBundle::SetOutput(AnalyticsPath());
    // Opening the same path again appends: the event with 2 stays first and this one follows, with
    // "dropped" absent between them, which makes two.
    SDKBundle::TrackCustomEvent("BUS", {3});
    const std::vector<nlohmann::json> events = EventsWithoutTime();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["values"], nlohmann::json({3}));
}

TEST_F(LogicSDKBundle, AnOutputThatCannotBeOpenedIsReportedAndEventsAreDropped) {
    SDKBundle::SetOutput((Dir() / "missing" / "analytics.jsonl").string());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    SDKBundle::TrackCustomEvent("BUS", {2});
    EXPECT_FALSE(std::filesystem::exists(Dir() / "missing"));
}

} // namespace
