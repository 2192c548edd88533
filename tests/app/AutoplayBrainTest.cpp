/*
 * These tests feed hand-built JSON dumps of the game to the autoplayer and check the tap, lane
 * move or upgrade it picks. `Battle` builds a playable state from `Lanes` and `Button`, a test
 * changes the few fields its case is about, and `See` turns the JSON into the `AutoplaySight` that
 * the brain's static functions take. The expected taps are the centres of the buttons and lanes
 * those helpers place, so helper coordinates and expectations must change together. Most cases sit
 * in tables, where the case name or the dumped lanes identify a failure.
 */
#include "app/AutoplayBrain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using app::AutoplayBrain;
using app::AutoplaySight;
using nlohmann::ordered_json;

// Common start of the HUD button paths in `Battle`. The brain recognises these buttons in the dump
// by path, so a wrong prefix would make purchases vanish from the results.
constexpr const char* kBottom = "Main/UIRoot/NormalPanel/Win_BattleWindow/Root/Bottom/";

// Lanes of three stand points at x = 100, 200, 300 (y 640), the first three unlocked; `levels` are the
// soldiers' levels front first.
ordered_json Lanes(const std::vector<std::vector<int>>& levels) {
    ordered_json lanes = ordered_json::array();
    // Five lanes come out whatever `levels` holds: missing ones are empty, and indexes 3 and 4
    // stay locked. A fourth entry in `levels` thus puts soldiers into a locked lane, which one of
    // the move cases relies on.
    for (std::size_t i = 0; i < 5; ++i) {
        ordered_json soldiers = ordered_json::array();
        if (i < levels.size())
            for (const int lv : levels[i]) soldiers.push_back({{"level", lv}});
        lanes.push_back({{"index", i},
                         {"unlocked", i < 3},
                         {"capacity", 3},
                         {"soldiers", soldiers},
                         {"screen", {100 * (i + 1), 640}}});
    }
    return lanes;
}

// `x` and `y` are the centre, while the dump holds the top left corner and the size. A button at
// (270, 900) is written as x 250, y 880, 40 by 40, and its expected tap is (270, 900) again.
ordered_json Button(const std::string& path, int x, int y) {
    return {{"path", path},
            {"screen", {{"x", x - 20}, {"y", y - 20}, {"width", 40}, {"height", 40}}},
            {"reachable", true}};
}

// A run after the tutorial: in a wave, 60 gold, soldiers at 25, the HUD's buttons on the screen.
ordered_json Battle(const std::vector<std::vector<int>>& levels) {
    // The default 60 gold pays for a soldier at 25 but for no prop, the cheapest being 80. Cases
    // that want a prop or a lack of gold have to set `gold` themselves.
    return {{"gameState", "Battle"},
            {"battleState", "Game"},
            {"tutorial", "None"},
            {"gold", 60.0},
            {"soldierCost", 25.0},
            {"inBattle", true},
            {"inMoveSoldier", 0},
            {"bus", {{"state", "driving"}, {"hp", 200.0}, {"maxHp", 200.0}}},
            {"props",
             {{"SlowDown", {{"on", false}, {"cost", 500.0}}},
              {"Invincible", {{"on", false}, {"cost", 80.0}}},
              {"Missile", {{"on", false}, {"cost", 500.0}}}}},
            {"lanes", Lanes(levels)},
            {"ui",
             {Button(std::string(kBottom) + "btnAdd", 270, 900),
              Button(std::string(kBottom) + "Skill Bar/SlowDown", 60, 800),
              Button(std::string(kBottom) + "Skill Bar/Invincible", 120, 800),
              Button(std::string(kBottom) + "Skill Bar/Missile", 180, 800)}}};
}

AutoplaySight See(const ordered_json& state) {
    return AutoplaySight::Read(state, 540, 960);
}

// Must agree with the `screen` points in `Lanes`: lane 1 is at (200, 640) in both. It returns an
// optional so that it can stand beside `std::nullopt` in the tables.
std::optional<glm::vec2> Lane(int index) {
    return glm::vec2(100.0f * static_cast<float>(index + 1), 640.0f);
}
const std::optional<glm::vec2> kAdd = glm::vec2(270.0f, 900.0f);

TEST(AppAutoplayBrain, TapsWhatTheScreenAsksFor) {
    struct Case {
        std::string name;
        ordered_json state;
        std::optional<glm::vec2> tap;
    };
    std::vector<Case> cases;
    cases.push_back({"home screen: start",
                     {{"gameState", "Main"},
                      {"battleState", "Wait"},
                      {"ui", {Button("Main/UIRoot/NormalPanel/Win_MainWindow/Root/btnStart", 270, 700)}}},
                     glm::vec2(270.0f, 700.0f)});
    // `tutorial` is edited step by step and copied into the table at each push, so a field set for
    // one case stays set for the following ones until it is reset. Reordering these lines changes
    // what later cases test.
    ordered_json tutorial = Battle({{1, 1}, {1}, {2}});
    tutorial["tutorial"] = "SelectLine1";
    cases.push_back({"tutorial: select lane 0", tutorial, Lane(0)});
    // With lane 0 already selected, a second tap on it is not wanted while the step is still
    // SelectLine1. The selection is kept for the MergeSoldier1 case, where the tap goes to the
    // target lane.
    tutorial["lanes"][0]["selected"] = true;
    cases.push_back({"tutorial: no second selection", tutorial, std::nullopt});
    tutorial["tutorial"] = "MergeSoldier1";
    cases.push_back({"tutorial: merge into lane 1", tutorial, Lane(1)});
    tutorial["lanes"][0]["selected"] = false;
    tutorial["tutorial"] = "SelectLine2";
    tutorial["lanes"][1]["merging"] = true;
    cases.push_back({"tutorial: lane 1 still merging", tutorial, std::nullopt});
    tutorial["lanes"][1]["merging"] = false;
    cases.push_back({"tutorial: select lane 1", tutorial, Lane(1)});
    tutorial["tutorial"] = "BuySoldier";
    cases.push_back({"tutorial: buy", tutorial, kAdd});
    tutorial["gold"] = 24.0;
    cases.push_back({"tutorial: buy without the gold", tutorial, std::nullopt});
    // Enough for a soldier or any of the props, so the expected tap on lane 0 shows that the
    // tutorial step takes precedence over spending.
    tutorial["gold"] = 500.0;
    tutorial["tutorial"] = "SelectLine1";
    cases.push_back({"tutorial: its lane, not a purchase", tutorial, Lane(0)});

    cases.push_back({"buys when it can", Battle({{1}, {}, {}}), kAdd});
    ordered_json exact = Battle({{1}, {}, {}});
    exact["gold"] = 25.0;
    cases.push_back({"equal gold buys", exact, kAdd});
    // Same lanes and gold as the case that buys, so only the soldier on its way can hold the
    // purchase back.
    ordered_json flying = Battle({{1}, {}, {}});
    flying["inMoveSoldier"] = 1;
    flying["lanes"][0]["inMove"] = {{{"level", 1}}};
    cases.push_back({"no purchase while a soldier flies", flying, std::nullopt});
    ordered_json merging = Battle({{1}, {2, 2, 2}, {}});
    merging["lanes"][1]["merging"] = true;
    cases.push_back({"no purchase while a lane merges", merging, std::nullopt});
    cases.push_back({"a full bus of mixed lanes: nothing to do", Battle({{1, 2, 2}, {2, 1, 1}, {1, 2, 1}}),
                     std::nullopt});
    cases.push_back({"short of gold: a move",
                     [] {
                         // 10 gold is below the price of 25, which leaves moving. The plan is lane
                         // 1 into lane 0, and as nothing is selected yet the first tap picks the
                         // source, lane 1.
                         ordered_json s = Battle({{1, 1}, {1}, {}});
                         s["gold"] = 10.0;
                         return s;
                     }(),
                     Lane(1)});
    // The second half of the same move: the source is already selected, so the tap goes to the
    // target, lane 0.
    ordered_json chosen = Battle({{1, 1}, {1}, {}});
    chosen["gold"] = 10.0;
    chosen["lanes"][1]["selected"] = true;
    cases.push_back({"a selected source: its target", chosen, Lane(0)});
    // The selected lane holds a 2 that has no partner in lane 0. The expected tap lies away from
    // the lanes, at half the width and a quarter of the height of the 540 by 960 given to `See`.
    ordered_json stale = Battle({{1, 1}, {2}, {}});
    stale["gold"] = 10.0;
    stale["lanes"][1]["selected"] = true;
    cases.push_back({"a selection with no move: the road", stale, glm::vec2(270.0f, 240.0f)});
    // Nine soldiers leave no room to buy, and 90 gold covers only Invincible at 80, since the
    // other two props cost 500.
    ordered_json full = Battle({{1, 2, 3}, {2, 3, 1}, {3, 1, 2}});
    full["gold"] = 90.0;
    cases.push_back({"a full bus: the affordable prop", full, glm::vec2(120.0f, 800.0f)});
    full["inBattle"] = false;
    cases.push_back({"no prop between waves", full, std::nullopt});
    // Back to true before the prop is marked as on; otherwise the case would pass merely because
    // no wave is running.
    full["inBattle"] = true;
    full["props"]["Invincible"]["on"] = true;
    cases.push_back({"no prop already on", full, std::nullopt});
    ordered_json lost = Battle({{1}, {}, {}});
    lost["battleState"] = "WaitRevive";
    lost["bus"]["state"] = "destroyed";
    cases.push_back({"a destroyed bus: nothing", lost, std::nullopt});

    for (const Case& c : cases) {
        const std::optional<glm::vec2> tap = AutoplayBrain::NextTap(See(c.state));
        // The assertion must come before the dereferences below: both optionals are known to hold
        // a value, or both to be empty.
        ASSERT_EQ(tap.has_value(), c.tap.has_value()) << c.name;
        if (tap) {
            EXPECT_EQ(*tap, *c.tap) << c.name;
        }
    }
}

TEST(AppAutoplayBrain, MovesRunsOfEqualSoldiersTowardAFullLane) {
    struct Case {
        std::vector<std::vector<int>> lanes; // front first
        std::optional<std::pair<int, int>> move;
    };
    // Pairs are source and target. The run that moves is the one at the back: {2, 1, 1} beside an
    // empty lane 1 sends its two 1s there and keeps the 2. Room counts as well: in the last row
    // two 2s would need to join {3, 2}, which has one free place of three, so nothing moves.
    const Case cases[] = {
        {{{1}, {1}, {}}, std::pair{1, 0}},           // equal pure lanes: into the lower index
        {{{1}, {1, 1}, {}}, std::pair{0, 1}},        // into the fuller one, completing it
        {{{1, 1}, {1}, {}}, std::pair{1, 0}},        // and never back
        {{{2, 1}, {1}, {}}, std::pair{0, 1}},        // a mixed lane's back run joins its kind
        {{{2, 1, 1}, {}, {}}, std::pair{0, 1}},      // or splits off onto an empty lane
        {{{2, 1}, {1, 1}, {2}}, std::pair{0, 1}},    // completing beats splitting
        {{{1}, {2}, {3}}, std::nullopt},             // nothing of a kind to join
        {{{1, 1, 1}, {1}, {}}, std::nullopt},        // a lane about to merge is neither source nor target
        {{{1, 2}, {}, {}}, std::pair{0, 1}},         // the different front stays
        {{{2, 2}, {}, {}}, std::nullopt},            // a pure lane is not moved onto an empty one
        {{{1}, {}, {}, {1}}, std::nullopt},          // a locked lane is not played
        {{{1, 2}, {3, 2}, {4}}, std::pair{0, 1}},    // onto a mixed lane's run: the source is left pure
        {{{1, 3}, {3, 2}, {4, 2}}, std::pair{1, 2}}, // not to leave a mixture behind
        {{{1, 2, 2}, {3, 2}, {4}}, std::nullopt},    // nor only part of the run
    };
    for (const Case& c : cases) {
        const std::optional<AutoplayBrain::Move> move = AutoplayBrain::PlanMove(See(Battle(c.lanes)));
        const std::string name = ordered_json(c.lanes).dump();
        ASSERT_EQ(move.has_value(), c.move.has_value()) << name;
        if (move) {
            EXPECT_EQ(std::pair(move->from, move->to), *c.move) << name;
        }
    }
}

TEST(AppAutoplayBrain, EachStrategySpendsTheGoldItsOwnWay) {
    using Strategy = AutoplayBrain::Strategy;
    // These lanes offer a move, lane 0 into lane 1, and 600 gold also pays for a soldier or any
    // prop. What gets tapped therefore depends on the strategy alone.
    ordered_json rich = Battle({{1}, {1, 1}, {}});
    rich["gold"] = 600.0;
    ordered_json poor = Battle({{1}, {1, 1}, {}});
    // Below the soldier's price, while the move is still open. Buy and Props are expected to do
    // nothing here, which shows that they ignore it.
    poor["gold"] = 20.0;
    // Sorted lanes: nothing to move.
    ordered_json sortedRich = Battle({{2, 2}, {}, {}});
    sortedRich["gold"] = 600.0;
    // Copied after the gold is set, and `hurtShort` is copied from this one in turn, so it
    // inherits the damaged bus and differs only in its gold.
    ordered_json hurtRich = sortedRich;
    hurtRich["bus"]["hp"] = 90.0; // of 200
    ordered_json hurtShort = hurtRich;
    hurtShort["gold"] = 70.0; // the cheapest prop costs 80
    struct Case {
        const char* name;
        Strategy strategy;
        // A reference, so the states above must outlive the table; they are locals of the same
        // test.
        const ordered_json& state;
        std::optional<glm::vec2> tap;
    };
    // With 600 gold the prop cases expect the tap at (60, 800), SlowDown for 500, although
    // Invincible is cheaper at 80.
    const Case cases[] = {
        {"merge sorts first", Strategy::Merge, rich, Lane(0)},
        {"then buys a soldier while the bus is whole", Strategy::Merge, sortedRich, kAdd},
        {"pays for a prop first once it is hurt", Strategy::Merge, hurtRich, glm::vec2(60.0f, 800.0f)},
        {"and buys a soldier when no prop is in reach", Strategy::Merge, hurtShort, kAdd},
        {"buy never moves a soldier", Strategy::Buy, rich, kAdd},
        {"nor buys a prop", Strategy::Buy, poor, std::nullopt},
        {"props buys no soldier", Strategy::Props, rich, glm::vec2(60.0f, 800.0f)},
        {"nor moves one", Strategy::Props, poor, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoplayBrain::NextTap(See(c.state), c.strategy), c.tap) << c.name;
    for (const char* name : {"merge", "buy", "props"})
        EXPECT_TRUE(AutoplayBrain::StrategyNamed(name)) << name;
    // Strategy names are case-sensitive: "buy" is known, "Buy" is not.
    EXPECT_FALSE(AutoplayBrain::StrategyNamed("Buy"));
}

TEST(AppAutoplayBrain, MovesOnlyRunsOfOneGunWhereTheDumpNamesThem) {
    // Two levels with one gun travel together: moving the back one would carry the other along.
    ordered_json state = Battle({{}, {1}, {}});
    // Replaces the soldiers from `Lanes`, which carry no `gun`. By level alone the 2 at the back
    // of lane 0 would join the 2 in lane 1; the shared gun makes both soldiers of lane 0 one
    // group, so no move is planned.
    state["lanes"][0]["soldiers"] = {{{"level", 1}, {"gun", "Pistol"}}, {{"level", 2}, {"gun", "Pistol"}}};
    state["lanes"][1]["soldiers"] = {{{"level", 2}, {"gun", "Pistol"}}};
    EXPECT_FALSE(AutoplayBrain::PlanMove(See(state)).has_value());
    // Only the front soldier's gun changes, which is enough to free the one behind it.
    state["lanes"][0]["soldiers"][0]["gun"] = "ShotGun";
    const std::optional<AutoplayBrain::Move> move = AutoplayBrain::PlanMove(See(state));
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(std::pair(move->from, move->to), std::pair(0, 1));
}

TEST(AppAutoplayBrain, ReadsAnIncompleteDumpWithoutActing) {
    // The texts are valid JSON, so parsing succeeds and the reading itself is tested: an empty
    // object, an array at the root, values of the wrong type, and a running battle without lanes,
    // gold or buttons.
    for (const char* text : {"{}", "[]", R"({"gameState": 3, "lanes": {"x": 1}, "ui": [1, null]})",
                             R"({"gameState": "Battle", "battleState": "Game", "tutorial": "None"})"}) {
        const AutoplaySight sight = See(ordered_json::parse(text));
        EXPECT_FALSE(AutoplayBrain::NextTap(sight).has_value()) << text;
    }
}

// A building's collect button counts as shown only where a tap reaches it: not under the map's header.
TEST(AppAutoplayBrain, SeesACollectButtonOnlyWhereATapReachesIt) {
    const std::string panel = "Pool/Map(Clone)/Build/Build_0_House/Collect coins/Canvas/unlock";
    // The building and the `ui` entry share one path, which ties them together. The building's
    // `screen` is a plain point, the button's a rectangle around that same point.
    ordered_json city = {{"builds",
                          {{{"unlocked", true},
                            {"collectReady", true},
                            {"path", panel},
                            {"screen", {{"x", 200}, {"y", 60}}}}}},
                         {"ui", {Button(panel, 200, 60)}}};
    ASSERT_EQ(See(city).builds.size(), 1u);
    EXPECT_EQ(See(city).builds[0].collect, glm::vec2(200, 60));
    city["ui"][0]["reachable"] = false;
    EXPECT_FALSE(See(city).builds[0].collect.has_value());
    // The building still reports `collectReady`, but without a matching `ui` entry there is
    // nothing to tap.
    city["ui"] = ordered_json::array();
    EXPECT_FALSE(See(city).builds[0].collect.has_value());
}

TEST(AppAutoplayBrain, BuysTheCheapestUpgradeItCanAffordAndTap) {
    const auto card = [](int i) { return AutoplayBrain::UpgradeButton(i); };
    struct Case {
        const char* name;
        double diamond;
        ordered_json costs;
        std::vector<int> shown; // cards whose button is on the screen
        std::optional<int> want;
    };
    // `want` is the index of the card. With 60 diamonds and prices 40, 35 and 50 it is 1; when
    // card 1 is not shown, the next cheapest on the screen is card 0 at 40. A null price stands
    // for a card that cannot be bought.
    const Case cases[] = {
        {"cheapest of the affordable", 60.0, {40.0, 35.0, 50.0}, {0, 1, 2}, 1},
        {"a locked gun has no price", 60.0, {40.0, 35.0, nullptr}, {0, 1, 2}, 1},
        {"too dear", 30.0, {40.0, 35.0, 50.0}, {0, 1, 2}, std::nullopt},
        {"exactly the price", 35.0, {40.0, 35.0, 50.0}, {0, 1, 2}, 1},
        {"the cheapest is off the screen", 60.0, {40.0, 35.0, 50.0}, {0, 2}, 0},
        {"no cards", 60.0, ordered_json::array(), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        ordered_json state = {
            {"diamond", c.diamond}, {"upgradeCosts", c.costs}, {"ui", ordered_json::array()}};
        // Cards are 100 apart and buttons 40 high, so their rectangles do not overlap.
        for (const int i : c.shown) state["ui"].push_back(Button(card(i), 270, 200 + 100 * i));
        EXPECT_EQ(AutoplayBrain::CheapestUpgrade(See(state)), c.want) << c.name;
    }
}

} // namespace
