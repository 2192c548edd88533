/*
 * Plays the battle window inside a booted game: a test sets the gold, the tutorial step or the
 * bus's state, calls the window's click handlers directly, and reads back widgets, gold, props and
 * adverts. Most tests begin with Run(), which wires the UI, boots, starts a run and then listens
 * for AddSoldier, so that purchases collect in `bought`. Two tests stop at BootWithWindows()
 * because they need a different start. Tests that buy soldiers first let 4 s of game time pass,
 * since the add button ignores taps while soldiers are in the air.
 */
#include "battle/BattleFixture.h"

#include "core/LocalAssetMgr.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Sprite.h"
#include "logic/CurrencyMgr.h"
#include "logic/GameInfo.h"
#include "logic/TutorialMgr.h"
#include "logic/sdk/AdManager.h"
#include "ui/BattleWindow.h"
#include "ui/WindowMgr.h"

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace {

class UiBattleWindow : public BattleFixture {
public:
    // The first payload value is the price paid, as a double, so a test can check both how many
    // purchases were made and what each cost.
    void OnAddSoldier(const Payload& p) { bought.push_back(p.Get<double>(0)); }
    std::vector<double> bought;

protected:
    BattleWindow& Window() {
        BattleWindow* window = BattleWindow::Instance();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The game with its windows, as a returning player or (gameCount 0) on a fresh install.
    void BootWithWindows(int gameCount = 3) {
        // Wired before the boot, so the windows are available to whatever the boot opens: the
        // fresh-install test uses the battle window straight after this call, without Start().
        app::WireUi();
        Boot(gameCount);
    }
    void Run() {
        BootWithWindows();
        Start();
        Tick();
        // Registered last, so `bought` holds nothing that was sent while the game booted and
        // started.
        Send::RegisterMsg(SendType::AddSoldier, this, &UiBattleWindow::OnAddSoldier);
    }
    ~UiBattleWindow() override {
        // The bus holds a pointer to this fixture, so it has to go before the object does; a
        // derived destructor body runs ahead of the base fixture's teardown. It also runs for the
        // tests that never called Run() and so never registered.
        Send::UnregisterMsg(SendType::AddSoldier, this, &UiBattleWindow::OnAddSoldier);
    }
    // A null node counts as hidden, so EXPECT_FALSE(Shown(x)) also passes when the node does not
    // exist.
    bool Shown(const engine::Node* node) { return node && node->ActiveSelf(); }
    // Every advert asked for either plays or says that none is ready yet.
    int AdRequests() {
        // Meant to be compared before and after a click. An advert on screen counts as one and
        // each refusal in the log as one more, so the first request raises the count from 0 to 1
        // whichever way it is answered.
        int n = AdManager::Instance().IsShowing() ? 1 : 0;
        for (const auto& line : log.lines) n += line.text == "Not AD Ready,Please Wait!" ? 1 : 0;
        return n;
    }
};

TEST_F(UiBattleWindow, GoldExactlyAtThePriceBuysAndOneShortOnlyRefreshes) {
    Run();
    BattleWindow& window = Window();
    // Wait for the starting squad to land: the button ignores taps while soldiers fly.
    Seconds(4.0f);
    const double price = LevelMgr::Instance().GetSoldierCost();
    EXPECT_EQ(window.txtAddCost->GetText(), "26") << "the starting squad counted as the first purchase";

    // One below the price is the nearest whole amount that must fail. The button's look is checked
    // with no Tick between, so it has to follow the gold change at once.
    CurrencyMgr::Instance().SetGold(price - 1.0);
    EXPECT_TRUE(Shown(window.imgAddInactive->GetNode()));
    // The handler is called directly, past the greyed-out look, so the refusal has to come from
    // the handler itself.
    window.OnBtnAddSoldierClick();
    EXPECT_TRUE(bought.empty());
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), price - 1.0);

    CurrencyMgr::Instance().SetGold(price);
    EXPECT_FALSE(Shown(window.imgAddInactive->GetNode()));
    window.OnBtnAddSoldierClick();
    EXPECT_EQ(bought, std::vector<double>{price});
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 0.0) << "charged once";
    // A second tap while the squad flies does nothing.
    window.OnBtnAddSoldierClick();
    EXPECT_EQ(bought.size(), 1u);
}

TEST_F(UiBattleWindow, TheAdvertButtonShowsTheGunOfTheHighestLevelsModel) {
    Run();
    BattleWindow& window = Window();
    struct Case {
        int upLv;
        int icon;
    };
    // The expected icons repeat after nine: level 10 gives (10 - 1) % 9 + 1 = 1 and level 18 gives
    // 17 % 9 + 1 = 9. Levels 9 and 10 sit on both sides of the wrap.
    for (const Case c : {Case{1, 1}, Case{4, 4}, Case{9, 9}, Case{10, 1}, Case{18, 9}}) {
        LevelMgr::RaiseUpSoldierLV(c.upLv);
        window.RefreshADSReward();
        const std::string* path = LocalAssetMgr::Load_UISprite("UI", "Upgrade/gun_" + std::to_string(c.icon));
        ASSERT_TRUE(path);
        EXPECT_EQ(window.imgSoldierAds->sprite, engine::Sprite::Load(*path)) << c.upLv;
    }
}

// The window the game state opened by name is the one the bus reaches (nothing asked for its Instance
// first): a hit plays the red flash, and a new highest level shows its gun on the advert button.
TEST_F(UiBattleWindow, TheBusReachesTheWindowTheGameStateOpened) {
    BootWithWindows();
    Start();
    Tick();
    const auto it = WindowMgr::Instance().allList.find("BattleWindow");
    ASSERT_NE(it, WindowMgr::Instance().allList.end());
    const BattleWindow* window = dynamic_cast<const BattleWindow*>(it->second);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->hasOpen);
    // Without this check an animator already in Hurt would let the test pass with no reaction to
    // the hit.
    ASSERT_FALSE(window->warningAnim->CurrentStateInfo().IsName("Hurt"));
    Car().Hurt(1.0);
    Tick(2);
    EXPECT_TRUE(window->warningAnim->CurrentStateInfo().IsName("Hurt"));
    // RefreshADSReward is not called here, so the sprite has to change through the window's own
    // reaction to the added soldier.
    for (const int lv : {3, 4}) {
        Car().AddSoldier(0, 1, LevelMgr::Instance().GetSoldierInfoWithLV(lv), lv, false);
        const std::string* path = LocalAssetMgr::Load_UISprite("UI", "Upgrade/gun_" + std::to_string(lv));
        ASSERT_TRUE(path);
        EXPECT_EQ(window->imgSoldierAds->sprite, engine::Sprite::Load(*path)) << lv;
    }
}

TEST_F(UiBattleWindow, EachTutorialStepEnablesOnlyItsControls) {
    Run();
    BattleWindow& window = Window();
    Seconds(4.0f);
    // Far more than the purchases cost, so a refusal below comes from the tutorial step and not
    // from a lack of gold.
    CurrencyMgr::Instance().SetGold(5000.0);
    struct Case {
        TutorialType step;
        bool goldAdd;
        bool advertAdd;
        bool props;
    };
    // The unrestricted step comes last because it starts both an advert and SlowDown, and either
    // one still running would spoil the checks of a later step.
    for (const Case c :
         {Case{TutorialType::SelectLine1, false, false, false},
          Case{TutorialType::MergeSoldier2, false, false, false},
          Case{TutorialType::BuySoldier, true, false, false}, Case{TutorialType::None, true, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.step));
        TutorialMgr::Instance().CurTutorialType = c.step;
        bought.clear();
        const int ads = AdRequests();
        window.OnBtnAdsClick();
        EXPECT_EQ(AdRequests() > ads, c.advertAdd);
        window.btnProps[0]->OnBtnBuyClick();
        EXPECT_EQ(LevelMgr::IsInUseProp(PropType::SlowDown), c.props);
        window.OnBtnAddSoldierClick();
        EXPECT_EQ(bought.size(), c.goldAdd ? 1u : 0u);
        // Lets a squad bought in this step land, or the next step's tap would be ignored for the
        // wrong reason.
        Seconds(4.0f);
    }
}

TEST_F(UiBattleWindow, APropShortOfGoldOffersAnAdvertAndARunningPropHidesItsPrice) {
    Run();
    BattleWindow& window = Window();
    BtnPropView& slow = *window.btnProps[0];
    ASSERT_EQ(window.btnProps.size(), 3u);
    EXPECT_EQ(window.btnProps[2]->propType, PropType::Missile);
    Seconds(4.0f);
    CurrencyMgr::Instance().SetGold(0.0);
    EXPECT_TRUE(Shown(slow.btnAds));
    EXPECT_TRUE(Shown(slow.imgActive->GetNode()));
    slow.OnBtnBuyClick();
    EXPECT_TRUE(AdManager::Instance().IsShowing());
    EXPECT_FALSE(LevelMgr::IsInUseProp(PropType::SlowDown));
    // The advert is closed before its end, so the prop is still unused when the paid route is
    // tried.
    AdManager::Instance().CloseAD();

    CurrencyMgr::Instance().SetGold(LevelMgr::GetGameInfo()->GetPropUseCost(PropType::SlowDown));
    slow.OnBtnBuyClick();
    ASSERT_TRUE(LevelMgr::IsInUseProp(PropType::SlowDown));
    EXPECT_FALSE(Shown(slow.btnBuyTr));
    EXPECT_FALSE(Shown(slow.btnAds));
    EXPECT_TRUE(Shown(slow.imgFill->GetNode()));
    Seconds(45.0f);
    // Half the fill left after 45 s means a run of about 90 s; the tolerance of 0.02 allows
    // roughly 1.8 s either way.
    EXPECT_NEAR(slow.imgFill->FillAmount(), 0.5f, 0.02f);
}

TEST_F(UiBattleWindow, TheTutorialOverlayFollowsTheStepsAndHidesWithoutATarget) {
    BootWithWindows(0);
    BattleWindow& window = Window();
    Seconds(4.0f);
    EXPECT_TRUE(window.GuideShown()) << "lane 0 filled in the first step";
    EXPECT_EQ(window.txtGuide->GetText(), BattleWindow::SelectHint);
    TutorialMgr::Instance().CurTutorialType = TutorialType::SelectLine2;
    // Assigning the step does not redraw the overlay by itself; this message makes the window look
    // at the new step. SelectLine2 has no target here, so the overlay must hide.
    Send::SendMsg(SendType::CheckTutorial);
    EXPECT_FALSE(window.GuideShown());
    TutorialMgr::Instance().CurTutorialType = TutorialType::BuySoldier;
    Send::SendMsg(SendType::CheckTutorial);
    EXPECT_TRUE(window.GuideShown());
    EXPECT_EQ(window.txtGuide->GetText(), BattleWindow::BuyHint);
    // The highlight has to sit on the add button itself; the small distance allows for float
    // rounding in the two world positions.
    EXPECT_LT(glm::distance(window.mask->GetNode()->Position(), window.btnAddSoldier->GetNode()->Position()),
              1e-3f);
    TutorialMgr::Instance().CurTutorialType = TutorialType::None;
    Send::SendMsg(SendType::CheckTutorial);
    EXPECT_FALSE(window.GuideShown());
}

TEST_F(UiBattleWindow, APropPressedTwiceInOneFrameWithGoldForOneUseIsPaidOnce) {
    Run();
    BattleWindow& window = Window();
    const double price = LevelMgr::GetGameInfo()->GetPropUseCost(PropType::Invincible);
    // One above the price tells the outcomes apart: a single charge leaves exactly 1. The second
    // press then finds too little gold, which for an idle prop would mean an advert, so the last
    // check shows that a running prop is recognised first.
    CurrencyMgr::Instance().SetGold(price + 1.0);
    window.btnProps[1]->OnBtnBuyClick();
    window.btnProps[1]->OnBtnBuyClick();
    EXPECT_TRUE(LevelMgr::IsInUseProp(PropType::Invincible));
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1.0);
    EXPECT_FALSE(AdManager::Instance().IsShowing()) << "a running prop never offers an advert";
}

} // namespace
