/*
 * Checks the start of the program: the steps Launch runs, the state it ends in, and how it passes
 * focus, quit and frame events on to the store and the managers. Most tests call Boot, which
 * registers the components, loads the first scene and runs one frame; the tests on boot steps add
 * a Launch component by hand instead. LevelMgr and the steps are shared between tests, so the
 * fixture resets the first and each test that sets steps leaves them empty.
 */
#include "CoreFixture.h"

#include "app/Boot.h"
#include "core/CoDelegator.h"
#include "core/Launch.h"
#include "core/LocalSave.h"
#include "core/SoundMgr.h"
#include "logic/LevelMgr.h"
#include "platform/Session.h"

#include <string>
#include <vector>

namespace {

using Windows = std::vector<std::string>;

class CoreLaunch : public CoreFixture {
protected:
    // Each boot builds the level manager's records anew.
    CoreLaunch() { LevelMgr::Instance().Reset(); }
    // Reset again afterwards, since the singleton outlives the fixture and would carry its records
    // into the next test.
    ~CoreLaunch() override { LevelMgr::Instance().Reset(); }

    // The first scene with its boot object, as the program loads it, and its first frame.
    void Boot() {
        // The components have to be registered before BootGame loads a scene that uses them.
        platform::Session::RegisterEngineComponents();
        // BootGame reports failure as text, so an empty string means success. A failed ASSERT
        // leaves Boot alone, and the calling test still runs on.
        ASSERT_EQ(app::BootGame(), "");
        Tick();
    }

public:
    void OnSecond(const Payload& p) { seconds.push_back(p.Get<std::string>(0)); }

    std::vector<std::string> seconds;
};

TEST_F(CoreLaunch, AFreshInstallBootsIntoABattle) {
    Boot();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, " Launch Awake Begin......"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, " Lanefire Framework Version:0.3.2"));
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_EQ(openWindows, (Windows{"TopDataWindow", "BattleWindow"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CoreLaunch, ALaterLaunchBootsIntoTheMainMenu) {
    // The fresh install above has no such entry and goes straight into a battle. With 3 stored,
    // the boot ends in the main menu.
    LocalSave::SetInt("GameCount", 3);
    Boot();
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
    EXPECT_EQ(openWindows, (Windows{"MainWindow", "TopDataWindow"}));
}

TEST_F(CoreLaunch, RunsTheInstalledStepsInOrderBetweenLoadingAndTheFirstState) {
    std::vector<std::string> calls;
    const auto step = [&calls](const std::string& name) {
        // The name is captured by value because the callback runs after step has returned; calls
        // is shared by reference, so all steps append to one list.
        return [&calls, name] {
            const bool loading = GameStateMgr::Instance().curState == GameState::Loading;
            calls.push_back(name + (loading ? " while loading" : ""));
        };
    };
    Launch* launch = engine.GetScene().CreateNode("Launch")->AddComponent<Launch>();
    for (const bool tutorial : {true, false}) {
        calls.clear();
        // Back to None, so that the second round does not start from the state the first one ended
        // in.
        GameStateMgr::Instance().curState = GameState::None;
        LaunchSteps steps;
        steps.loadTables = step("tables");
        steps.initManagers = {step("first"), step("second")};
        steps.tutorialRuns = [tutorial] { return tutorial; };
        Launch::SetSteps(std::move(steps));
        // Called directly and without a frame in between, so the steps must have run by the time
        // it returns.
        launch->InitClient();
        EXPECT_EQ(calls, (std::vector<std::string>{"tables while loading", "first while loading",
                                                   "second while loading"}));
        // The answer of tutorialRuns alone decides between the two rounds: true leads to Battle,
        // false to Main.
        EXPECT_EQ(GameStateMgr::Instance().curState, tutorial ? GameState::Battle : GameState::Main);
    }
    // The installed steps hold references to the local list, so they must be removed before the
    // test ends.
    Launch::SetSteps({});
}

TEST_F(CoreLaunch, WithoutInstalledStepsOnlyTheCoreBootsAndItSaysSo) {
    Launch::SetSteps({});
    engine.GetScene().CreateNode("Launch")->AddComponent<Launch>();
    Tick(2);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Launch: no boot steps installed, only the core starts"));
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
}

TEST_F(CoreLaunch, TheBootObjectCarriesTheDelegatorAndTheSoundManager) {
    Boot();
    engine::Node* boot = Launch::Instance().GetNode();
    EXPECT_EQ(boot->Name(), "Launch");
    // Addresses are compared: the singletons must be the very components on the boot node, not
    // separate objects.
    EXPECT_EQ(&CoDelegator::Instance(), boot->GetComponent<CoDelegator>());
    EXPECT_EQ(&SoundMgr::Instance(), boot->GetComponent<SoundMgr>());
    EXPECT_NE(boot->Find("musicBg"), nullptr);
    EXPECT_NE(boot->Find("soundGo"), nullptr);
    EXPECT_NE(engine.GetScene().FindRoot("Pool"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(CoreLaunch, FocusLossAndQuitFlushTheStoreButFocusGainDoesNot) {
    Boot();
    engine::Store& store = engine::Store::Instance();
    LocalSave::SetInt("x", 1);
    // Gaining focus leaves the write pending, and the loss of focus below saves it.
    engine.Focus(true);
    EXPECT_TRUE(store.Dirty());
    engine.Focus(false);
    EXPECT_FALSE(store.Dirty());
    // Written again so that the store is dirty and the quit has something to flush.
    LocalSave::SetInt("x", 2);
    engine.Quit();
    EXPECT_FALSE(store.Dirty());
}

TEST_F(CoreLaunch, OnlyTheCityStateTicksTheTimeManager) {
    LocalSave::SetInt("GameCount", 1);
    Boot();
    // Registered after Boot, so messages sent while booting do not count.
    Send::RegisterMsg(SendType::RefreshSecondTime, this, &CoreLaunch::OnSecond);
    for (BattleState s : {BattleState::Wait, BattleState::Pause, BattleState::WaitRevive,
                          BattleState::GameOver, BattleState::Game, BattleState::None}) {
        // Assigned directly rather than through StartBattle, so no message goes out and just the
        // check made in each frame is tested.
        BattleMgr::Instance().state = s;
        // 70 frames are more than a second at 1/60 s a frame, enough for a message to show if the
        // time manager ran.
        Tick(70);
        EXPECT_TRUE(seconds.empty()) << Name(s);
    }
    BattleMgr::Instance().state = BattleState::City;
    // The first frame in City sends at once, without waiting for a second to pass.
    Tick();
    ASSERT_EQ(seconds.size(), 1u);
    EXPECT_EQ(seconds[0].size(), 8u);
    // 59 frames after that message a second has not passed, and after 61 it has. The frame left
    // out on each side absorbs rounding.
    Tick(59);
    EXPECT_EQ(seconds.size(), 1u);
    Tick(2);
    EXPECT_EQ(seconds.size(), 2u);
}

TEST_F(CoreLaunch, OnlyTheGameStateUpdatesTheLevelManager) {
    LocalSave::SetInt("GameCount", 1);
    Boot();
    // The clock of this timer serves as the sign that the level manager was updated. It is a
    // reference, so each read sees the current time.
    const TimerProxy& waves = LevelMgr::Instance().timerProxy;
    for (BattleState s : {BattleState::Wait, BattleState::City, BattleState::Pause, BattleState::WaitRevive,
                          BattleState::GameOver}) {
        BattleMgr::Instance().state = s;
        const float before = waves.GetCurTime();
        Tick(10);
        // Exact equality is right for these floats, as a clock that was not updated keeps the same
        // bits.
        EXPECT_EQ(waves.GetCurTime(), before) << Name(s);
    }
    BattleMgr::Instance().state = BattleState::Game;
    // Read again after the state change, so that just the ten frames in the Game state can make
    // the difference.
    const float before = waves.GetCurTime();
    Tick(10);
    EXPECT_GT(waves.GetCurTime(), before);
}

} // namespace
