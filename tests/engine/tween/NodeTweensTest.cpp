/*
 * Runs tweens on a scene node in fixed frame steps and compares the node with positions, angles
 * and scales worked out by hand. Thirty frames cover a tween of half a second. Where linear easing
 * is set, the share of frames run equals the share of the move done, so values part way can be
 * predicted. Many end positions are compared exactly, as a tween has to finish on its target and
 * not just near it.
 */
#include "TweenFixture.h"

#include "engine/tween/NodeTweens.h"
#include "engine/util/Random.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace {

using engine::Tween;

class NodeTweens : public TweenFixture {};

TEST_F(NodeTweens, JumpArcsToItsPowerAndLandsExactlyOnTheTarget) {
    node->SetLocalPosition({0.3f, 0.0f, 0.7f});
    const glm::vec3 target(0.3f, 0.0f, -1.3f);
    bool landed = false;
    engine::DoLocalJump(*node, target, 3.0f, 1, 0.6f).OnComplete([&] { landed = true; });
    float peak = 0.0f;
    // Only the completion callback ends this loop. Start and target are both at height 0, so the
    // peak should equal the jump power of 3.
    while (!landed) {
        engine.Tick(kFrame);
        peak = std::max(peak, node->LocalPosition().y);
    }
    EXPECT_NEAR(peak, 3.0f, 0.01f);
    EXPECT_EQ(node->LocalPosition(), target);

    // Two hops in world space land on the ground between them and at the end.
    node->SetPosition({0, 0, 0});
    // Two hops in 60 frames take 30 each, so the first Run stops exactly between them.
    engine::DoJump(*node, {4, 1, 0}, 1.0f, 2, 1.0f).SetEase(engine::Ease::Linear);
    Run(30);
    EXPECT_NEAR(node->Position().y, 0.5f, 1e-3f); // the straight line from 0 to 1, no arc
    Run(30);
    EXPECT_EQ(node->Position(), glm::vec3(4, 1, 0));
}

TEST_F(NodeTweens, RotationTakesTheShortWayAcrossZero) {
    struct Case {
        float from, to;
    };
    const Case cases[] = {{350.0f, 10.0f}, {10.0f, 350.0f}, {270.0f, 60.0f}};
    for (const Case& c : cases) {
        node->SetEulerAngles({0, c.from, 0});
        engine::DoRotate(*node, {0, c.to, 0}, 0.5f).SetEase(engine::Ease::Linear);
        // Adding 540 keeps the fmod argument positive, and taking off 180 brings the result
        // between -180 and 180. From 350 to 10: -340 + 540 = 200, less 180 is 20. From 10 to 350:
        // 880 leaves 160, less 180 is -20.
        const float arc = std::fmod(c.to - c.from + 540.0f, 360.0f) - 180.0f; // signed short arc
        for (int f = 1; f <= 30; ++f) {
            engine.Tick(kFrame);
            const float yaw = node->EulerAngles().y;
            const float travelled = std::fmod(yaw - c.from + 540.0f, 360.0f) - 180.0f;
            EXPECT_NEAR(travelled, arc * static_cast<float>(f) / 30.0f, 0.05f)
                << c.from << "->" << c.to << " frame " << f;
        }
        // Needs the yaw reported from 0 to 360: -10 would be the same rotation as 350 but fail
        // here.
        EXPECT_NEAR(node->EulerAngles().y, c.to, 1e-3f);
    }
}

TEST_F(NodeTweens, LocalRotationUnderATurnedParent) {
    engine::Node* parent = engine.GetScene().CreateNode("parent");
    parent->SetEulerAngles({0, 90, 0});
    node->SetParent(parent, false);
    node->SetLocalEulerAngles({0, 0, 0});
    engine::DoLocalRotate(*node, {0, 0, 90}, 0.5f);
    Run(30);
    EXPECT_NEAR(node->LocalEulerAngles().z, 90.0f, 1e-3f);
    // The world yaw comes from the parent alone. Taking the target as world angles would have
    // turned it to 0.
    EXPECT_NEAR(node->EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(NodeTweens, PathRunsAtConstantSpeedThroughEveryPoint) {
    // A thrown arc sampled evenly in x: the points are closer together near the top.
    node->SetPosition({0, 0, 0});
    std::vector<glm::vec3> points;
    for (int i = 1; i <= 10; ++i) {
        const float x = static_cast<float>(i);
        points.push_back({x, 4.0f - 0.16f * (x - 5.0f) * (x - 5.0f), 0.0f});
    }
    // Equal time for each segment would fail here: the first is about 1.75 long, the one that
    // reaches the top only about 1.01.
    engine::DoPath(*node, points, 1.0f).SetEase(engine::Ease::Linear);
    std::vector<glm::vec3> trail{node->Position()};
    std::vector<bool> passed(points.size(), false);
    for (int f = 0; f < 60; ++f) {
        engine.Tick(kFrame);
        trail.push_back(node->Position());
        // The straight segments add up to about 13.3, so a frame covers about 0.22 and some sample
        // falls within about 0.11 of each point on the way.
        for (std::size_t i = 0; i < points.size(); ++i)
            passed[i] = passed[i] || glm::distance(node->Position(), points[i]) < 0.15f;
    }
    float length = 0.0f;
    for (std::size_t i = 1; i < trail.size(); ++i) length += glm::distance(trail[i], trail[i - 1]);
    for (std::size_t i = 1; i < trail.size(); ++i)
        EXPECT_NEAR(glm::distance(trail[i], trail[i - 1]), length / 60.0f, 0.02f * length / 60.0f) << i;
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(passed[i]) << i;
    EXPECT_EQ(node->Position(), points.back());
}

TEST_F(NodeTweens, PathLooksAheadAlongAnArc) {
    node->SetPosition({0, 0, 0});
    const std::vector<glm::vec3> points = {{5, 5, 5}, {10, 0, 10}};
    engine::DoPath(*node, points, 1.0f, 0.1f).SetEase(engine::Ease::Linear);
    // Stops at 10% of the path; the next Run brings it to 90%, on the far side of the top at y 5.
    Run(6);
    EXPECT_GT(node->Forward().y, 0.3f); // climbing
    Run(48);
    EXPECT_LT(node->Forward().y, -0.3f); // coming down
    Run(6);
    EXPECT_EQ(node->Position(), glm::vec3(10, 0, 10));
}

TEST_F(NodeTweens, ShakeStaysOnItsAxesAndReturnsToTheStart) {
    // A fixed seed makes the shake repeatable, so the limits below cannot fail by chance.
    engine::Random::Seed(7);
    node->SetLocalPosition({1, 2, 3});
    bool done = false;
    engine::DoShakePosition(*node, 0.6f, glm::vec3(0, 0, 0.5f), 10, 90.0f, true).OnComplete([&] {
        done = true;
    });
    float furthest = 0.0f;
    int sideChanges = 0;
    float lastSide = 0.0f;
    while (!done) {
        engine.Tick(kFrame);
        const glm::vec3 p = node->LocalPosition();
        EXPECT_EQ(p.x, 1.0f);
        EXPECT_EQ(p.y, 2.0f);
        EXPECT_LE(std::abs(p.z - 3.0f), 0.5f);
        furthest = std::max(furthest, std::abs(p.z - 3.0f));
        const float side = p.z > 3.0f ? 1.0f : p.z < 3.0f ? -1.0f : 0.0f;
        // Frames exactly at the centre are skipped and the last side is remembered, so plus,
        // centre, minus counts as one change.
        if (side != 0.0f && lastSide != 0.0f && side != lastSide) ++sideChanges;
        if (side != 0.0f) lastSide = side;
    }
    EXPECT_GT(furthest, 0.1f);
    EXPECT_GE(sideChanges, 5); // it vibrates, not drifts
    EXPECT_EQ(node->LocalPosition(), glm::vec3(1, 2, 3));

    node->SetLocalScale(1.0f);
    engine::DoShakeScale(*node, 0.2f, 0.3f, 10, 90.0f, true);
    // Half of the 12 frames, so the shake is still under way; the next six end it.
    Run(6);
    EXPECT_NE(node->LocalScale(), glm::vec3(1.0f));
    Run(6);
    EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
}

TEST_F(NodeTweens, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    node->SetLocalPosition({0, 0, 0});
    // Both tweens run on one node at the same time. If either wrote the whole position, it would
    // undo the other's axis.
    engine::DoLocalMoveX(*node, 4.0f, 0.5f);
    engine::DoLocalMoveY(*node, -2.0f, 0.5f);
    Run(30);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(4, -2, 0));
}

TEST_F(NodeTweens, WorldMoveUnderAMovedParentReachesTheWorldPoint) {
    engine::Node* parent = engine.GetScene().CreateNode("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale(2.0f);
    node->SetParent(parent, false);
    engine::DoMoveZ(*parent, 5.0f, 0.5f);
    // The parent ends at z 5 with scale 2, so the child's local end is (1, 2, -2.5). A local
    // target worked out once at the start would be (1, 2, 0) and end at world z 5.
    engine::DoMove(*node, {12, 4, 0}, 0.5f);
    Run(30);
    EXPECT_NEAR(glm::distance(node->Position(), glm::vec3(12, 4, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(parent->Position().z, 5.0f);
}

TEST_F(NodeTweens, KeepsRunningOnADeactivatedNodeAndAResetEngineKillsAll) {
    Tween t = engine::DoLocalMove(*node, {1, 0, 0}, 0.5f);
    node->SetActive(false);
    Run(30);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(1, 0, 0));

    Tween pending = engine::DoLocalMove(*node, {2, 0, 0}, 0.5f);
    {
        // The fixture's engine still exists here, so making another one ends tweens started before
        // it. The old handle stays usable and reports inactive.
        engine::Engine next; // a new engine starts with no tweens
        EXPECT_FALSE(pending.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
}

} // namespace
