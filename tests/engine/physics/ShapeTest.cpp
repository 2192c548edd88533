/*
 * Checks the shape queries of the physics engine: rays, overlaps, segment-to-box distance, closest
 * points and box sweeps. Fixed tables with distances worked out by hand cover known layouts and
 * boundaries, while the RandomShapes tests compare exact answers with brute-force sampling. The
 * tests lean on one another: ClosestPoint is the yardstick for the segment distance, and
 * ShapesOverlap is the yardstick for the random sweeps. A fault in either of those can therefore
 * show up as a failure of the test that relies on it, so read the overlap results first.
 */
#include "engine/physics/Shape.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using engine::Shape;
using engine::ShapeHit;

// Serves both as an unlimited ray length and as the start value of a running minimum.
constexpr float kInf = std::numeric_limits<float>::infinity();

glm::mat3 Yaw(float degrees) {
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}
// The axis may have any non-zero length: it is normalized here because angleAxis expects a unit
// axis.
glm::mat3 Rot(float degrees, const glm::vec3& axis) {
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

// Half extents of 0.5 put the faces 0.5 from the centre, which is where the 4.5 for a ray starting
// 5 away comes from.
Shape UnitBox(const glm::vec3& c = glm::vec3(0.0f), const glm::mat3& axes = glm::mat3(1.0f)) {
    return Shape::Box(c, axes, glm::vec3(0.5f));
}
// The end points are the centres of the caps, so the tips lie at y = -1.5 and 1.5, not at -1 and
// 1.
Shape UprightCapsule() {
    return Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);
}

// For a case with hits false, distance and normal are placeholders that the loop never reads.
struct RayCase {
    const char* name;
    Shape shape;
    glm::vec3 origin;
    glm::vec3 dir;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal; // zero: not checked (corners)
};

// An origin inside a shape counts as a miss, not as a hit at distance zero, and the maximum
// distance is inclusive: 4.5 reaches a face 4.5 away, 4.4 does not.
TEST(PhysicsShape, RaysHitTheNearSurfaceAndSkipShapesHoldingTheOrigin) {
    // Two values need working out. The box turned by 45 degrees has its corner sqrt(0.5) = 0.707
    // from the centre, so the ray meets it at 4.293. Off the capsule's axis by 0.3, the cap of
    // radius 0.5 around y = 1 is sqrt(0.25 - 0.09) = 0.4 high, so the ray from y = 5 stops at 1.4
    // after 3.6, and the normal is (0.3, 0.4) / 0.5 = (0.6, 0.8).
    const RayCase cases[] = {
        {"box face", UnitBox(), {-5, 0, 0}, {1, 0, 0}, kInf, true, 4.5f, {-1, 0, 0}},
        {"box from above", UnitBox(), {0.2f, 3, 0.1f}, {0, -1, 0}, kInf, true, 2.5f, {0, 1, 0}},
        {"box turned 45 meets a corner",
         UnitBox({}, Yaw(45)),
         {-5, 0, 0},
         {1, 0, 0},
         kInf,
         true,
         5.0f - std::sqrt(0.5f),
         {}},
        {"box beyond max distance", UnitBox(), {-5, 0, 0}, {1, 0, 0}, 4.4f, false, 0, {}},
        {"box at exactly max distance", UnitBox(), {-5, 0, 0}, {1, 0, 0}, 4.5f, true, 4.5f, {-1, 0, 0}},
        {"box behind", UnitBox(), {-5, 0, 0}, {-1, 0, 0}, kInf, false, 0, {}},
        {"box beside", UnitBox(), {-5, 0.6f, 0}, {1, 0, 0}, kInf, false, 0, {}},
        {"box holding the origin", UnitBox(), {0.4f, 0, 0}, {1, 0, 0}, kInf, false, 0, {}},
        {"sphere", Shape::Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, kInf, true, 4, {0, 0, -1}},
        {"sphere holding the origin",
         Shape::Sphere({0, 0, 0.5f}, 1),
         {0, 0, 0},
         {0, 0, 1},
         kInf,
         false,
         0,
         {}},
        {"sphere missed", Shape::Sphere({0, 1.01f, 5}, 1), {0, 0, 0}, {0, 0, 1}, kInf, false, 0, {}},
        {"capsule side", UprightCapsule(), {-5, 0.5f, 0}, {1, 0, 0}, kInf, true, 4.5f, {-1, 0, 0}},
        {"capsule cap", UprightCapsule(), {0, 5, 0}, {0, -1, 0}, kInf, true, 3.5f, {0, 1, 0}},
        // Inside the infinite cylinder above the cap: only the cap sphere can be met.
        {"capsule cap off axis",
         UprightCapsule(),
         {0.3f, 5, 0},
         {0, -1, 0},
         kInf,
         true,
         3.6f,
         {0.6f, 0.8f, 0}},
        {"capsule grazed past", UprightCapsule(), {-5, 0, 0.51f}, {1, 0, 0}, kInf, false, 0, {}},
        {"capsule holding the origin", UprightCapsule(), {0, 1.2f, 0}, {1, 0, 0}, kInf, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        // ASSERT rather than EXPECT: with the wrong outcome the checks on hit below would mean
        // nothing. It ends the whole test, so later rows do not run.
        ASSERT_EQ(engine::RaycastShape(c.shape, c.origin, c.dir, c.maxDistance, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The expected point is built from the row's own distance, which works because the
        // directions in the table have unit length.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + c.dir * c.distance)), 0.0f, 1e-4f);
        if (c.normal != glm::vec3(0.0f)) {
            EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        }
    }
}

struct OverlapCase {
    const char* name;
    Shape a;
    Shape b;
    bool overlap;
};

// Touching counts as overlapping, as the boxes sharing a face show. The other boundary rows come
// mostly in pairs placed slightly to either side of the limit.
TEST(PhysicsShape, OverlapTestsAreExactNearTheBoundary) {
    // Two diamonds whose crossing edges face each other: only the axis across both edges (y)
    // separates them, so a test of face axes alone would call them overlapping.
    const Shape diamondZ = UnitBox({}, Rot(45, {0, 0, 1}));
    // Each diamond reaches sqrt(0.5) along y, so two of them meet when their centres are 1.414
    // apart. The rows step 0.01 to either side of that.
    const float edges = std::sqrt(2.0f);
    // The turned corner reaches 0.707, so against a face at 0.5 the limit is 1.207, between the
    // rows at 1.2 and 1.22. A capsule of radius 0.2 meets the same corner up to 0.907, between 0.9
    // and 0.95.
    const OverlapCase cases[] = {
        {"boxes sharing a face", UnitBox(), UnitBox({1, 0, 0}), true},
        {"boxes apart", UnitBox(), UnitBox({1.01f, 0, 0}), false},
        {"crossed edges apart", diamondZ, UnitBox({0, edges + 0.01f, 0}, Rot(45, {1, 0, 0})), false},
        {"crossed edges touching", diamondZ, UnitBox({0, edges - 0.01f, 0}, Rot(45, {1, 0, 0})), true},
        {"turned box corner into a box", UnitBox(), UnitBox({1.2f, 0, 0}, Yaw(45)), true},
        {"turned box corner short of a box", UnitBox(), UnitBox({1.22f, 0, 0}, Yaw(45)), false},
        // The nearest box point is the edge at (0.5, 0.5, z): 0.3 * sqrt(2) = 0.424 away.
        {"sphere off an edge, short", UnitBox(), Shape::Sphere({0.8f, 0.8f, 0}, 0.4f), false},
        {"sphere off an edge, touching", UnitBox(), Shape::Sphere({0.8f, 0.8f, 0}, 0.45f), true},
        {"sphere holding a box", UnitBox(), Shape::Sphere({0, 0, 0}, 5), true},
        {"capsule along an edge, short", UnitBox(), Shape::Capsule({-3, 0.8f, 0.8f}, {3, 0.8f, 0.8f}, 0.4f),
         false},
        {"capsule along an edge, touching", UnitBox(),
         Shape::Capsule({-3, 0.8f, 0.8f}, {3, 0.8f, 0.8f}, 0.45f), true},
        {"capsule through a box", UnitBox(), Shape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.01f), true},
        {"capsule end near a turned box", UnitBox({}, Yaw(45)), Shape::Capsule({0.9f, 0, 0}, {3, 0, 0}, 0.2f),
         true},
        {"capsule end short of a turned box", UnitBox({}, Yaw(45)),
         Shape::Capsule({0.95f, 0, 0}, {3, 0, 0}, 0.2f), false},
        {"parallel capsules touching", UprightCapsule(), Shape::Capsule({0.99f, -1, 0}, {0.99f, 1, 0}, 0.5f),
         true},
        {"parallel capsules apart", UprightCapsule(), Shape::Capsule({1.01f, -1, 0}, {1.01f, 1, 0}, 0.5f),
         false},
        {"crossed capsules", UprightCapsule(), Shape::Capsule({-2, 0, 0.9f}, {2, 0, 0.9f}, 0.5f), true},
        {"capsule and sphere past its end", UprightCapsule(), Shape::Sphere({0, 2.1f, 0}, 0.55f), false},
        {"spheres touching", Shape::Sphere({}, 1), Shape::Sphere({0, 0, 1.99f}, 1), true},
        {"turned box held in a box", Shape::Box({}, Yaw(30), glm::vec3(3)),
         UnitBox({0.5f, 0, 0}, Rot(20, {1, 0, 0})), true},
        {"capsule held in a box", Shape::Box({}, glm::mat3(1.0f), glm::vec3(3)),
         Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f), true},
        {"thin box crossing a box from outside", UnitBox(),
         Shape::Box({2, 0, 0}, glm::mat3(1.0f), {2, 0.05f, 0.05f}), true},
        {"thin box short of a box", UnitBox(), Shape::Box({2.6f, 0, 0}, glm::mat3(1.0f), {2, 0.05f, 0.05f}),
         false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both argument orders are tried, since the answer must not depend on which shape comes
        // first.
        EXPECT_EQ(engine::ShapesOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(engine::ShapesOverlap(c.b, c.a), c.overlap);
    }
}

// Source of random shapes. The generator has a fixed seed and gtest builds a new fixture for each
// test, so a given build repeats the same shapes on every run, whichever tests run before. Adding
// or removing a draw shifts all shapes drawn after it in that test.
class RandomShapes : public ::testing::Test {
protected:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_gen); }
    // Draws from a cube reaching extent along each axis, so a point can be up to sqrt(3) times
    // extent from the origin.
    glm::vec3 Point(float extent) {
        return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)};
    }
    // Normalizing four random components gives a unit quaternion, so the matrix is a pure rotation
    // without scale.
    glm::mat3 Orientation() {
        return glm::mat3_cast(
            glm::normalize(glm::quat(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1))));
    }
    Shape Box(float extent) {
        return Shape::Box(Point(extent), Orientation(),
                          {Uniform(0.1f, 1), Uniform(0.1f, 1), Uniform(0.1f, 1)});
    }
    // The second end is drawn relative to the first, so it may lie up to 1.5 beyond extent on an
    // axis.
    Shape Capsule(float extent) {
        const glm::vec3 a = Point(extent);
        return Shape::Capsule(a, a + Point(1.5f), Uniform(0.05f, 0.6f));
    }

private:
    std::mt19937 m_gen{12345};
};

// The result is squared; callers take the root before comparing it with lengths.
float SqDistPointBox(const glm::vec3& p, const Shape& box) {
    const glm::vec3 d = p - engine::ClosestPoint(box, p);
    return glm::dot(d, d);
}

// The answer is bracketed from both sides by samples along the segment, then the returned
// parameter s is checked on its own.
TEST_F(RandomShapes, SegmentToBoxDistanceIsTheExactMinimum) {
    for (int trial = 0; trial < 200; ++trial) {
        const Shape box = Box(1);
        const glm::vec3 p = Point(3);
        const glm::vec3 q = Point(3);
        float s = 0;
        const float exact = std::sqrt(engine::SqDistSegmentBox(p, q, box, s));
        float sampled = kInf;
        constexpr int kSteps = 2000;
        // The bound is inclusive so that both p and q are sampled; the nearest point is often an
        // end.
        for (int i = 0; i <= kSteps; ++i)
            sampled = std::min(sampled, std::sqrt(SqDistPointBox(p + (q - p) * (float(i) / kSteps), box)));
        SCOPED_TRACE(trial);
        // Never above any sample, and below the best sample by at most the sampling step.
        EXPECT_LE(exact, sampled + 1e-4f);
        // Distance to a box changes no faster than the point moves, so the best sample cannot
        // exceed the true minimum by more than one step, length / 2000.
        EXPECT_GE(exact, sampled - glm::length(q - p) / kSteps - 1e-4f);
        // s is the fraction of the way from p to q, and the point there must really be at the
        // reported distance.
        EXPECT_NEAR(std::sqrt(SqDistPointBox(p + (q - p) * s, box)), exact, 1e-4f);
    }
}

// Each sweep is checked against the box stepped in small increments along the same path.
TEST_F(RandomShapes, BoxSweepsFindTheFirstContact) {
    constexpr float kStep = 0.002f;
    constexpr float kLength = 4.0f;
    int hits = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const Shape box = Box(0.5f);
        const Shape target = trial % 2 ? Capsule(2) : Box(2);
        // A pair that already overlaps has no first contact to find along the path.
        if (engine::ShapesOverlap(box, target)) continue;
        // Aims at the target's centre with a random offset, so that some sweeps hit squarely and
        // others graze or miss.
        const glm::vec3 dir = glm::normalize(target.center - box.center + Point(0.7f));
        // Negative means the stepped box met nothing, since a real contact has t of zero or more.
        float stepped = -1;
        for (float t = 0; t <= kLength; t += kStep) {
            Shape moved = box;
            moved.center += dir * t;
            if (engine::ShapesOverlap(moved, target)) {
                stepped = t;
                break;
            }
        }
        ShapeHit hit;
        const bool swept = engine::SweepBox(box, dir, kLength, target, hit);
        SCOPED_TRACE("trial " + std::to_string(trial));
        if (stepped >= 0) {
            ++hits;
            ASSERT_TRUE(swept);
            // The first overlapping step lies up to one step past the true contact; the sweep adds
            // its own tolerance.
            EXPECT_NEAR(hit.distance, stepped, kStep + engine::kSweepTolerance);
            // The normal must not point along the motion; the small margin admits contacts that
            // slide past at a right angle.
            EXPECT_LT(glm::dot(hit.normal, dir), 1e-4f);
        } else if (swept) {
            // A graze between two steps: the contact must be real.
            Shape moved = box;
            moved.center += dir * hit.distance;
            // Growing the box by 0.01 per side lets a contact that stops just short of the surface
            // count as an overlap.
            moved.halfExtents += glm::vec3(0.01f);
            EXPECT_TRUE(engine::ShapesOverlap(moved, target));
        }
    }
    EXPECT_GT(hits, 50); // the cases reach both outcomes
}

TEST(PhysicsShape, BoxSweepContactOnAKnownLayout) {
    const Shape box = Shape::Box({0, 0, 0}, glm::mat3(1.0f), {0.5f, 3, 0.5f});
    struct Case {
        const char* name;
        Shape target;
        float distance;
        glm::vec3 normal;
    };
    // The box's front face is at z = 0.5, so a near face at 3.5 gives 3.0. For the last row, 0.3
    // above the top edge leaves sqrt(0.25 - 0.09) = 0.4 in depth: the edge stops at z = 3.6 after
    // 3.1, and the normal from cap centre to edge is (0, -0.3, -0.4) / 0.5.
    const Case cases[] = {
        {"box ahead", UnitBox({0, 0, 4}), 3.0f, {0, 0, -1}},
        {"sphere ahead", Shape::Sphere({0, 2, 4}, 0.5f), 3.0f, {0, 0, -1}},
        {"lying capsule ahead", Shape::Capsule({-2, 0, 5}, {2, 0, 5}, 0.25f), 4.25f, {0, 0, -1}},
        // The cap's centre sits 0.3 above the box top: it meets the top front edge 0.4 short of its centre.
        {"capsule cap over the top edge",
         Shape::Capsule({0, 3.3f, 4}, {0, 6, 4}, 0.5f),
         3.1f,
         {0, -0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        ASSERT_TRUE(engine::SweepBox(box, {0, 0, 1}, 10, c.target, hit));
        EXPECT_NEAR(hit.distance, c.distance, engine::kSweepTolerance);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
        // A contact point on the target is its own closest point there.
        EXPECT_NEAR(glm::length(hit.point - engine::ClosestPoint(c.target, hit.point)), 0.0f, 1e-3f);
    }
    ShapeHit hit;
    // The gap is 3.0, so a sweep of 2.9 ends short of it; the next target lies behind the motion.
    EXPECT_FALSE(engine::SweepBox(box, {0, 0, 1}, 2.9f, UnitBox({0, 0, 4}), hit));
    EXPECT_FALSE(engine::SweepBox(box, {0, 0, 1}, 10, UnitBox({0, 0, -4}), hit));
}

} // namespace
