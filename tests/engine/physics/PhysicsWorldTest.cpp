#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Shared by every Recorder, so it keeps the order of callbacks across nodes. SetUp empties it,
// because it outlives the fixture.
std::vector<std::string> g_events;

// Logs "<own node> enter <other node>" and "<own node> exit <other node>".
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::function<void(engine::Collider&)> onEnter;
    void OnTriggerEnter(engine::Collider& other) override {
        g_events.push_back(GetNode()->Name() + " enter " + other.GetNode()->Name());
        // Runs after the event is logged, so a callback that deactivates its own node still leaves
        // its entry in the list.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(engine::Collider& other) override {
        g_events.push_back(GetNode()->Name() + " exit " + other.GetNode()->Name());
    }
};

// Hears only the exit.
class ExitRecorder : public engine::Component {
    ENGINE_COMPONENT(ExitRecorder)
public:
    void OnTriggerExit(engine::Collider& other) override {
        g_events.push_back(GetNode()->Name() + " exit " + other.GetNode()->Name());
    }
};

class PhysicsTriggers : public PhysicsScene {
protected:
    void SetUp() override { g_events.clear(); }
    template <class C>
    C* Watched(C* collider) {
        // The template keyword is required because the type of collider depends on C. The Recorder
        // goes on the collider's own node, whose name then starts the logged line.
        collider->GetNode()->template AddComponent<Recorder>();
        return collider;
    }
    std::vector<std::string> Events() {
        std::vector<std::string> e;
        // Swapping leaves the shared list empty, so each call returns only what happened since the
        // call before.
        e.swap(g_events);
        return e;
    }
    using List = std::vector<std::string>;
};

TEST_F(PhysicsTriggers, EnterAndExitFollowTeleportsOnBothNodes) {
    auto* area = Watched(Box("area", {0, 0, 0}, glm::vec3(4)));
    area->isTrigger = true;
    engine::Node* zombie = Watched(Sphere("zombie", {0, 0, 10}))->GetNode();
    Tick();
    EXPECT_TRUE(Events().empty());

    // The area reaches z 2 and the sphere has radius 0.5, so they overlap up to z 2.5: 2.4 is
    // inside and 2.6 below is outside. Only the area is a trigger, yet both nodes are told.
    zombie->SetPosition({0, 0, 2.4f});
    Tick();
    EXPECT_EQ(Events(), (List{"area enter zombie", "zombie enter area"}));
    // Staying inside is silent: enter is raised once, not once per step.
    Tick(3);
    EXPECT_TRUE(Events().empty());

    zombie->SetPosition({0, 0, 2.6f}); // just out of reach
    Tick();
    EXPECT_EQ(Events(), (List{"area exit zombie", "zombie exit area"}));
}

// The bus body (a trigger) drives over road pieces (triggers too); both move by direct writes.
// Only pairs with a node that takes trigger events are compared; a node that takes only one of them
// counts, and a listener that comes onto a pair already touching hears it begin at the next step.
TEST_F(PhysicsTriggers, EventsReachTheNodesThatListenWhicheverSideTheyAreOn) {
    auto* area = Box("area", {0, 0, 0}, glm::vec3(4));
    area->isTrigger = true;
    engine::Node* deaf = Sphere("deaf", {0, 0, 1})->GetNode();
    engine::Node* exitOnly = Sphere("exitOnly", {0, 0, 10})->GetNode();
    exitOnly->AddComponent<ExitRecorder>();
    engine::Node* solid = Watched(Sphere("solid", {0, 0, 10}))->GetNode();
    Tick();
    EXPECT_TRUE(Events().empty()) << "no node of the area's pair with deaf listens";

    solid->SetPosition({0, 0, 2});
    exitOnly->SetPosition({0, 0, 2});
    Tick();
    EXPECT_EQ(Events(), (List{"solid enter area"}));
    solid->SetPosition({0, 0, 10});
    exitOnly->SetPosition({0, 0, 10});
    Tick();
    EXPECT_EQ(Events(), (List{"exitOnly exit area", "solid exit area"}));

    deaf->AddComponent<Recorder>();
    Tick();
    EXPECT_EQ(Events(), (List{"deaf enter area"}));
}

// The bus body (a trigger) drives over road pieces (triggers too); both move by direct writes.
TEST_F(PhysicsTriggers, TwoMovingTriggersMeetAndPart) {
    auto* body = Watched(Box("body", {0, 0, -5}));
    body->isTrigger = true;
    auto* piece = Watched(Box("piece", {0, 0, 5}, {1, 1, 2}));
    piece->isTrigger = true;
    std::vector<int> enterFrames;
    std::vector<int> exitFrames;
    for (int frame = 0; frame < 100; ++frame) {
        body->GetNode()->Translate({0, 0, 0.1f});
        piece->GetNode()->Translate({0, 0, -0.05f});
        Tick();
        // Draining on every frame ties each event to the step that raised it, and comparing whole
        // lists also proves that it came only once.
        for (const std::string& e : Events()) {
            if (e == "body enter piece") enterFrames.push_back(frame);
            if (e == "body exit piece") exitFrames.push_back(frame);
        }
    }
    // Closing at 0.15 a frame, they touch once the gap of 8.5 is gone and part 3 units later.
    EXPECT_EQ(enterFrames, (std::vector<int>{56}));
    // 8.5 / 0.15 is 56.7, so contact comes on the 57th step, index 56. Parting needs 11.5 / 0.15 =
    // 76.7, hence index 76.
    EXPECT_EQ(exitFrames, (std::vector<int>{76}));
}

TEST_F(PhysicsTriggers, SolidCollidersAloneRaiseNothing) {
    Watched(Box("a", {0, 0, 0}));
    Watched(Sphere("b", {0, 0, 0.5f}));
    Tick();
    EXPECT_TRUE(Events().empty());
}

// A way of taking a collider out of play with its reverse, so one scenario can run for each of
// them.
struct SilentLeave {
    const char* name;
    std::function<void(engine::Collider&)> leave;
    std::function<void(engine::Collider&)> back;
};

// Pooled zombies and the recycled bus leave play inside triggers: no exit, and entering again on return.
TEST_F(PhysicsTriggers, LeavingPlayInsideATriggerRaisesNoExit) {
    const SilentLeave cases[] = {
        {"node deactivated", [](engine::Collider& c) { c.GetNode()->SetActive(false); },
         [](engine::Collider& c) { c.GetNode()->SetActive(true); }},
        {"parent deactivated", [](engine::Collider& c) { c.GetNode()->Parent()->SetActive(false); },
         [](engine::Collider& c) { c.GetNode()->Parent()->SetActive(true); }},
        {"collider disabled", [](engine::Collider& c) { c.SetEnabled(false); },
         [](engine::Collider& c) { c.SetEnabled(true); }},
    };
    for (const SilentLeave& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is shared by the cases, so the area and zombie of the case before must go or
        // they would raise events too.
        engine.GetScene().Clear();
        auto* area = Watched(Box("area", {0, 0, 0}, glm::vec3(4)));
        area->isTrigger = true;
        // Gives the zombie a parent, which the "parent deactivated" case switches off.
        engine::Node* pool = Place("pool", {0, 0, 0});
        engine::Node* zombie = engine.GetScene().CreateNode("zombie", pool);
        zombie->AddComponent<Recorder>();
        auto* collider = zombie->AddComponent<engine::SphereCollider>();
        Tick();
        EXPECT_EQ(Events(), (List{"area enter zombie", "zombie enter area"}));

        c.leave(*collider);
        Tick();
        zombie->SetPosition({0, 0, 10}); // moved away while out of play
        Tick();
        EXPECT_TRUE(Events().empty());
        // Back at the centre of the area but still out of play, so this raises no enter either.
        zombie->SetPosition({0, 0, 0});
        Tick();
        EXPECT_TRUE(Events().empty());

        c.back(*collider);
        Tick();
        EXPECT_EQ(Events(), (List{"area enter zombie", "zombie enter area"}));

        // Out and back between two steps still counts as a new entry.
        c.leave(*collider);
        // No step runs in between, so comparing overlaps from step to step would show no change;
        // the new entry is still expected.
        c.back(*collider);
        Tick();
        EXPECT_EQ(Events(), (List{"area enter zombie", "zombie enter area"}));
    }
}

// A callback that takes a trigger out of play stops its other events of the same step.
TEST_F(PhysicsTriggers, CallbacksMayDeactivateWhatIsBeingReported) {
    auto* area = Watched(Box("area", {0, 0, 0}, glm::vec3(4)));
    area->isTrigger = true;
    Sphere("first", {0, 0, 0});
    Sphere("second", {0, 0, 1});
    area->GetNode()->GetComponent<Recorder>()->onEnter = [&](engine::Collider&) {
        area->GetNode()->SetActive(false);
    };
    Tick();
    // Both spheres are inside, but the first callback switches the area off and the event for the
    // second is dropped.
    EXPECT_EQ(Events(), (List{"area enter first"}));
    // Removed before the area returns; otherwise it would switch itself off again and hide the
    // second event.
    area->GetNode()->GetComponent<Recorder>()->onEnter = nullptr;
    area->GetNode()->SetActive(true);
    Tick();
    EXPECT_EQ(Events(), (List{"area enter first", "area enter second"}));
}

TEST_F(PhysicsTriggers, BodiesThatDetectNoCollisionsStayOutOfTriggers) {
    auto* area = Watched(Box("area", {0, 0, 0}, glm::vec3(4)));
    area->isTrigger = true;
    auto* bone = Sphere("bone", {0, 1, 0});
    auto* body = bone->GetNode()->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->detectCollisions = false;
    Tick();
    EXPECT_TRUE(Events().empty());
    // Switching detection on counts as an entry, although the bone has not moved.
    body->detectCollisions = true;
    Tick();
    EXPECT_EQ(Events(), (List{"area enter bone"}));
}

} // namespace

namespace {

// A crowd of boxes and spheres, triggers among them, scattered and rotated over a few frames: the
// events are exactly those of every pair tested directly, touching pairs included.
TEST_F(PhysicsTriggers, ACrowdRaisesTheEventsOfEveryOverlappingPair) {
    engine::Random::Seed(7);
    std::vector<engine::Collider*> all;
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 at(engine::Random::Range(-6.0f, 6.0f), engine::Random::Range(-1.0f, 1.0f),
                           engine::Random::Range(-20.0f, 20.0f));
        // The cast gives the two branches a common type; a box pointer and a sphere pointer have
        // none, while the sphere pointer converts to the base by itself.
        engine::Collider* c =
            i % 2 ? static_cast<engine::Collider*>(Watched(
                        Box("b" + std::to_string(i), at, glm::vec3(engine::Random::Range(0.5f, 3.0f)))))
                  : Watched(Sphere("s" + std::to_string(i), at, engine::Random::Range(0.2f, 1.5f)));
        c->isTrigger = i % 3 != 0;
        all.push_back(c);
    }
    // Two spheres that just touch, far from the crowd.
    all.push_back(Watched(Sphere("touchA", {100.0f, 0, 0}, 1.0f)));
    // Centres 2 apart with radii of 1 and 1: contact without depth, which must count as
    // overlapping.
    all.push_back(Watched(Sphere("touchB", {102.0f, 0, 0}, 1.0f)));
    all.back()->isTrigger = true;

    // The pairs now overlapping according to the events alone, each as "own other", so two
    // recorded nodes give two entries.
    std::set<std::string> inside;
    for (int frame = 0; frame < 4; ++frame) {
        // The bound leaves out the last two, the touching spheres, whose exact contact a random
        // move would break.
        for (std::size_t i = 0; i + 2 < all.size(); ++i) {
            engine::Node* n = all[i]->GetNode();
            n->SetPosition(n->Position() + glm::vec3(engine::Random::Range(-1.0f, 1.0f), 0.0f,
                                                     engine::Random::Range(-2.0f, 2.0f)));
            n->SetEulerAngles({0.0f, engine::Random::Range(0.0f, 90.0f), 0.0f});
        }
        Tick();
        std::set<std::string> expected;
        // Compares each collider with each other one in both orders, since either node logs its
        // own event.
        for (engine::Collider* a : all)
            for (engine::Collider* b : all)
                if (a != b && (a->isTrigger || b->isTrigger) &&
                    engine::ShapesOverlap(a->WorldShape(), b->WorldShape()))
                    expected.insert(a->GetNode()->Name() + " " + b->GetNode()->Name());
        for (const std::string& e : Events()) {
            const std::size_t space = e.find(' ');
            // For "b1 enter s2" the first space is at 2 and the next at 8: the kind is the 5
            // characters between them, and the pair becomes "b1 s2". Node names must therefore
            // contain no spaces.
            const std::string kind = e.substr(space + 1, e.find(' ', space + 1) - space - 1);
            const std::string pair = e.substr(0, space) + e.substr(e.find(' ', space + 1));
            // insert fails on a second enter without an exit, and erase returns 0 for an exit that
            // had no enter, so wrong events show up one by one.
            if (kind == "enter")
                EXPECT_TRUE(inside.insert(pair).second) << e;
            else
                EXPECT_EQ(inside.erase(pair), 1u) << e;
        }
        EXPECT_EQ(inside, expected) << "frame " << frame;
    }
    EXPECT_TRUE(inside.count("touchA touchB"));

    // Nothing moves: nothing is raised. A collider leaving play and back unmoved enters again.
    Tick();
    EXPECT_TRUE(Events().empty());
    all.back()->SetEnabled(false);
    all.back()->SetEnabled(true);
    Tick();
    // Only this pair is raised again; the unmoved crowd stays silent.
    EXPECT_EQ(Events(), (List{"touchA enter touchB", "touchB enter touchA"}));
}

} // namespace
