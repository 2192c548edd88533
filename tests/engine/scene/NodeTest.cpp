/*
 * Pins down how a scene node's pose, hierarchy and lifetime look to callers. Each test gets its
 * own engine from the fixture and makes its nodes in that engine's scene, so nothing carries over
 * between tests. The pose tests set values through one accessor and mostly read them through
 * another, which checks the conversions between local and world space as well.
 */
#include "engine/scene/Node.h"
#include "engine/frame/Engine.h"
#include "engine/scene/NodeRef.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using engine::Node;

namespace {

constexpr float kEps = 1e-4f;

void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

class SceneNode : public ::testing::Test {
protected:
    engine::Engine engine;
    // Refers into engine, so it must stay declared after it: members are initialised in
    // declaration order.
    engine::Scene& scene = engine.GetScene();
};

TEST_F(SceneNode, PositiveYawTurnsForwardTowardRight) {
    Node* n = scene.CreateNode("n");
    n->SetEulerAngles({0, 90, 0});
    ExpectVec(n->Forward(), {1, 0, 0});
    ExpectVec(n->Right(), {0, 0, -1});
    n->SetEulerAngles({0, -35, 0});
    EXPECT_NEAR(n->EulerAngles().y, 325.0f, kEps); // read back in [0, 360)
    EXPECT_LT(n->Forward().x, 0.0f);               // counter-clockwise seen from above
}

TEST_F(SceneNode, EulerAnglesRoundTripInComposedOrder) {
    Node* n = scene.CreateNode("n");
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 90}, {45, 359, 0}, {300, 10, 200}};
    for (const glm::vec3& e : cases) {
        n->SetLocalEulerAngles(e);
        // Different angle triples can describe one rotation, so rotations are compared, not
        // angles. q and -q are the same rotation too, hence the absolute value of the dot product.
        const glm::quat back = engine::EulerToQuat(n->LocalEulerAngles());
        EXPECT_NEAR(std::abs(glm::dot(back, n->LocalRotation())), 1.0f, 1e-5f)
            << e.x << "," << e.y << "," << e.z;
    }
    // (0, yaw, 90): roll applies before the heading, so the forward axis is still the heading.
    n->SetLocalEulerAngles({0, 90, 90});
    ExpectVec(n->Forward(), {1, 0, 0});
}

TEST_F(SceneNode, WorldTransformFollowsParents) {
    Node* parent = scene.CreateNode("parent");
    Node* child = scene.CreateNode("child", parent);
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale(2.0f);
    child->SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to
    // (2, 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectVec(child->Position(), {12, 0, 0});
    ExpectVec(child->LossyScale(), {2, 2, 2});
    ExpectVec(parent->InverseTransformPoint(child->Position()), {0, 0, 1});
    // The way back: the offset (0, 4, 0) lies along the yaw axis, so only the scale changes it, to
    // (0, 2, 0).
    child->SetPosition({10, 4, 0});
    ExpectVec(child->LocalPosition(), {0, 2, 0});
}

TEST_F(SceneNode, ReparentingKeepsOrResetsTheWorldPose) {
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b");
    b->SetPosition({5, 0, 0});
    b->SetEulerAngles({0, 45, 0});
    Node* n = scene.CreateNode("n", a);
    n->SetLocalPosition({1, 2, 3});

    // With true the local pose is recomputed to cancel b's offset and turn; with false, below, the
    // local numbers stay and the world pose may change.
    n->SetParent(b, true);
    ExpectVec(n->Position(), {1, 2, 3});
    ExpectVec(n->EulerAngles(), {0, 0, 0});

    n->SetParent(a, false);
    ExpectVec(n->LocalPosition(), n->Position()); // a sits at the origin
    EXPECT_EQ(n->Parent(), a);
    EXPECT_EQ(b->ChildCount(), 0);
}

TEST_F(SceneNode, FindBySlashPathIsCaseSensitiveAndSeesInactiveChildren) {
    Node* root = scene.CreateNode("root");
    Node* canvas = scene.CreateNode("Canvas", root);
    Node* unlock = scene.CreateNode("unlock", canvas);
    Node* fx = scene.CreateNode("FX_Money", unlock);
    canvas->SetActive(false);
    EXPECT_EQ(root->Find("Canvas/unlock/FX_Money"), fx);
    EXPECT_EQ(root->Find("Canvas/Unlock/FX_Money"), nullptr);
    EXPECT_EQ(root->Find("Canvas/unlock/Missing"), nullptr);
    // An empty path names the node the search starts from.
    EXPECT_EQ(root->Find(""), root);
}

TEST_F(SceneNode, SiblingOrderCanBeChanged) {
    Node* p = scene.CreateNode("p");
    Node* a = scene.CreateNode("a", p);
    Node* b = scene.CreateNode("b", p);
    Node* c = scene.CreateNode("c", p);
    // The order goes from a b c to c a b, then c b a; moving b to index 0 gives b c a.
    c->SetAsFirstSibling();
    a->SetAsLastSibling();
    EXPECT_EQ(p->Child(0), c);
    EXPECT_EQ(p->Child(1), b);
    EXPECT_EQ(p->Child(2), a);
    EXPECT_EQ(a->SiblingIndex(), 2);
    b->SetSiblingIndex(0);
    EXPECT_EQ(p->Child(0), b);
}

TEST_F(SceneNode, RefusesToParentUnderItsOwnDescendant) {
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b", a);
    b->SetParent(nullptr);
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), b);
    // b is a root with a below it by now, so this would close a loop: the call changes nothing.
    b->SetParent(a);
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(SceneNode, ARefFollowsOneLifeOfItsNodeAndItsSubtree) {
    Node* parent = engine.GetScene().CreateNode("parent");
    Node* child = engine.GetScene().CreateNode("child", parent);
    const engine::NodeRef ref(child);
    // A ref that was never given a node is empty, not dead.
    EXPECT_TRUE(engine::NodeRef().Empty());
    EXPECT_FALSE(engine::NodeRef().Dead());
    EXPECT_EQ(ref.Get(), child);
    child->SetActive(false);
    EXPECT_EQ(ref.Get(), child);
    // Renewing a node renews its subtree: its pieces go to the new owner with it.
    parent->Renew();
    EXPECT_TRUE(ref.Dead());
    EXPECT_EQ(ref.Get(), nullptr);
    const engine::NodeRef next(child);
    EXPECT_TRUE(next.Alive());
    parent->Destroy();
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(next.Dead());
    // A node made in the freed slot starts a life of its own.
    Node* other = engine.GetScene().CreateNode("other");
    EXPECT_FALSE(next.Alive());
    EXPECT_TRUE(engine::NodeRef(other).Alive());
}

} // namespace
