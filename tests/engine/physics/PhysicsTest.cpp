/*
 * Checks the physics queries (rays, sphere overlaps and box sweeps) against colliders placed at
 * known positions, and then the loading of physics components from JSON templates. The query tests
 * never step the engine: a query sees the current pose, layer and enabled state of the nodes.
 * Expected distances follow from the geometry, usually the gap between the start and the nearest
 * face. The component tests write a template to temporary assets, instantiate it and inspect the
 * resulting fields and logged errors.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/Assets.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "support/TempAssets.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Physics;
using engine::RaycastHit;

// Layers are bit positions, not masks: a query for this layer passes 1u << 8.
constexpr int kZombie = 8;
constexpr int kCar = 9;

// Keeps the order of the hits and repeats a node's name once per collider hit, so one comparison
// checks order, count and duplicates.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.collider->GetNode()->Name());
    return names;
}

std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
    std::vector<std::string> names;
    for (const engine::Collider* c : colliders) names.push_back(c->GetNode()->Name());
    return names;
}

using PhysicsQueries = PhysicsScene;

// An arrow's aiming ray starts inside the bus when it is close: it must still find what lies beyond.
TEST_F(PhysicsQueries, RayStartingInsideAColliderHitsTheOneBehind) {
    Box("around", {0, 0, 0}, glm::vec3(2));
    Sphere("behind", {0, 0, 5}, 1);
    RaycastHit hit;
    // The direction has length 2 but the distance is still expected in world units: the sphere of
    // radius 1 at z 5 is met at z 4, so 4 and not 2.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->GetNode()->Name(), "behind");
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(0, 0, 4)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(hit.normal - glm::vec3(0, 0, -1)), 0, 1e-5f);

    std::vector<RaycastHit> hits;
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits), 1);
}

TEST_F(PhysicsQueries, LayerMaskAndMaxDistanceLimitTheRay) {
    Box("near", {0, 0, 3}, glm::vec3(1), 0);
    Box("zombie", {0, 0, 6}, glm::vec3(1), kZombie);
    Box("car", {0, 0, 9}, glm::vec3(1), kCar);
    // One row of the table; the null in expected also tells the loop that Raycast must return
    // false.
    struct Case {
        std::uint32_t mask;
        float maxDistance;
        const char* expected; // null: no hit
    };
    // The front faces lie at z 2.5, 5.5 and 8.5. A limit of 8.5 therefore just reaches the car and
    // 8.4 does not, which makes the maximum distance inclusive; 2.4 stops short even of the
    // nearest box. A mask of 0 matches no layer.
    const Case cases[] = {
        {engine::Layers::All, Physics::Infinity, "near"},
        {1u << kZombie, Physics::Infinity, "zombie"},
        {(1u << kZombie) | (1u << kCar), Physics::Infinity, "zombie"},
        {1u << kCar, Physics::Infinity, "car"},
        {1u << kCar, 8.4f, nullptr},
        {1u << kCar, 8.5f, "car"},
        {0, Physics::Infinity, nullptr},
        {engine::Layers::All, 2.4f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " up to " + std::to_string(c.maxDistance));
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask), c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(hit.collider->GetNode()->Name(), c.expected);
        }
    }
}

TEST_F(PhysicsQueries, RaycastAllSortsByDistanceAndSeesTriggers) {
    Box("far", {0, 0, 9});
    Box("trigger", {0, 0, 3})->isTrigger = true;
    auto* twin = Sphere("twin", {0, 0, 6});
    // A second collider on the same node gives a second hit: this box starts at z 4.5, the sphere
    // inside it at z 5.5.
    twin->GetNode()->AddComponent<engine::BoxCollider>()->size = glm::vec3(3);
    // Spans x 2.5 to 3.5, so the ray along the z axis passes it by.
    Box("aside", {3, 0, 5});

    std::vector<RaycastHit> hits;
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 20), 4);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"trigger", "twin", "twin", "far"}));
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f); // the box of "twin" before its sphere

    // The caller's vector is cleared and refilled.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 5), 2);
    // A zero direction finds nothing, and it still empties the vector that held two hits from the
    // call before.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, hits), 0);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsQueries, SeeNodesWhereTheyAreAtTheMomentOfTheQuery) {
    engine::BoxCollider* target = Box("target", {0, 0, 5});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // No frame is stepped between the move and the query, so a pose cached until the next step
    // would fail here.
    target->GetNode()->SetPosition({4, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    target->GetNode()->SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
}

TEST_F(PhysicsQueries, SkipInactiveNodesAndDisabledColliders) {
    engine::BoxCollider* box = Box("box", {0, 0, 3});
    std::vector<engine::Collider*> found;
    box->SetEnabled(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 1, found), 0);
    box->SetEnabled(true);
    box->GetNode()->SetActive(false);
    // The collider itself is enabled again at this point, so only the inactive node can hide it.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 3}, 1));
    box->GetNode()->SetActive(true);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 3}, 1));
}

// The pose comes from the node: rotation, and the lossy scale of the parents.
TEST_F(PhysicsQueries, CollidersFollowRotationAndScale) {
    // A thin plank turned 45 degrees: a ray one unit to the side of its centre meets its face.
    engine::BoxCollider* plank = Box("plank", {0, 0, 0}, {4, 1, 0.2f});
    plank->GetNode()->SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 1}, {1, 0, 0}, hit));
    // At z 1 the centre line of the turned plank is at x -1, 4 units from the start. Half the
    // thickness, 0.1, measured along a ray that meets the face at 45 degrees becomes 0.1 *
    // sqrt(2).
    EXPECT_NEAR(hit.distance, 4 - 0.1f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - glm::normalize(glm::vec3(-1, 0, -1))), 0, 1e-4f);
    plank->GetNode()->SetEulerAngles({0, 0, 0});
    // Unturned, the plank reaches only from z -0.1 to 0.1, and the ray at z 1 misses it.
    EXPECT_FALSE(Physics::Raycast({-5, 0, 1}, {1, 0, 0}, hit));

    engine::Node* parent = Place("parent", {0, 0, 10});
    // Uneven on purpose for the checks below: the sphere's radius grows by the largest factor, 3,
    // while the capsule along x takes its length from the x factor, 2, and its radius from the 3
    // across it.
    parent->SetLocalScale({2, 3, 1});
    engine::Node* child = engine.GetScene().CreateNode("child", parent);
    child->SetLocalPosition({0, 0, 1});
    auto* sphere = child->AddComponent<engine::SphereCollider>();
    sphere->center = {0, 0, 1};
    auto* capsule = child->AddComponent<engine::CapsuleCollider>();
    capsule->direction = 0;
    capsule->radius = 0.1f;
    capsule->height = 2; // 4 wide, radius 0.3 once scaled
    // Sphere: centre at z 12, radius 0.5 * 3. Capsule: along x around z 11, from x -2 to 2.
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_NEAR(hit.distance, 8 - 1.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({1.8f, -5, 11}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.collider, capsule);
    // The capsule's straight part ends at x 2 - 0.3 = 1.7, so the ray at 1.8 meets the round cap
    // 0.1 off its centre. The surface is sqrt(0.3² - 0.1²), about 0.28, below the axis.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.09f - 0.01f), 1e-4f);
}

TEST_F(PhysicsQueries, OverlapSphereGivesOneResultPerCollider) {
    engine::SphereCollider* zombie = Sphere("zombie", {1, 0, 0}, 0.5f, kZombie);
    zombie->GetNode()->AddComponent<engine::CapsuleCollider>()->isTrigger = true;
    Box("crate", {0, 0, -1.8f});
    Box("far", {0, 0, 5});
    std::vector<engine::Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, found), 3);
    // The expected order is the order in which the colliders were added, with the node of two
    // colliders listed twice.
    EXPECT_EQ(Names(found), (std::vector<std::string>{"zombie", "zombie", "crate"}));
    EXPECT_NE(found[0], found[1]);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, found, 1u << kZombie), 2);
    // The crate's near face is at z -1.3, which is 0.15 from this centre: a radius of 0.16 reaches
    // it and 0.14 does not.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, -1.15f}, 0.16f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, -1.15f}, 0.14f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, -1.15f}, 1, 1u << kCar));
}

// The flame: a tall box swept forward. Zombies right at the muzzle count too.
TEST_F(PhysicsQueries, BoxCastAllReportsWhatItStartsInAndWhatItMeets) {
    Sphere("point blank", {0, 1, 0.2f}, 0.5f, kZombie);
    Sphere("ahead", {0, 2.5f, 4.2f}, 0.5f, kZombie);
    Box("ahead box", {0.4f, 0, 2}, glm::vec3(0.5f), kZombie);
    Sphere("too far", {0, 0, 9}, 0.5f, kZombie);
    Sphere("behind", {0, 0, -2}, 0.5f, kZombie);
    Sphere("beside", {2.5f, 0, 3}, 0.5f, kZombie);
    Sphere("other layer", {0, 0, 3}, 0.5f, kCar);

    std::vector<RaycastHit> hits;
    const glm::vec3 halfExtents(0.5f, 3, 0.5f);
    // glm takes w first, so this quaternion is the identity. The swept box is 6 tall, which is why
    // "ahead" at height 2.5 counts, while "too far" would be met only after 8 units, beyond the
    // limit of 6.
    EXPECT_EQ(
        Physics::BoxCastAll({0, 0, 0}, halfExtents, {0, 0, 1}, hits, glm::quat(1, 0, 0, 0), 6, 1u << kZombie),
        3);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"point blank", "ahead box", "ahead"}));
    // A collider overlapped at the start reports distance 0 and a normal pointing against the
    // sweep, since there is no point of first contact.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_NEAR(glm::length(hits[0].normal - glm::vec3(0, 0, -1)), 0, 1e-6f);
    // The target's face at z 1.75 less the swept box's half depth of 0.5. For the sphere it is 4.2
    // - 0.5 - 0.5 = 3.2.
    EXPECT_NEAR(hits[1].distance, 1.25f, 1e-5f);
    EXPECT_NEAR(hits[2].distance, 3.2f, engine::kSweepTolerance);

    // Turned to face +x, a box long along its forward axis reaches "beside" early; the mask also
    // keeps out what it starts in.
    const glm::quat faceX = engine::EulerToQuat({0, 90, 0});
    // The half extents are in the box's own axes, so once turned the 1.5 points along x. The front
    // starts at x 1.5 and the sphere's edge is at x 2, which leaves 0.5 to travel.
    EXPECT_EQ(Physics::BoxCastAll({0, 0, 3}, {0.5f, 3, 1.5f}, faceX * glm::vec3(0, 0, 1), hits, faceX, 6,
                                  1u << kZombie),
              1);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"beside"}));
    EXPECT_NEAR(hits[0].distance, 0.5f, engine::kSweepTolerance);
}

class PhysicsComponents : public PhysicsScene {
protected:
    void SetUp() override { engine::RegisterPhysicsComponents(); }
    // Returns the instantiated node, or null when the template does not load, so callers assert on
    // it first. The cache is cleared because each call writes to the same path, and an earlier
    // template could otherwise be returned.
    engine::Node* Load(const std::string& json) {
        m_assets.WriteFile("Prefab/Body.json", json);
        engine::Assets::ClearCache();
        const engine::Template* t = engine::Assets::LoadTemplate("Prefab/Body");
        return t ? engine::Assets::Instantiate(*t, nullptr) : nullptr;
    }

private:
    test::TempAssets m_assets;
};

TEST_F(PhysicsComponents, TemplatesAndClonesCarryTheAuthoredFields) {
    engine::Node* n = Load(R"({"name": "Body", "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
        {"type": "SphereCollider", "radius": 0.25, "enabled": false},
        {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": 2},
        {"type": "Rigidbody", "mass": 3, "isKinematic": true, "detectCollisions": false}]})");
    ASSERT_NE(n, nullptr);
    engine::Node* copy = engine::Assets::Clone(*n, nullptr);
    // The same expectations run on the instance and on its clone, so a field that loads but is not
    // copied fails under the "clone" trace.
    for (engine::Node* node : {n, copy}) {
        SCOPED_TRACE(node == n ? "template" : "clone");
        auto* box = node->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
        EXPECT_EQ(box->size, glm::vec3(2, 3, 4));
        EXPECT_FALSE(node->GetComponent<engine::SphereCollider>()->Enabled());
        EXPECT_EQ(node->GetComponent<engine::SphereCollider>()->radius, 0.25f);
        auto* capsule = node->GetComponent<engine::CapsuleCollider>();
        EXPECT_EQ(capsule->direction, 2);
        EXPECT_EQ(capsule->height, 1.5f);
        auto* body = node->GetComponent<engine::Rigidbody>();
        EXPECT_EQ(body->mass, 3);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FALSE(body->detectCollisions);
    }
    std::vector<engine::Collider*> found;
    // Both sphere colliders are disabled and drop out. The bodies have detectCollisions off, yet
    // their colliders are still found: that flag does not hide them from queries.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 10, found), 4); // box and capsule of each copy
}

TEST_F(PhysicsComponents, BadAuthoredValuesAreReported) {
    // Must exist before Load, because the errors are raised while the template is being loaded.
    engine::LogCapture log;
    engine::Node* n = Load(R"({"name": "Body", "components": [
        {"type": "CapsuleCollider", "direction": 3}, {"type": "Rigidbody", "mass": 0}]})");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Error,
                "CapsuleCollider on Body: direction must be 0 (x), 1 (y) or 2 (z), not 3; using 1 (y)"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Rigidbody on Body: mass must be above 0, not 0; using 1"));
    // A bad value does not reject the component: it is replaced by 1 and the node is still built.
    EXPECT_EQ(n->GetComponent<engine::CapsuleCollider>()->direction, 1);
    EXPECT_EQ(n->GetComponent<engine::Rigidbody>()->mass, 1);
}

} // namespace
