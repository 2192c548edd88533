/*
 * Checks a component singleton that is looked up in the scene and created on demand. Instance()
 * returns a placed component if it finds one and otherwise makes a root node named after the type.
 * Duplicates remove themselves, and Tick() runs the frame after which a destroyed node is no
 * longer found by name.
 */
#include "CoreFixture.h"

#include "core/SingletonMonoBehavior.h"

namespace {

class Director : public SingletonMonoBehavior<Director> {
    ENGINE_COMPONENT(Director)
public:
    // Tells a fresh instance, which has 0, from one that a test has written to.
    int value = 0;
};

using CoreSingletonMonoBehavior = CoreFixture;

TEST_F(CoreSingletonMonoBehavior, CreatesANodeNamedAfterTheTypeWhenNoneExists) {
    Director& d = Director::Instance();
    ASSERT_NE(d.GetNode(), nullptr);
    EXPECT_EQ(d.GetNode()->Name(), "Director");
    EXPECT_EQ(engine.GetScene().FindRoot("Director"), d.GetNode());
    EXPECT_EQ(&Director::Instance(), &d);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(CoreSingletonMonoBehavior, FindsTheOneInTheScene) {
    engine::Node* host = engine.GetScene().CreateNode("Host");
    Director* placed = host->AddComponent<Director>();
    EXPECT_EQ(&Director::Instance(), placed);
    EXPECT_EQ(engine.GetScene().FindRoot("Director"), nullptr);
}

TEST_F(CoreSingletonMonoBehavior, ASecondOneDestroysItselfAndItsNode) {
    Director& first = Director::Instance();
    engine::Node* other = engine.GetScene().CreateNode("Other");
    other->AddComponent<Director>();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "has instance destory Director"));
    EXPECT_TRUE(other->IsDestroyed());
    Tick();
    EXPECT_EQ(&Director::Instance(), &first);
    EXPECT_EQ(engine.GetScene().FindRoot("Other"), nullptr);
}

TEST_F(CoreSingletonMonoBehavior, ADestroyedInstanceIsReplaced) {
    Director::Instance().value = 7;
    Director::Instance().GetNode()->Destroy();
    // The replacement exists before any frame has run, and the tick below must not take it away
    // together with the old node.
    EXPECT_EQ(Director::Instance().value, 0);
    Tick();
    EXPECT_EQ(Director::Instance().value, 0);
}

TEST_F(CoreSingletonMonoBehavior, AnInactiveOneIsNotFound) {
    engine::Node* hidden = engine.GetScene().CreateNode("Hidden");
    // Switched off before the component is added, so the Director is never on an active node.
    hidden->SetActive(false);
    hidden->AddComponent<Director>();
    EXPECT_EQ(Director::Instance().GetNode()->Name(), "Director");
}

} // namespace
