/*
 * Checks when a tween ends with the life of its node: renewing or destroying the node stops the
 * tween without completing it, while hiding the node lets it run on. The usual pattern is to start
 * a tween or sequence, tick through part of its duration, change the node, then tick past the
 * point where the tween would have finished. Local counters and call lists, captured by reference
 * in the callbacks, show what still ran.
 */
#include "TweenFixture.h"

#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Sequence;
using engine::Tween;

class TweenLife : public TweenFixture {
protected:
    // What the node's next owner leaves on it: every transform value the tweens write.
    void PlaceForNewOwner() {
        // These values differ from the ones the tweens below start from and from their targets, so
        // a late write or a jump to the end shows up. Call this after Renew: before that, a living
        // tween would overwrite them.
        node->SetLocalPosition({7, 8, 9});
        node->SetLocalEulerAngles({0, 30, 0});
        node->SetLocalScale(2.0f);
    }
    void ExpectUntouched() const {
        EXPECT_EQ(node->LocalPosition(), glm::vec3(7, 8, 9));
        EXPECT_NEAR(node->LocalEulerAngles().y, 30.0f, 1e-3f);
        EXPECT_EQ(node->LocalScale(), glm::vec3(2.0f));
    }
};

struct KindCase {
    const char* name;
    std::function<Tween(Node&)> start;
};

TEST_F(TweenLife, ARenewedNodeIsNoLongerMovedByAnyKindOfTween) {
    const std::vector<glm::vec3> path = {{1, 0, 0}, {1, 0, 1}};
    const std::vector<KindCase> cases = {
        {"move",
         [](Node& n) {
             return engine::DoMove(n, {1, 2, 3}, 1.0f);
         }},
        {"local move",
         [](Node& n) {
             return engine::DoLocalMove(n, {1, 2, 3}, 1.0f);
         }},
        {"move x", [](Node& n) { return engine::DoMoveX(n, 5.0f, 1.0f); }},
        {"local jump",
         [](Node& n) {
             return engine::DoLocalJump(n, {0, 0, 4}, 2.0f, 1, 1.0f);
         }},
        {"path", [&path](Node& n) { return engine::DoPath(n, path, 1.0f, 0.1f); }},
        {"rotate",
         [](Node& n) {
             return engine::DoLocalRotate(n, {0, 90, 0}, 1.0f);
         }},
        {"scale", [](Node& n) { return engine::DoScale(n, 3.0f, 1.0f); }},
        {"shake", [](Node& n) { return engine::DoShakePosition(n, 1.0f, 1.0f); }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        node->SetLocalPosition({0, 0, 0});
        node->SetLocalEulerAngles({0, 0, 0});
        node->SetLocalScale(1.0f);
        int completed = 0, updates = 0;
        Tween t = c.start(*node).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
        Run(30);
        // Half of the one-second duration has passed. If the tween were already over, the checks
        // below would hold without proving anything. A failed ASSERT leaves the whole test, not
        // just this case.
        ASSERT_TRUE(t.IsActive());
        node->Renew();
        PlaceForNewOwner();
        const int updatesBefore = updates;
        // Another second takes the tween's clock to 1.5 s, past its end, so a survivor would also
        // show up in `completed`.
        Run(60);
        ExpectUntouched();
        EXPECT_EQ(updates, updatesBefore);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenLife, AHiddenNodeKeepsItsTweenToTheEnd) {
    int completed = 0;
    engine::DoLocalMove(*node, {0, 0, 4}, 0.5f).OnComplete([&] { ++completed; });
    Run(10);
    // 10 of the 30 frames are done, so the other 20 run while the node is hidden.
    node->SetActive(false);
    Run(30);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 0, 4));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenLife, AFreedNodeEndsItsTweenWithoutBeingTouched) {
    int completed = 0;
    Tween t = engine::DoMove(*node, {0, 0, 4}, 0.5f).OnComplete([&] { ++completed; });
    Run(10);
    node->Destroy();
    // No position is checked afterwards, because the node must not be read once it is freed.
    Run(30);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLife, ARecycleMidSequenceStopsItsMovesAndItsBoundCallbacks) {
    std::vector<std::string> calls;
    Sequence seq = Sequence::Create();
    // The jump lasts until 0.6 s and the move until 1.0 s, so the callback at 0.4 falls in the
    // first step and the one at 0.8 in the second.
    seq.Append(engine::DoLocalJump(*node, {0, 0, -1}, 3.0f, 1, 0.6f))
        .Append(engine::DoLocalMove(*node, {0, 0, -3}, 0.4f))
        .InsertCallback(0.4f, [&] { calls.push_back("state"); })
        .InsertCallback(0.8f, [&] { calls.push_back("walk"); });
    // The binding ties the sequence's own callbacks to the node as well. The next test leaves it
    // out, and there the sequence outlives the renewed node.
    seq.BindTo(*node).OnComplete([&] { calls.push_back("done"); });
    Run(30); // 0.5 s: in the jump, past the first callback
    EXPECT_EQ(calls, std::vector<std::string>{"state"});
    node->Renew();
    PlaceForNewOwner();
    Run(60);
    ExpectUntouched();
    EXPECT_EQ(calls, std::vector<std::string>{"state"});
    EXPECT_FALSE(seq.IsActive());
}

// A merge: each step's completion recycles the soldier it moved, and the sequence goes on to the next.
TEST_F(TweenLife, ASequenceGoesOnWhenOneOfItsNodesIsRecycledByItsOwnStep) {
    Node* second = engine.GetScene().CreateNode("second");
    std::vector<std::string> calls;
    Sequence seq = Sequence::Create();
    seq.Append(engine::DoLocalMove(*node, {1, 0, 0}, 0.25f).OnComplete([&] {
           calls.push_back("first");
           node->Renew();
       }))
        .Append(engine::DoLocalMove(*second, {2, 0, 0}, 0.25f).OnComplete([&] { calls.push_back("second"); }))
        .OnComplete([&] { calls.push_back("merged"); });
    Run(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "merged"}));
    // Renew leaves the transform as it was, so the end position of the first step still stands.
    EXPECT_EQ(node->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(second->LocalPosition(), glm::vec3(2, 0, 0));
}

TEST_F(TweenLife, AValueTweenBoundToANodeStopsWithItsLife) {
    float value = 0.0f;
    int completed = 0;
    Tween t = Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                  .BindTo(*node)
                  .OnComplete([&] { ++completed; });
    Run(30);
    node->SetActive(false); // hidden only: still runs
    Run(6);
    // After 36 frames (0.6 s) the default out-quad ease gives 1 - 0.4 * 0.4 = 0.84, still short of
    // the end, so a tween that ran on would change the value.
    const float atRecycle = value;
    EXPECT_GT(atRecycle, 0.5f);
    node->Renew();
    Run(60);
    EXPECT_EQ(value, atRecycle);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLife, ACallbackThatRecyclesItsNodeEndsTheTweenAtOnce) {
    int updates = 0, completed = 0;
    Tween t = engine::DoLocalMove(*node, {0, 0, 4}, 1.0f)
                  .OnUpdate([&] {
                      // Renews the node from inside its own tween's callback. The count must stay
                      // at 3 although the 90 frames go past the one-second end.
                      if (++updates == 3) node->Renew();
                  })
                  .OnComplete([&] { ++completed; });
    Run(90);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
}

} // namespace
