/*
 * Tests the Send message bus and the Payload values it carries. Listeners register a receiver and
 * method for a message type, and a send calls them in registration order. Handlers can register,
 * unregister, send again or throw while a send is under way, and the tests fix what happens in
 * each case. Calls are recorded in g_calls, which the fixture empties before each bus test. The
 * payload tests at the end need no bus and check typed access by position.
 */
#include "CoreFixture.h"

#include "core/Send.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Shared by all receivers so that the order between them is visible, not just how often each was
// called.
std::vector<std::string> g_calls;

// A receiver whose reaction is set by its fields: it can remove or add listeners or throw from
// inside the handler. The bus refers to it by address, so it must stay in place while registered.
struct Listener {
    explicit Listener(std::string name) : id(std::move(name)) {}

    std::string id;
    std::vector<Listener*> toUnregister;
    Listener* toRegister = nullptr;
    bool throws = false;

    void OnMsg(const Payload&) {
        // Recorded before anything else, so that a handler that throws still appears in the list.
        g_calls.push_back(id);
        for (Listener* l : toUnregister) Send::UnregisterMsg(SendType::GoldChange, l, &Listener::OnMsg);
        if (toRegister) Send::RegisterMsg(SendType::GoldChange, toRegister, &Listener::OnMsg);
        if (throws) throw std::runtime_error("handler failed");
    }
    // A second method on the same receiver, needed to show that the method is part of a callback's
    // identity.
    void OnOther(const Payload&) { g_calls.push_back(id + ".other"); }
};

class CoreSend : public CoreFixture {
protected:
    CoreSend() { g_calls.clear(); }
    // GoldChange accepts two doubles or nothing, so the values are written as 1.0 and 2.0; ints
    // would not fit its shape.
    static void Fire() { Send::SendMsg(SendType::GoldChange, Payload(1.0, 2.0)); }
    using Calls = std::vector<std::string>;
};

// Registering b again neither adds a second call nor moves it behind a, so the result stays b, a.
TEST_F(CoreSend, DeliversInRegistrationOrderAndIgnoresDuplicates) {
    Listener a("a"), b("b");
    Send::RegisterMsg(SendType::GoldChange, &b, &Listener::OnMsg);
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::RegisterMsg(SendType::GoldChange, &b, &Listener::OnMsg);
    Fire();
    EXPECT_EQ(g_calls, (Calls{"b", "a"}));
}

TEST_F(CoreSend, CallbacksAreEqualOnlyForTheSameReceiverAndMethod) {
    Listener a("a"), b("b");
    EXPECT_EQ(BroadcastCallBack(&a, &Listener::OnMsg), BroadcastCallBack(&a, &Listener::OnMsg));
    EXPECT_FALSE(BroadcastCallBack(&a, &Listener::OnMsg) == BroadcastCallBack(&b, &Listener::OnMsg));
    EXPECT_FALSE(BroadcastCallBack(&a, &Listener::OnMsg) == BroadcastCallBack(&a, &Listener::OnOther));

    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnOther);
    // Removes one callback by equality. The other method of the same receiver stays registered,
    // which is why a.other is still heard.
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(&a, &Listener::OnMsg));
    Fire();
    EXPECT_EQ(g_calls, (Calls{"a.other"}));
}

TEST_F(CoreSend, UnregisteringDuringASendStillReachesEveryoneOfThatSend) {
    Listener a("a"), b("b"), c("c");
    // a runs first and removes itself and c, which has not been called yet. c still gets the
    // current message, and the removal shows in the second send, where b alone remains.
    a.toUnregister = {&a, &c};
    for (Listener* l : {&a, &b, &c}) Send::RegisterMsg(SendType::GoldChange, l, &Listener::OnMsg);
    Fire();
    EXPECT_EQ(g_calls, (Calls{"a", "b", "c"}));
    g_calls.clear();
    Fire();
    EXPECT_EQ(g_calls, (Calls{"b"}));
}

// During the second send a registers late once more. That is a duplicate, so late is still called
// just once.
TEST_F(CoreSend, RegisteringDuringASendTakesEffectFromTheNextSend) {
    Listener a("a"), late("late");
    a.toRegister = &late;
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Fire();
    EXPECT_EQ(g_calls, (Calls{"a"}));
    g_calls.clear();
    Fire();
    EXPECT_EQ(g_calls, (Calls{"a", "late"}));
}

// The inner send finishes completely before the outer handler continues, and the outer send then
// goes on to tail. The inner message has no payload, which gives the 0 in diamond0.
TEST_F(CoreSend, NestedSendsEachDeliverTheirOwnList) {
    struct Relay {
        void OnGold(const Payload&) {
            g_calls.push_back("gold");
            Send::SendMsg(SendType::DiamondChange);
            g_calls.push_back("gold-after");
        }
        void OnDiamond(const Payload& p) { g_calls.push_back("diamond" + std::to_string(p.Count())); }
    } relay;
    Listener tail("tail");
    Send::RegisterMsg(SendType::GoldChange, &relay, &Relay::OnGold);
    Send::RegisterMsg(SendType::GoldChange, &tail, &Listener::OnMsg);
    Send::RegisterMsg(SendType::DiamondChange, &relay, &Relay::OnDiamond);
    Fire();
    EXPECT_EQ(g_calls, (Calls{"gold", "diamond0", "gold-after", "tail"}));
}

// The bus does not catch the exception, so b, registered after a, misses that message. Both
// registrations survive, and the next send reaches a and b.
TEST_F(CoreSend, AHandlersExceptionReachesTheSenderAndEndsThatSend) {
    Listener a("a"), b("b");
    a.throws = true;
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::RegisterMsg(SendType::GoldChange, &b, &Listener::OnMsg);
    EXPECT_THROW(Fire(), std::runtime_error);
    EXPECT_EQ(g_calls, (Calls{"a"}));
    // The bus is usable afterwards.
    a.throws = false;
    g_calls.clear();
    Fire();
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
}

TEST_F(CoreSend, SendingWithoutListenersDoesNothingAndAnEmptiedListStays) {
    Send::SendMsg(SendType::TimeUpdate);
    Listener a("a");
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::UnregisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    // Removing a listener that is already gone is harmless, as is removing one from a type that
    // never had any.
    Send::UnregisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::UnregisterMsg(SendType::UseProp, &a, &Listener::OnMsg);
    Fire();
    EXPECT_TRUE(g_calls.empty());
    // Must come before the next line, because indexing the table would itself create a missing
    // entry. UseProp is checked with count for the same reason.
    ASSERT_EQ(Send::Instance().broadcastTable.count(SendType::GoldChange), 1u);
    EXPECT_TRUE(Send::Instance().broadcastTable[SendType::GoldChange].empty());
    EXPECT_EQ(Send::Instance().broadcastTable.count(SendType::UseProp), 0u);
}

TEST(CorePayload, ReadsValuesByPositionWithTheirDeclaredTypes) {
    // An invented address, compared but never dereferenced.
    engine::Node* node = reinterpret_cast<engine::Node*>(0x10);
    const Payload p(BattleState::Game, 2.5, 3.0f, node);
    EXPECT_EQ(p.Count(), 4u);
    EXPECT_EQ(p.Get<BattleState>(0), BattleState::Game);
    EXPECT_EQ(p.Get<double>(1), 2.5);
    EXPECT_EQ(p.Get<float>(2), 3.0f);
    EXPECT_EQ(p.Get<engine::Node*>(3), node);
    const Payload text(std::string("00:00:01"), true, 7);
    EXPECT_EQ(text.Get<std::string>(0), "00:00:01");
    EXPECT_TRUE(text.Get<bool>(1));
    EXPECT_EQ(text.Get<int>(2), 7);
}

// Nothing is converted on reading: a double cannot be read as an int or a float, nor an enum as
// another enum or an int. Index 2 lies past the two stored values, and the empty payload has
// nothing even at index 0; both throw the same PayloadError as a wrong type.
TEST(CorePayload, AWrongTypeOrAMissingValueIsAnError) {
    const Payload p(1.0, GameState::Main);
    EXPECT_THROW(p.Get<int>(0), PayloadError);
    EXPECT_THROW(p.Get<float>(0), PayloadError);
    EXPECT_THROW(p.Get<BattleState>(1), PayloadError);
    EXPECT_THROW(p.Get<int>(1), PayloadError);
    EXPECT_THROW(p.Get<double>(2), PayloadError);
    EXPECT_THROW(Payload::None().Get<int>(0), PayloadError);
}

} // namespace
