/*
 * Checks that messages carry the kinds of values their type calls for before listeners receive
 * them. SendShape holds the accepted shapes for each message type, and the bus compares every
 * payload here with them. In strict mode a mismatch throws PayloadError; otherwise it is logged as
 * an error and the message is dropped. The fixture's Deliveries sends through the real bus with a
 * temporary listener, and both failure tests share one table of bad payloads and exact messages.
 */
#include "CoreFixture.h"

#include "core/SendShape.h"
#include "logic/ShopItemState.h"

#include <string>
#include <vector>

namespace {

struct Counter {
    int calls = 0;
    void On(const Payload&) { ++calls; }
};

class CoreSendShape : public CoreFixture {
protected:
    // Strictness is process-wide. Restoring it in the destructor covers a test that switched it
    // off, even if that test ended early.
    ~CoreSendShape() override { SendShape::SetStrict(true); }

    // Sends through the bus; the number of deliveries to a listener of `type`.
    int Deliveries(SendType type, const Payload& payload) {
        // Registers on construction and unregisters on destruction. SendMsg can throw in strict
        // mode, and without the destructor the bus would keep a pointer to a counter that no
        // longer exists.
        struct Listening {
            SendType type;
            Counter counter;
            explicit Listening(SendType t) : type(t) { Send::RegisterMsg(type, &counter, &Counter::On); }
            ~Listening() { Send::UnregisterMsg(type, &counter, &Counter::On); }
        } listening(type);
        Send::SendMsg(type, payload);
        return listening.counter.calls;
    }
};

// Not a real node and never dereferenced: the checks look at the kind of the value, not at what it
// points to. It must be defined before kBad, which uses it during static initialisation.
engine::Node* const kNode = reinterpret_cast<engine::Node*>(0x10);

// Some types accept more than one shape: GoldChange goes out empty or with two doubles, and
// CheckTutorial empty or with a node. A null pointer still counts as a node there, so it is
// different from sending nothing.
TEST_F(CoreSendShape, EveryShapeTheSendersUseIsDelivered) {
    const std::pair<SendType, Payload> cases[] = {
        {SendType::TimeUpdate, Payload()},
        {SendType::LoadingProgress, Payload(0.5f)},
        {SendType::SignChange, Payload()},
        {SendType::GradeChange, Payload(1, 2)},
        {SendType::ExpChange, Payload(5, 10, 100)},
        {SendType::GoldChange, Payload(-5.0, 95.0)},
        {SendType::GoldChange, Payload()},
        {SendType::DiamondChange, Payload()},
        {SendType::ScoreChange, Payload(3, 7)},
        {SendType::RoleChange, Payload()},
        {SendType::SignDayChange, Payload(2)},
        {SendType::TryUnLockItem, Payload(4)},
        {SendType::UnLockItemSuccess, Payload(ShopItemState::UnLock)},
        {SendType::UseItemChange, Payload(4)},
        {SendType::TaskComplete, Payload(1)},
        {SendType::LangChange, Payload()},
        {SendType::RefreshSecondTime, Payload("00:00:01")},
        {SendType::StartBattle, Payload(BattleState::Game)},
        {SendType::LaunchMissile, Payload()},
        {SendType::Relive, Payload()},
        {SendType::BuildUnlock, Payload()},
        {SendType::CameraToLastLockBuild, Payload()},
        {SendType::CameraClosestChange, Payload()},
        {SendType::AddSoldier, Payload(25.0)},
        {SendType::CheckCanAdd, Payload()},
        {SendType::SpawnZombie, Payload(1, 6, 4)},
        {SendType::CarMoveProgress, Payload(0.25f, false)},
        {SendType::CheckTutorial, Payload()},
        {SendType::CheckTutorial, Payload(kNode)},
        {SendType::CheckTutorial, Payload(nullptr)},
    };
    for (const auto& [type, payload] : cases) {
        // Asks the shape table directly first, so a failure shows whether the table or the
        // delivery is at fault.
        EXPECT_TRUE(SendShape::Of(type)->Fits(payload)) << Name(type);
        EXPECT_EQ(Deliveries(type, payload), 1) << Name(type);
    }
    // Valid types run from 1 to 29, and each needs a shape, including those without an entry
    // above. The values 0 and 30 on either side are tested as invalid in kBad.
    for (int v = 1; v <= 29; ++v) EXPECT_NE(SendShape::Of(static_cast<SendType>(v)), nullptr) << v;
}

// error is the full expected text, used both for the exception and for the log line.
struct BadCase {
    SendType type;
    Payload payload;
    const char* error;
};

const BadCase kBad[] = {
    {SendType::GoldChange, Payload(1.0),
     "message GoldChange carries (double), expected () or (double, double)"},
    {SendType::GoldChange, Payload(1, 2),
     "message GoldChange carries (int, int), expected () or (double, double)"},
    {SendType::AddSoldier, Payload(25), "message AddSoldier carries (int), expected (double)"},
    {SendType::AddSoldier, Payload(), "message AddSoldier carries (), expected (double)"},
    {SendType::LoadingProgress, Payload(1.0), "message LoadingProgress carries (double), expected (float)"},
    {SendType::DiamondChange, Payload(1.0), "message DiamondChange carries (double), expected ()"},
    {SendType::SpawnZombie, Payload(1, 5),
     "message SpawnZombie carries (int, int), expected (int, int, int)"},
    {SendType::CarMoveProgress, Payload(0.5f, 1),
     "message CarMoveProgress carries (float, int), expected (float, bool)"},
    {SendType::StartBattle, Payload(GameState::Main),
     "message StartBattle carries (GameState), expected (BattleState)"},
    {SendType::UseProp, Payload(BattleState::Game, true),
     "message UseProp carries (BattleState, bool), expected (PropType, bool)"},
    {SendType::CheckTutorial, Payload(kNode, kNode),
     "message CheckTutorial carries (node, node), expected () or (node)"},
    {SendType::RefreshSecondTime, Payload(5), "message RefreshSecondTime carries (int), expected (string)"},
    {static_cast<SendType>(0), Payload(), "message type 0 is not a SendType"},
    {static_cast<SendType>(30), Payload(), "message type 30 is not a SendType"},
};

TEST_F(CoreSendShape, AWrongShapeFailsTheCheckNamingTypeAndExpectedKinds) {
    // The exceptions below depend on strict mode, so the test stops here if an earlier change left
    // it off.
    ASSERT_TRUE(SendShape::Strict());
    for (const BadCase& c : kBad) {
        try {
            // The send is expected to throw inside this expression, so reaching the next line
            // already means the check was missed.
            EXPECT_EQ(Deliveries(c.type, c.payload), 0) << c.error;
            ADD_FAILURE() << "no failure for: " << c.error;
        } catch (const PayloadError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST_F(CoreSendShape, InReleaseAWrongShapeIsLoggedAndNotDelivered) {
    SendShape::SetStrict(false);
    for (const BadCase& c : kBad) {
        // Emptied for each case, so the count of one below shows that a mismatch is logged once
        // and not repeated.
        log.lines.clear();
        EXPECT_EQ(Deliveries(c.type, c.payload), 0) << c.error;
        EXPECT_EQ(log.lines.size(), 1u) << c.error;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error)) << c.error;
    }
    // Turning strict mode off changes how mismatches are handled and nothing else: a correct
    // payload still arrives.
    EXPECT_EQ(Deliveries(SendType::GoldChange, Payload(1.0, 2.0)), 1);
}

} // namespace
