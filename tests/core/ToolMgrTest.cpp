/*
 * Fixes the conventions of the geometry, canvas and random helpers in ToolMgr: which way angles
 * turn, where the canvas origin lies and which ends of a range count. The geometry tests need only
 * plain values, while the projection test builds its own engine to get a camera. The random tests
 * draw many times and compare the set of results, which catches missing values as well as values
 * out of range.
 */
#include "CoreFixture.h"

#include "engine/input/Input.h"
#include "engine/view/Camera.h"
#include "logic/ToolMgr.h"

#include <glm/geometric.hpp>

#include <set>
#include <vector>

namespace {

TEST(CoreToolMgr, SignedAngleBetweenIsInZeroTo360) {
    const glm::vec3 up(0, 1, 0), forward(0, 0, 1);
    struct Case {
        glm::vec3 a, b;
        float angle;
    };
    // About +Y, the turn from +Z to +X is 90 and to -X is 270. Vectors with the same direction
    // give 360 instead of 0, and so does a zero vector.
    const Case cases[] = {
        {forward, forward, 360},      {{1, 2, 3}, {2, 4, 6}, 360}, {forward, -forward, 180},
        {forward, {1, 0, 0}, 90},     {forward, {-1, 0, 0}, 270},  {forward, {1, 0, 1}, 45},
        {glm::vec3(0), forward, 360},
    };
    for (const Case& c : cases) EXPECT_NEAR(ToolMgr::SignedAngleBetween(c.a, c.b, up), c.angle, 1e-3f);
    // Flipping the axis reverses the turn: 360 - 90 = 270.
    EXPECT_NEAR(ToolMgr::SignedAngleBetween(forward, {1, 0, 0}, -up), 270, 1e-3f);
}

TEST(CoreToolMgr, ParabolaPathRunsFromStartToEndRaisedInTheMiddle) {
    const glm::vec3 start(0, 0, 0), end(10, 2, 0);
    const std::vector<glm::vec3> path = ToolMgr::CalculateParabolaPath(start, end, 6, 10);
    // Ten segments need eleven points, as both ends are included.
    ASSERT_EQ(path.size(), 11u);
    EXPECT_NEAR(glm::distance(path.front(), start), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(path.back(), end), 0, 1e-5f);
    EXPECT_NEAR(path[5].x, 5, 1e-5f);
    // Half-way, the straight line is at y 1, and the full height of 6 is added there.
    EXPECT_NEAR(path[5].y, 1 + 6, 1e-5f);
    // t is clamped for the straight part only.
    EXPECT_NEAR(ToolMgr::Parabola(start, end, 6, 1.5f).x, 10, 1e-5f);
    // The straight part stays at the end, y 2, while the arch goes on below it: the height is
    // added once at 0.5 and taken away once at 1.5, as a sine over half a turn per unit does.
    EXPECT_NEAR(ToolMgr::Parabola(start, end, 6, 1.5f).y, 2 - 6, 1e-4f);
}

TEST(CoreToolMgr, GetRotPosTurnsAboutTheCentreInTheChosenPlane) {
    const glm::vec3 c(1, 1, 1);
    const glm::vec3 flat = ToolMgr::GetRotPos({2, 1, 1}, c, 90, true);
    EXPECT_NEAR(glm::distance(flat, glm::vec3(1, 1, 2)), 0, 1e-5f);
    // The upright turn happens in x and y: the offset (1, 0) becomes (0, 1). The z of 5 is the
    // point's own and is not pulled to the centre's 1.
    const glm::vec3 upright = ToolMgr::GetRotPos({2, 1, 5}, c, 90, false);
    EXPECT_NEAR(glm::distance(upright, glm::vec3(1, 2, 5)), 0, 1e-5f);
}

TEST(CoreToolMgr, ScreenToUiCentresOnTheScreen) {
    // The second argument is the canvas size. The screen point is doubled here to reach canvas
    // units, then half the canvas is taken off: 540 * 2 - 540 = 540 and 0 * 2 - 960 = -960.
    const glm::vec2 ui = ToolMgr::ScreenToUI({540, 0}, {1080, 1920});
    EXPECT_FLOAT_EQ(ui.x, 540);
    EXPECT_FLOAT_EQ(ui.y, -960);
    EXPECT_EQ(ToolMgr::ScreenToUI({270, 480}, {1080, 1920}), glm::vec2(0));
}

TEST(CoreToolMgr, WorldPosToUiProjectsThroughTheCamera) {
    engine::Engine engine;
    engine::Node* eye = engine.GetScene().CreateNode("Eye");
    auto* camera = eye->AddComponent<engine::Camera>();
    // Straight ahead lands in the middle of the canvas.
    const glm::vec3 centre = ToolMgr::WorldPosToUI({0, 0, 10}, *camera, {1080, 1920});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    // Depth is dropped: the point is 10 units away, but a canvas position has z 0.
    EXPECT_EQ(centre.z, 0);
    const glm::vec3 up = ToolMgr::WorldPosToUI({0, 1, 10}, *camera, {1080, 1920});
    EXPECT_GT(up.y, 0);
    EXPECT_NEAR(up.x, 0, 1e-3f);
}

TEST(CoreToolMgr, LerpTruncates) {
    // 5.5 is cut to 5, not rounded to 6.
    EXPECT_EQ(ToolMgr::Lerp(0, 10, 0.55f), 5);
    // These amounts do not fit in 32 bits, so the arithmetic has to stay in 64.
    EXPECT_EQ(ToolMgr::Lerp(std::int64_t{0}, std::int64_t{10'000'000'000}, 0.5f), 5'000'000'000);
}

using CoreToolMgrRandom = CoreFixture;

TEST_F(CoreToolMgrRandom, RangesIncludeOrExcludeTheirMaximum) {
    std::set<int> range, withMax;
    for (int i = 0; i < 400; ++i) {
        range.insert(ToolMgr::Range(1, 3));
        withMax.insert(ToolMgr::RangeWithMax(1, 3));
    }
    EXPECT_EQ(range, (std::set<int>{1, 2}));
    EXPECT_EQ(withMax, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(ToolMgr::RangeWithMax(5, 5), 5);
    int trues = 0;
    for (int i = 0; i < 400; ++i) trues += ToolMgr::RangeTrueOrFalse() ? 1 : 0;
    // Loose bounds keep chance out of the result: a fair draw averages 200 with a standard
    // deviation of 10, so the limits lie ten deviations away.
    EXPECT_GT(trues, 100);
    EXPECT_LT(trues, 300);
}

TEST_F(CoreToolMgrRandom, RandomRangePicksFromTheList) {
    // An empty list gives the type's zero value and an error in the log, not a read past the end.
    EXPECT_EQ(ToolMgr::RandomRange(std::vector<int>{}), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "getrandom list is null"));
    EXPECT_EQ(ToolMgr::RandomRange(std::vector<int>{7}), 7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ToolMgr::RandomRange(std::vector<int>{4, 5, 6}));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
}

} // namespace
