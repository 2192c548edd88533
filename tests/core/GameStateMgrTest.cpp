/*
 * Checks how GameStateMgr moves between game states: which windows each state opens and closes,
 * which battle state it sends on, and what it logs for odd switches. The fixture listens for
 * StartBattle and keeps each value in sent, while openWindows from the base fixture holds the open
 * windows in the order they were opened. Both are compared as whole lists, so a window opened
 * twice or in another order fails.
 */
#include "CoreFixture.h"

#include <string>
#include <vector>

namespace {

using Windows = std::vector<std::string>;

class CoreGameStateMgr : public CoreFixture {
protected:
    // Registered in the constructor, so sends from the first line of a test body are already
    // recorded.
    CoreGameStateMgr() { Send::RegisterMsg(SendType::StartBattle, this, &CoreGameStateMgr::OnStartBattle); }

public:
    void OnStartBattle(const Payload& p) { sent.push_back(p.Get<BattleState>(0)); }
    static const Windows& Open() { return openWindows; }

    std::vector<BattleState> sent;
};

TEST_F(CoreGameStateMgr, EachStateOpensItsWindowsAndSetsTheBattleState) {
    struct Case {
        GameState state;
        Windows windows;
        std::vector<BattleState> sent;
    };
    const Case cases[] = {
        {GameState::None, {}, {}},
        {GameState::Loading, {"LoadingWindow"}, {}},
        {GameState::Main, {"MainWindow", "TopDataWindow"}, {BattleState::Wait}},
        {GameState::Battle, {"TopDataWindow", "BattleWindow"}, {BattleState::Game}},
        {GameState::GameOver, {"GameOverWindow"}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from None with no windows. The state is assigned directly because
        // SwitchState would run the exit and entry steps and fill the lists being checked.
        openWindows.clear();
        GameStateMgr::Instance().curState = GameState::None;
        sent.clear();
        GameStateMgr::Instance().SwitchState(c.state);
        EXPECT_EQ(Open(), c.windows) << Name(c.state);
        EXPECT_EQ(sent, c.sent) << Name(c.state);
        EXPECT_EQ(GameStateMgr::Instance().curState, c.state);
        EXPECT_EQ(GameStateMgr::Instance().preState, GameState::None);
    }
    // GameOver, the last case, sends no battle state, so the one set by the Battle case still
    // stands.
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
}

TEST_F(CoreGameStateMgr, TheOldStatesWindowClosesOnTheWayOut) {
    GameStateMgr& mgr = GameStateMgr::Instance();
    mgr.SwitchState(GameState::Loading);
    mgr.SwitchState(GameState::Main);
    EXPECT_EQ(Open(), (Windows{"MainWindow", "TopDataWindow"}));
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
    // Leaving Main closes MainWindow but not TopDataWindow. Battle wants that one as well and does
    // not open it twice, so it keeps its place ahead of BattleWindow.
    mgr.SwitchState(GameState::Battle);
    EXPECT_EQ(Open(), (Windows{"TopDataWindow", "BattleWindow"}));
    EXPECT_EQ(mgr.preState, GameState::Main);
    mgr.SwitchState(GameState::Main);
    EXPECT_EQ(Open(), (Windows{"TopDataWindow", "MainWindow"}));
    // GameOver closes nothing of its own when left.
    mgr.SwitchState(GameState::GameOver);
    // GameOverWindow was opened after TopDataWindow and is still there, which puts it between the
    // two windows that Battle asks for.
    mgr.SwitchState(GameState::Battle);
    EXPECT_EQ(Open(), (Windows{"TopDataWindow", "GameOverWindow", "BattleWindow"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CoreGameStateMgr, SwitchingToTheSameStateLogsAndSwitchesAgain) {
    GameStateMgr& mgr = GameStateMgr::Instance();
    mgr.SwitchState(GameState::Main);
    sent.clear();
    mgr.SwitchState(GameState::Main);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_EQ(mgr.preState, GameState::Main);
    // The main window was closed and opened again (now after the top bar); the battle state is re-sent.
    EXPECT_EQ(Open(), (Windows{"TopDataWindow", "MainWindow"}));
    EXPECT_EQ(sent, (std::vector<BattleState>{BattleState::Wait}));
}

TEST_F(CoreGameStateMgr, AStateOutsideTheTableIsLoggedAndOpensNothing) {
    GameStateMgr& mgr = GameStateMgr::Instance();
    mgr.SwitchState(GameState::Battle);
    // The switch is not refused: BattleWindow closes and curState takes the value 9, although no
    // window belongs to it.
    mgr.SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Undefined:9"));
    EXPECT_EQ(mgr.curState, static_cast<GameState>(9));
    EXPECT_EQ(mgr.preState, GameState::Battle);
    EXPECT_EQ(Open(), (Windows{"TopDataWindow"}));
}

TEST_F(CoreGameStateMgr, StartBattleSendsEvenWhenTheStateIsUnchanged) {
    BattleMgr::Instance().StartBattle(BattleState::Wait);
    // The state is already Wait here, so the second entry in sent shows that no comparison with
    // the old state holds the message back.
    BattleMgr::Instance().StartBattle(BattleState::Wait);
    EXPECT_EQ(sent, (std::vector<BattleState>{BattleState::Wait, BattleState::Wait}));
}

} // namespace
