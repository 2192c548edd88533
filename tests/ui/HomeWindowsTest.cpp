/*
 * Drives the home screen's MainWindow and TopDataWindow against the game's managers and checks
 * their labels, buttons and counters. Each test puts currency, wave, battle or tutorial state in
 * place, then opens a window, presses a button or sends a message, and reads back texts and active
 * flags. The managers are singletons that outlive a test, so the fixture's constructor sets them
 * to known values each time. A running count needs frames, which is why the counter tests step the
 * engine with Wait or Tick between checks.
 */
#include "UiFixture.h"

#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/TutorialMgr.h"
#include "refdata/RefUnits.h"
#include "ui/MainWindow.h"
#include "ui/TopDataWindow.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The shipped home-screen templates, with the economy at a known state and no level records.
class UiHomeWindows : public UiFixture {
protected:
    UiHomeWindows() {
        CurrencyMgr& currency = CurrencyMgr::Instance();
        currency.SetGold(0);
        currency.SetDiamond(0);
        currency.LastCash = currency.LastDiamond = 0;
        LevelMgr::Instance().Reset();
        BattleMgr::Instance().state = BattleState::Wait;
        GameStateMgr::Instance().curState = GameState::Main;
        // The start-button test installs a callback that refers to a local vector. Clearing the
        // actions here keeps a later test from calling it after that vector is gone.
        GameStateMgr::Instance().SetWindowActions(nullptr, nullptr);
    }
    // Top() and Main() dereference these pointers unchecked. A fatal failure in SetUp makes gtest
    // skip the test body, so a missing window is reported instead of crashing.
    void SetUp() override {
        ASSERT_NE(TopDataWindow::Instance(), nullptr);
        ASSERT_NE(MainWindow::Instance(), nullptr);
    }
    // The wave is static state, and the start-button label test leaves it at 17.
    ~UiHomeWindows() override { LevelMgr::SetWave(1); }

    static TopDataWindow& Top() { return *TopDataWindow::Instance(); }
    static MainWindow& Main() { return *MainWindow::Instance(); }
    static std::string Gold() { return Top().txtCurrency->GetText(); }
};

TEST_F(UiHomeWindows, TheStartButtonSaysGoOnAFreshRunAndContinueLater) {
    struct Case {
        int wave;
        const char* label;
        const char* state;
    };
    for (const Case c :
         {Case{1, "Wave 1", "GO"}, Case{2, "Wave 2", "Continue"}, Case{17, "Wave 17", "Continue"}}) {
        // The wave is set while the window is closed, and the window is closed again after each
        // case, so the labels must be refreshed by opening it.
        LevelMgr::SetWave(c.wave);
        WindowMgr::Instance().OpenWindow<MainWindow>();
        EXPECT_EQ(Main().txtWave->GetText(), c.label);
        EXPECT_EQ(Main().txtState->GetText(), c.state);
        WindowMgr::Instance().CloseWindow<MainWindow>();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(UiHomeWindows, ButtonsWhoseWindowsAreNotThereSayWhyAndTheStartButtonStartsARun) {
    std::vector<std::string> opened;
    GameStateMgr::Instance().SetWindowActions([&opened](const std::string& name) { opened.push_back(name); },
                                              nullptr);
    WindowMgr::Instance().OpenWindow<MainWindow>();
    Main().btnUpgrade->onClick.Invoke();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
    EXPECT_TRUE(ToastWindow::ShownTips().empty());
    WindowMgr::Instance().CloseWindow("UpgradeWindow");

    Main().btnStart->onClick.Invoke();
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    // The callback only records names, so this checks which windows the state change asks for, and
    // in which order, not that they are open.
    EXPECT_EQ(opened, (std::vector<std::string>{"TopDataWindow", "BattleWindow"}));
}

TEST_F(UiHomeWindows, TheMapButtonOpensTheCityBehindTheBlindsOnce) {
    WindowMgr::Instance().OpenWindow<MainWindow>();
    WindowMgr::Instance().OpenWindow<TopDataWindow>();
    Main().btnMap->onClick.Invoke();
    // No frame runs between the two presses, so the second arrives while the first change is still
    // under way. It must not add a second blinds view.
    Main().btnMap->onClick.Invoke();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("TopDataWindow"));
    EXPECT_EQ(WindowMgr::Instance().windowChangeMaskViewList.size(), 1u);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    // Wait(0.65f) runs 39 frames: enough for the windows to be swapped behind the blinds. The
    // change flag is checked only after another 39.
    Wait(0.65f);
    EXPECT_EQ(WindowMgr::Instance().OpenList(), (std::vector<std::string>{"MapWindow"}));
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::City);
    EXPECT_TRUE(ToastWindow::ShownTips().empty());
    Wait(0.65f);
    EXPECT_FALSE(Main().inChangeWindow);
}

TEST_F(UiHomeWindows, CountersCountUpFromThePreviousAmountAndSizeTheirLabel) {
    CurrencyMgr::Instance().SetGold(100);
    WindowMgr::Instance().OpenWindow<TopDataWindow>();
    EXPECT_EQ(Gold(), "100");
    CurrencyMgr::Instance().SetGold(12345);
    EXPECT_EQ(Gold(), "100") << "the count starts on the next tween step";
    // Counters run on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    Wait(0.4f);
    const double mid = std::stod(Gold());
    EXPECT_GT(mid, 100.0);
    // After 24 of the count's frames the text must lie strictly between the old and new amounts,
    // which a jump or a stalled count would fail. The next wait brings the total to 51 frames.
    EXPECT_LT(mid, 12345.0);
    Wait(0.45f);
    EXPECT_EQ(Gold(), "12345");
    // The label is 20 units wide for each character: "12345" gives 100, and "50" below gives 40.
    EXPECT_EQ(Top().txtCurrency->GetRectTransform()->SizeDelta(), glm::vec2(100.0f, 35.0f));

    // A change during a count restarts it from the amount before that change.
    CurrencyMgr::Instance().SetDiamond(40);
    Wait(0.2f);
    // The count to 40 has had 12 frames here. One frame after the change to 50 the text must
    // already read at least 40, wherever the first count had got to.
    CurrencyMgr::Instance().SetDiamond(50);
    Tick();
    EXPECT_GE(std::stod(Top().txtDiamond->GetText()), 40.0);
    Wait(0.9f);
    EXPECT_EQ(Top().txtDiamond->GetText(), "50");
    EXPECT_EQ(Top().txtDiamond->GetRectTransform()->SizeDelta(), glm::vec2(40.0f, 35.0f));
}

TEST_F(UiHomeWindows, TheWaveBannerAndTheLeaveButtonShowOnlyInAFight) {
    WindowMgr::Instance().OpenWindow<TopDataWindow>();
    EXPECT_FALSE(Top().btnOut->GetNode()->ActiveSelf());
    struct Case {
        BattleState state;
        int bestWave;
        bool banner, best, leave;
    };
    // Banner and leave button go with BattleState::Game alone; the best-wave label also needs a
    // best wave above 0. That label is looked at only while the banner shows, so in the last two
    // rows a false value just skips its checks.
    const Case cases[] = {
        {BattleState::Game, 0, true, false, true},
        {BattleState::Game, 3, true, true, true},
        {BattleState::WaitRevive, 3, false, false, false},
        {BattleState::Wait, 3, false, false, false},
    };
    // The window stays open through all the cases, so it has to follow each state change live,
    // including hiding again what an earlier row showed.
    for (const Case& c : cases) {
        LevelMgr::SetBestWave(c.bestWave);
        BattleMgr::Instance().StartBattle(c.state);
        Top().RefreshWave(4);
        EXPECT_EQ(Top().topWaveTr->ActiveSelf(), c.banner) << Name(c.state);
        EXPECT_EQ(Top().btnOut->GetNode()->ActiveSelf(), c.leave) << Name(c.state);
        if (c.banner) {
            EXPECT_EQ(Top().txtWave->GetText(), "WAVE 4");
            EXPECT_EQ(Top().txtBestWave->GetNode()->ActiveSelf(), c.best);
        }
        if (c.best) {
            EXPECT_EQ(Top().txtBestWave->GetText(), "best wave 3");
        }
    }
    LevelMgr::SetBestWave(0);

    // A run's top bar opens after the run's StartBattle: it finds the state itself.
    WindowMgr::Instance().CloseWindow<TopDataWindow>();
    // Assigned directly instead of through StartBattle, while the window is closed, so the button
    // can be right only if opening reads the current state.
    BattleMgr::Instance().state = BattleState::Game;
    WindowMgr::Instance().OpenWindow<TopDataWindow>();
    EXPECT_TRUE(Top().btnOut->GetNode()->ActiveSelf());
}

TEST_F(UiHomeWindows, TheLeaveButtonWaitsForTheTutorialsEnd) {
    TutorialMgr& tutorial = TutorialMgr::Instance();
    tutorial.CurTutorialType = TutorialType::SelectLine1;
    BattleMgr::Instance().StartBattle(BattleState::Game);
    WindowMgr::Instance().OpenWindow<TopDataWindow>();
    EXPECT_FALSE(Top().btnOut->GetNode()->ActiveSelf());
    for (TutorialType step : {TutorialType::MergeSoldier1, TutorialType::SelectLine2,
                              TutorialType::MergeSoldier2, TutorialType::BuySoldier}) {
        // The message carries no step, so the new value has to be in place before it is sent.
        // StartBattle follows to show that a fight starting mid-tutorial does not bring the button
        // back either.
        tutorial.CurTutorialType = step;
        Send::SendMsg(SendType::CheckTutorial);
        BattleMgr::Instance().StartBattle(BattleState::Game);
        EXPECT_FALSE(Top().btnOut->GetNode()->ActiveSelf()) << Name(step);
    }
    // The tutorial's soldier is bought: the run is an ordinary one from here.
    tutorial.CurTutorialType = TutorialType::None;
    // No StartBattle follows this time: the message alone must reveal the button in the fight
    // already running.
    Send::SendMsg(SendType::CheckTutorial);
    EXPECT_TRUE(Top().btnOut->GetNode()->ActiveSelf());
}

TEST_F(UiHomeWindows, CountersPastSevenDigitsTakeTheShortFormat) {
    int id = 0;
    // The short format takes its suffixes from these rows, keyed 0 to 3 in the order K, M, B, T.
    // The map is static, so the test empties it at the end.
    for (const char* part : {"K", "M", "B", "T"}) {
        auto row = std::make_unique<RefUnits>();
        row->UnitsID = id;
        row->Part = part;
        RefUnits::cacheMap.Set(id++, std::move(row));
    }
    // The limit lies between 9999999, seven digits and shown whole, and 10000000, shown as "10M".
    // Fractions round to one decimal: 123456789 is 123.456789M and reads "123.5M".
    const std::pair<double, const char*> cases[] = {
        {1234567, "1234567"}, {9999999, "9999999"}, {10000000, "10M"}, {123456789, "123.5M"}, {2.5e9, "2.5B"},
    };
    for (const auto& [amount, text] : cases) {
        // Set while the window is closed, so it opens on the final amount and the text can be
        // checked without waiting for a count.
        CurrencyMgr::Instance().SetGold(amount);
        CurrencyMgr::Instance().SetDiamond(amount);
        WindowMgr::Instance().OpenWindow<TopDataWindow>();
        EXPECT_EQ(Gold(), text);
        EXPECT_EQ(Top().txtDiamond->GetText(), text);
        const float width = 20.0f * static_cast<float>(std::string(text).size());
        EXPECT_EQ(Top().txtCurrency->GetRectTransform()->SizeDelta(), glm::vec2(width, 35.0f)) << text;
        WindowMgr::Instance().CloseWindow<TopDataWindow>();
    }
    // Counting up, every step fits as well.
    CurrencyMgr::Instance().SetGold(100);
    WindowMgr::Instance().OpenWindow<TopDataWindow>();
    CurrencyMgr::Instance().SetGold(987654321);
    // Sixty frames are one second, long enough to finish the count. Checking after each frame
    // catches an in-between amount that would be too long even though both ends fit.
    for (int frame = 0; frame < 60; ++frame) {
        Tick();
        EXPECT_LE(Gold().size(), 7u) << Gold();
    }
    EXPECT_EQ(Gold(), "987.7M");
    RefUnits::cacheMap.Clear();
}

} // namespace
