/*
 * Exercises ObjectPool, which clones nodes from templates, takes them back when recycled and hands
 * them out again before cloning more. A fetch names the clone after its key, activates it and
 * places it under a parent; a recycle deactivates it and ends the work still running on it.
 * Reserves prepare clones in advance, at once or through a queue worked off in small steps. The
 * pool is a single process-wide instance, so the fixture writes the template files and initialises
 * the pool before every test.
 */
#include "CoreFixture.h"

#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"
#include "logic/ToolMgr.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>

namespace {

// Fetches a coin from the pool as it wakes, as a unit that brings its own pooled parts does.
class CoinOnAwake : public engine::Component {
    ENGINE_COMPONENT(CoinOnAwake)
public:
    // Runs inside the pool's own Get for the node carrying this component, so a second fetch
    // starts before the first has returned.
    void Awake() override { coin = ObjectPool::Instance().Get("Coin", false); }
    engine::Node* coin = nullptr;
};

// Supplies one template with a pose and a child, and one that is authored inactive. The parent
// stands away from the origin, so that local and world positions cannot be confused.
class CoreObjectPool : public CoreFixture {
protected:
    CoreObjectPool() {
        WriteAsset("Prefab/Fx/Boom.json", R"({"name": "Boom", "position": [1, 2, 3], "rotation": [0, 90, 0],
                                              "children": [{"name": "Spark"}]})");
        WriteAsset("Prefab/Coin.json", R"({"name": "Coin", "active": false})");
        pool.Init();
        parent = engine.GetScene().CreateNode("Parent");
        parent->SetPosition({10, 0, 0});
    }

    ObjectPool& pool = ObjectPool::Instance();
    engine::Node* parent = nullptr;
};

// The last argument of Get chooses the pose: false keeps the template's local position (1, 2, 3),
// true zeroes position and rotation. Without a parent argument the clone stays under the pool's
// own root.
TEST_F(CoreObjectPool, AFetchIsNamedWithTheKeyActiveAndUnderTheParent) {
    engine::Node* boom = pool.Get("Fx", "Boom", parent, false);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->Name(), "Boom(Clone)");
    EXPECT_EQ(boom->Parent(), parent);
    EXPECT_TRUE(boom->ActiveSelf());
    EXPECT_EQ(boom->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NE(boom->Find("Spark"), nullptr);

    engine::Node* reset = pool.Get("Fx", "Boom", parent, true);
    EXPECT_EQ(reset->LocalPosition(), glm::vec3(0));
    EXPECT_NEAR(reset->LocalEulerAngles().y, 0.0f, 1e-4f);

    // A template authored inactive is handed out active.
    engine::Node* coin = pool.Get("Coin", false);
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_EQ(coin->Parent(), pool.PoolTrans());
    EXPECT_EQ(pool.PoolTrans()->Name(), "Pool");
}

TEST_F(CoreObjectPool, RecycleThenGetReturnsTheSameObjectUnderTheNewParent) {
    engine::Node* boom = pool.Get("Fx", "Boom", parent, false);
    // With the parent at (10, 0, 0) and a local position of (1, 2, 3), this is (11, 2, 3). It is
    // saved before the recycle because the node changes parent twice afterwards.
    const glm::vec3 world = boom->Position();
    EXPECT_EQ(pool.Recycle(boom, true), boom);
    EXPECT_FALSE(boom->ActiveSelf());
    EXPECT_EQ(boom->Parent(), pool.PoolTrans());

    engine::Node* other = engine.GetScene().CreateNode("Other");
    other->SetPosition({0, 5, 0});
    engine::Node* again = pool.Get("Fx", "Boom", other, false);
    EXPECT_EQ(again, boom);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->Parent(), other);
    EXPECT_EQ(again->Name(), "Boom(Clone)");
    // Re-parented keeping its place in the world.
    EXPECT_NEAR(glm::distance(again->Position(), world), 0.0f, 1e-4f);
}

// The free list works as a queue: b goes back first and comes out first. By the third fetch both
// are in use, so a new clone has to be made.
TEST_F(CoreObjectPool, FreeObjectsAreReusedOldestFirst) {
    engine::Node* a = pool.Get("Coin", false);
    engine::Node* b = pool.Get("Coin", false);
    EXPECT_NE(a, b);
    pool.Recycle(b, false);
    pool.Recycle(a, false);
    EXPECT_EQ(pool.Get("Coin", false), b);
    EXPECT_EQ(pool.Get("Coin", false), a);
    EXPECT_NE(pool.Get("Coin", false), a);
}

TEST_F(CoreObjectPool, ATemplateIsLoadedFromResourcesOnce) {
    // Stays in use for the whole test, so the second fetch cannot be met by a recycled object and
    // must clone the template again.
    engine::Node* first = pool.Get("Fx", "Boom", parent, false);
    // Later fetches come from the pool's own template cache, not from the file.
    std::filesystem::remove(AssetsDir() + "/Prefab/Fx/Boom.json");
    // The engine keeps its own copy of loaded assets; with the file also gone, nothing but the
    // pool's cache can supply the template.
    engine::Assets::ClearCache();
    engine::Node* second = pool.Get("Fx", "Boom", parent, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Name(), "Boom(Clone)");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A failed load returns null and must not leave an entry in GODic.
TEST_F(CoreObjectPool, AMissingTemplateLogsAndGivesNothing) {
    EXPECT_EQ(pool.Get("Fx", "Nope", parent, false), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Fx/Nope"));
    EXPECT_EQ(pool.GODic.count("Nope"), 0u);
}

// A node from the scene can serve as the template. Its name plus "(Clone)" becomes the key in
// GODic, so recycling the copy and asking with the same model finds that copy again. The inactive
// model does not make the copy inactive, and the child keeps its local position even though the
// root's pose is reset.
TEST_F(CoreObjectPool, ALiveTemplateNodeIsClonedUnderItsKey) {
    engine::Node* model = engine.GetScene().CreateNode("Rock");
    engine::Node* child = engine.GetScene().CreateNode("Chip", model);
    child->SetLocalPosition({0, 1, 0});
    model->SetActive(false);
    engine::Node* copy = pool.Get(model, parent, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_EQ(copy->Name(), "Rock(Clone)");
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->Find("Chip")->LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(pool.GODic.count("Rock(Clone)"), 1u);
    pool.Recycle(copy, true);
    EXPECT_EQ(pool.Get(model, parent, false), copy);
}

// The coin is fetched while the carrier is still being set up. Each node must end up with the name
// of its own key, which would fail if the inner fetch replaced a key the outer one had yet to use.
TEST_F(CoreObjectPool, AFetchMadeWhileAnInstanceWakesDoesNotRenameIt) {
    engine::Node* model = engine.GetScene().CreateNode("Carrier");
    model->AddComponent<CoinOnAwake>();
    engine::Node* copy = pool.Get(model, parent, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Carrier(Clone)");
    ASSERT_NE(copy->GetComponent<CoinOnAwake>()->coin, nullptr);
    EXPECT_EQ(copy->GetComponent<CoinOnAwake>()->coin->Name(), "Coin(Clone)");
}

TEST_F(CoreObjectPool, ASecondRecycleIsALoggedErrorThatChangesNothing) {
    // Runs with both values because the first recycle may or may not move the object to the pool's
    // root, and the second must be detected either way.
    for (const bool resetParent : {true, false}) {
        SCOPED_TRACE(resetParent);
        // The previous pass leaves its coin pooled; clearing keeps it out of this one.
        pool.Clear();
        engine::Node* coin = pool.Get("Coin", parent, false);
        pool.Recycle(coin, resetParent);
        // Moved while pooled: the second recycle must not move it back or file it again.
        coin->SetParent(parent, true);
        // Life is compared afterwards because a repeated recycle must not count as the end of
        // another life.
        const std::uint32_t life = coin->Life();
        // Errors add up over both passes, so the checks are relative to this count.
        const int errors = log.Count(engine::LogLevel::Error);
        EXPECT_EQ(pool.Recycle(coin, true), coin);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + 1);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                            "ObjectPool: Recycle of Coin(Clone), which is already in the pool"));
        // A second entry for the same node would let two later fetches hand it to two owners.
        EXPECT_EQ(pool.poolDic["Coin(Clone)"].size(), 1u);
        EXPECT_EQ(coin->Parent(), parent);
        EXPECT_EQ(coin->Life(), life);
        // Handed out once only.
        EXPECT_EQ(pool.Get("Coin", false), coin);
        EXPECT_NE(pool.Get("Coin", false), coin);
        // Recycled again once it was fetched: that is no double recycle.
        pool.Recycle(coin, true);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + 1);
    }
}

// A zombie recycled mid-move and handed to a new owner at once: nothing its first life began acts on it.
TEST_F(CoreObjectPool, ARecycleEndsTheTweensSequencesAndDelaysOfTheObjectAndItsParts) {
    engine::Node* boom = pool.Get("Fx", "Boom", parent, true);
    engine::Node* spark = boom->Find("Spark");
    int calls = 0;
    engine::DoLocalMove(*boom, {0, 0, 5}, 1.0f).OnComplete([&] { ++calls; });
    // The sequence scales the child but is bound to the root, so recycling the root has to end it
    // too.
    engine::Sequence seq = engine::Sequence::Create();
    seq.Append(engine::DoScale(*spark, 3.0f, 0.5f)).AppendCallback([&] { ++calls; });
    seq.BindTo(*boom);
    ToolMgr::DelayCallBack([&] { ++calls; }, 0.5f, boom);
    Tick(15);
    pool.Recycle(boom, true);
    EXPECT_EQ(pool.Get("Fx", "Boom", parent, true), boom);
    // The scale tween was cut off part-way. Setting a known scale means that any later change must
    // come from a tween still running.
    spark->SetLocalScale(1.0f);
    // The next test completes half-second work within 45 ticks, so 90 ticks leave enough time for
    // the one-second move to show itself if it had survived.
    Tick(90);
    EXPECT_EQ(boom->LocalPosition(), glm::vec3(0));
    EXPECT_EQ(spark->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(calls, 0);
}

// Counterpart to the test above: deactivating an object is not recycling it. The move still
// reaches its end, and both the completion callback and the delayed call arrive, which makes two.
TEST_F(CoreObjectPool, AHiddenObjectKeepsItsTweensAndDelays) {
    engine::Node* boom = pool.Get("Fx", "Boom", parent, true);
    int calls = 0;
    engine::DoLocalMove(*boom, {0, 0, 5}, 0.5f).OnComplete([&] { ++calls; });
    ToolMgr::DelayCallBack([&] { ++calls; }, 0.5f, boom);
    Tick(15);
    boom->SetActive(false);
    Tick(30);
    EXPECT_EQ(boom->LocalPosition(), glm::vec3(0, 0, 5));
    EXPECT_EQ(calls, 2);
}

// Reserve names a total to have waiting, not a number to add, so asking twice for 2 leaves 2.
// Fetches take recycled objects first, then reserved ones, and clone only after both are used up.
// The order holds whether or not the reserved objects were woken in advance.
TEST_F(CoreObjectPool, AReservedObjectIsHandedOutAsANewInstanceOnlyWhenNoneIsFree) {
    for (const bool wake : {true, false}) {
        SCOPED_TRACE(wake ? "woken" : "asleep");
        pool.Clear();
        pool.Init();
        pool.Reserve("Fx", "Boom", 2, wake);
        pool.Reserve("Fx", "Boom", 2, wake); // already there: nothing more is made
        std::vector<engine::Node*> made;
        // Searches the whole tree under the pool's root, so the test does not depend on how deep
        // the reserved objects are kept.
        const std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
            if (n->Name() == "Boom(Clone)") made.push_back(n);
            for (engine::Node* child : n->Children()) collect(child);
        };
        collect(pool.PoolTrans());
        ASSERT_EQ(made.size(), 2u);
        for (engine::Node* o : made) EXPECT_FALSE(o->ActiveInHierarchy());

        engine::Node* first = pool.Get("Fx", "Boom", parent, false);
        EXPECT_NE(std::find(made.begin(), made.end(), first), made.end());
        EXPECT_EQ(first->Parent(), parent);
        EXPECT_TRUE(first->ActiveInHierarchy());
        EXPECT_EQ(first->LocalPosition(), glm::vec3(1, 2, 3)); // the template's pose, not the pool's
        pool.Recycle(first, true);
        EXPECT_EQ(pool.Get("Fx", "Boom", parent, false), first) << "a recycled object goes first";
        engine::Node* second = pool.Get("Fx", "Boom", parent, false);
        EXPECT_NE(second, first);
        EXPECT_NE(std::find(made.begin(), made.end(), second), made.end());
        engine::Node* third = pool.Get("Fx", "Boom", parent, false);
        EXPECT_EQ(std::find(made.begin(), made.end(), third), made.end()) << "the reserve ran out";
    }
}

// Queued reserves are made a few objects a frame, in the order queued; one whose template is missing
// is skipped and the rest still made.
TEST_F(CoreObjectPool, QueuedReservesAreMadeAFewAtATimeInOrder) {
    // Counts nodes with the given name anywhere under the pool's root; objects already handed to
    // another parent are not included.
    const auto waiting = [&](const char* key) {
        int n = 0;
        const std::function<void(engine::Node*)> count = [&](engine::Node* node) {
            if (node->Name() == key) ++n;
            for (engine::Node* child : node->Children()) count(child);
        };
        count(pool.PoolTrans());
        return n;
    };
    pool.ReserveLater("Fx", "Boom", 3, true);
    pool.ReserveLater("Fx", "Missing", 2, true);
    pool.ReserveLater(nullptr, "Coin", 2, false);
    EXPECT_TRUE(pool.ReservePending());
    EXPECT_EQ(waiting("Boom(Clone)"), 0) << "queuing makes nothing";

    // The budget counts objects made. The first 2 go to Boom; the next 2 make the third Boom, pass
    // over the missing template at no cost and make one Coin. The budget of 1 makes the last Coin
    // but still reports pending work, since the finished entry is dropped only when a later call
    // reaches it, here the one with 5.
    const struct {
        int objects;
        int booms, coins;
        bool pending;
    } steps[] = {{2, 2, 0, true}, {2, 3, 1, true}, {1, 3, 2, true}, {5, 3, 2, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.objects);
        EXPECT_EQ(pool.ReserveSome(step.objects), step.pending);
        EXPECT_EQ(waiting("Boom(Clone)"), step.booms);
        EXPECT_EQ(waiting("Coin(Clone)"), step.coins);
        EXPECT_EQ(pool.ReservePending(), step.pending);
    }
    log.lines.clear(); // the missing template's error

    // Three Booms already wait, so a target of 5 makes two more.
    pool.ReserveLater("Fx", "Boom", 5, true);
    pool.ReserveAll();
    EXPECT_FALSE(pool.ReservePending());
    EXPECT_EQ(waiting("Boom(Clone)"), 5) << "the queue counts what already waits";

    // Clearing must also drop queued requests, or later calls would make objects for a pool that
    // was emptied.
    pool.ReserveLater("Fx", "Boom", 9, true);
    pool.Clear();
    EXPECT_FALSE(pool.ReservePending());
}

} // namespace
