/*
 * Checks icons that fly from a start point to a target and run an action as they land.
 * GainCoinCtrl::ShowFlyEffect takes icons from the ObjectPool and places them under the canvas;
 * they scatter by the given radius, collect at the target, run the action and return to the pool.
 * The later tests let CurrencyMgr start the flights, with the credit as the action. Ticks drive
 * the flights, so a test waits for the scatter and the distance at 8 units a second before it
 * counts arrivals.
 */
#include "units/GainCoinCtrl.h"
#include "app/Composition.h"
#include "core/CoreFixture.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/Sprite.h"
#include "engine/view/SpriteRenderer.h"
#include "engine/view/ViewComponents.h"
#include "logic/CurrencyMgr.h"
#include "logic/ToolMgr.h"
#include "units/FxCoinProxy.h"

#include <glm/geometric.hpp>

#include <vector>

namespace {

// Holds the canvas, a target and a counter that the flights' actions raise. The target at (6, 8,
// 0) lies exactly 10 units from the start, so a straight flight takes 10 / 8 = 1.25 s.
class UnitsGainCoinCtrl : public CoreFixture {
protected:
    UnitsGainCoinCtrl() {
        // The real "Prefab/Particle/FxFly" template is used.
        engine::RegisterViewComponents();
        app::RegisterGameComponents();
        app::WireGame();
        ObjectPool::Instance().Init();
        engine::Scene& scene = engine.GetScene();
        canvas = scene.CreateNode("NormalPanel", scene.CreateNode("UIRoot"));
        target = scene.CreateNode("Target", canvas);
        target->SetPosition({6, 8, 0});
    }

    // The icons handed out so far, flying or back in the pool.
    std::vector<FxCoinProxy*> Icons() {
        // Walks the whole scene, inactive nodes included, since a landed icon is deactivated and
        // moved under the pool's own node. The size of the result is therefore the number of icons
        // ever created, which shows whether a flight reused one.
        std::vector<FxCoinProxy*> out;
        for (engine::Node* root : engine.GetScene().Roots()) root->GetComponentsInChildren(out, true);
        return out;
    }
    // Each icon that lands raises arrived by one, so a completed flight adds count to it.
    void Fly(int count, float radius, bool lockTarget = false) {
        GainCoinCtrl::Instance().ShowFlyEffect(
            start, target, count, 1.0f, radius, "Diamond", [this] { ++arrived; }, lockTarget, 5001, true);
    }
    // Adds two frames because the cast drops fractions and a flight may need a frame to begin or
    // finish. For a scatter of 1 / 1.5 s and 11 units at 8 a second, 2.04 s gives 122 + 2 = 124
    // ticks; the eleventh unit is there for an icon scattered away from the target.
    void RunSeconds(float seconds) { Tick(static_cast<int>(seconds * 60.0f) + 2); }

    engine::Node* canvas = nullptr;
    engine::Node* target = nullptr;
    glm::vec3 start{0.0f, 0.0f, 0.0f};
    int arrived = 0;
};

TEST_F(UnitsGainCoinCtrl, EveryIconRunsTheActionOnceAsItArrivesAndGoesBackToThePool) {
    Fly(5, 1.0f);
    // Fetched once and used again after landing, since the pool keeps the same nodes.
    const std::vector<FxCoinProxy*> icons = Icons();
    ASSERT_EQ(icons.size(), 5u);
    for (FxCoinProxy* icon : icons) {
        EXPECT_EQ(icon->GetNode()->Parent(), canvas);
        EXPECT_EQ(icon->GetNode()->Name(), "FxFly(Clone)");
        ASSERT_NE(icon->imgCoin, nullptr);
        EXPECT_EQ(icon->imgCoin->sortingOrder, 5001);
        ASSERT_NE(icon->imgCoin->sprite, nullptr);
        EXPECT_EQ(icon->imgCoin->sprite->path, "Atlas/UI/Diamond");
        EXPECT_FLOAT_EQ(icon->speed, 8.0f);
        // Scattered one unit away in the canvas plane.
        EXPECT_NEAR(glm::distance(icon->flyPos, start), 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(icon->flyPos.z, start.z);
    }
    // A first frame pays nothing: the action belongs to the landing, not to the start.
    Tick();
    EXPECT_EQ(arrived, 0);
    // Scatter 1 / 1.5 s, then 10 units at most at 8 a second.
    RunSeconds(1.0f / 1.5f + 11.0f / 8.0f);
    EXPECT_EQ(arrived, 5);
    for (FxCoinProxy* icon : icons) {
        EXPECT_FALSE(icon->GetNode()->ActiveSelf());
        EXPECT_EQ(icon->GetNode()->Parent(), ObjectPool::Instance().PoolTrans());
    }
    // More time after the landing must not make a pooled icon pay again.
    RunSeconds(2.0f);
    EXPECT_EQ(arrived, 5);
}

TEST_F(UnitsGainCoinCtrl, IconsGrowToTheirSizeAndLandOnTheTarget) {
    GainCoinCtrl::Instance().ShowFlyEffect(
        start, target, 1, 2.0f, 0.0f, "coin_47", [this] { ++arrived; }, false, 5001, true);
    FxCoinProxy* icon = Icons().at(0);
    // The icon starts at scale zero and has grown to the requested size of 2 within 0.4 s, while
    // it is already flying.
    EXPECT_EQ(icon->GetNode()->LocalScale(), glm::vec3(0.0f));
    RunSeconds(0.4f);
    EXPECT_EQ(icon->GetNode()->LocalScale(), glm::vec3(2.0f));
    RunSeconds(10.0f / 8.0f);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(glm::distance(icon->GetNode()->Position(), target->Position()), 0.0f, 1e-4f);
}

TEST_F(UnitsGainCoinCtrl, WithRadiusZeroCollectionStartsOnTheNextUpdate) {
    Fly(1, 0.0f);
    FxCoinProxy* icon = Icons().at(0);
    EXPECT_EQ(icon->flyPos, start);
    Tick(2);
    // Distance covered so far, taken as the drop from the initial 10 units. One frame covers 8/60,
    // about 0.13, and the bounds of half a frame and two and a half accept one or two frames of
    // flight.
    const float gone = 10.0f - glm::distance(icon->GetNode()->Position(), target->Position());
    // Flying at 8 units a second for at least one frame.
    EXPECT_GT(gone, 8.0f / 60.0f * 0.5f);
    EXPECT_LT(gone, 8.0f / 60.0f * 2.5f);
}

TEST_F(UnitsGainCoinCtrl, CountZeroShowsNothingAndRunsNothing) {
    Fly(0, 1.0f);
    RunSeconds(3.0f);
    EXPECT_TRUE(Icons().empty());
    EXPECT_EQ(arrived, 0);
}

TEST_F(UnitsGainCoinCtrl, AnArrivalThatStartsAnotherFlightReusesTheIconSafely) {
    GainCoinCtrl::Instance().ShowFlyEffect(
        start, target, 1, 1.0f, 0.0f, "coin_47",
        [this] {
            ++arrived;
            // Started from inside the landing of the first flight. The action that Fly passes only
            // counts, so the chain ends after this second flight and arrived stops at 2.
            Fly(1, 0.0f);
        },
        false, 5001, true);
    RunSeconds(10.0f / 8.0f);
    EXPECT_EQ(arrived, 1);
    // One icon in the whole scene means the second flight took the same one, and its being active
    // means that finishing the first flight did not put the reused icon back in the pool.
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_TRUE(Icons()[0]->GetNode()->ActiveSelf());
    RunSeconds(10.0f / 8.0f);
    EXPECT_EQ(arrived, 2);
}

// Taken back mid-flight (in the scatter, the straight collect or the locked collect) and handed to the
// next flight: the first flight neither moves it nor pays.
TEST_F(UnitsGainCoinCtrl, AnIconRecycledMidFlightPaysOnlyForItsNextFlight) {
    // The locked case steers by the city camera, so the rig, the camera and the canvas size must
    // exist before the flight starts. The other two cases share the setup.
    engine::Node* rig = engine.GetScene().CreateNode("CameraCtrl");
    engine::Node* cityNode = engine.GetScene().CreateNode("CityCamera", rig);
    cityNode->SetPosition({0, 0, -20});
    cityNode->AddComponent<engine::Camera>();
    canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    struct Case {
        const char* name;
        float radius;
        bool lockTarget;
    };
    for (const Case& c :
         {Case{"scatter", 3.0f, false}, Case{"collect", 0.0f, false}, Case{"locked", 0.0f, true}}) {
        SCOPED_TRACE(c.name);
        int first = 0;
        GainCoinCtrl::Instance().ShowFlyEffect(
            start, target, 1, 1.0f, c.radius, "Diamond", [&] { ++first; }, c.lockTarget, 5001, true);
        // 10 frames are 0.17 s, well short of the 1.25 s a straight flight needs, so the icon is
        // taken back while it is still moving.
        Tick(10);
        FxCoinProxy* icon = Icons().at(0);
        ObjectPool::Instance().Recycle(icon->GetNode(), true);
        // Read after the recycling, so the next ten ticks compare against the pooled position and
        // expose a first flight that still moves the icon.
        const glm::vec3 pooledAt = icon->GetNode()->Position();
        Tick(10);
        EXPECT_EQ(icon->GetNode()->Position(), pooledAt);
        // Reset for each case, because the fixture's counter would otherwise carry over from the
        // case before.
        arrived = 0;
        Fly(1, 0.0f);
        // Confirms that the next flight got the recycled icon. With a fresh one, the checks below
        // would say nothing about leftovers of the first flight.
        ASSERT_EQ(Icons().size(), 1u);
        RunSeconds(11.0f / 8.0f);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(arrived, 1);
    }
}

TEST_F(UnitsGainCoinCtrl, AnIconWhoseTargetIsRecycledInTheScatterLandsWhereItIs) {
    Fly(2, 1.0f);
    Tick(10);
    // Happens 0.17 s into a scatter of 0.67 s. The wait below covers the rest of the scatter but
    // not a collect flight of over a second, so both payments show that the icons landed on the
    // spot.
    ObjectPool::Instance().Recycle(target, false);
    RunSeconds(1.0f / 1.5f);
    EXPECT_EQ(arrived, 2);
}

TEST_F(UnitsGainCoinCtrl, WithoutATargetTheIconLandsWhereItIs) {
    // With no target and no scatter there is nowhere to fly, so two frames are enough for both
    // icons to pay.
    GainCoinCtrl::Instance().ShowFlyEffect(
        start, nullptr, 2, 1.0f, 0.0f, "coin_47", [this] { ++arrived; }, false, 5001, true);
    Tick(2);
    EXPECT_EQ(arrived, 2);
}

TEST_F(UnitsGainCoinCtrl, AMissingTemplateStillPaysEveryIcon) {
    // Under this asset root the icon template isn't found. The action then runs three times inside
    // the call itself, which is why arrived is read without a tick.
    engine::Assets::SetRoot(AssetsDir());
    Fly(3, 1.0f);
    EXPECT_EQ(arrived, 3);
    EXPECT_TRUE(Icons().empty());
}

TEST_F(UnitsGainCoinCtrl, ALockedIconFollowsTheCityCamerasViewOfItsTarget) {
    engine::Node* rig = engine.GetScene().CreateNode("CameraCtrl");
    engine::Node* cityNode = engine.GetScene().CreateNode("CityCamera", rig);
    cityNode->SetPosition({0, 0, -20});
    const auto* city = cityNode->AddComponent<engine::Camera>();
    canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    // Shrinks the 1080 by 1920 canvas to 10.8 by 19.2 world units.
    canvas->SetLocalScale(0.01f);
    engine::Node* building = engine.GetScene().CreateNode("Building");
    building->SetPosition({2, 1, 0});

    GainCoinCtrl::Instance().ShowFlyEffect(
        start, building, 1, 1.0f, 0.0f, "Diamond", [this] { ++arrived; }, true, 5001, true);
    FxCoinProxy* icon = Icons().at(0);
    Tick(10);
    // The building moves while the icon flies: the icon ends where the camera shows it then.
    building->SetPosition({-3, 2, 0});
    RunSeconds(4.0f);
    ASSERT_EQ(arrived, 1);
    // WorldPosToUI gives a point in canvas coordinates, and TransformPoint turns it into the world
    // position that the icon is compared with. The building's new position is used, so an icon
    // that had kept its first aim would miss.
    const glm::vec3 expected =
        canvas->TransformPoint(ToolMgr::WorldPosToUI(building->Position(), *city, glm::vec2(1080, 1920)));
    EXPECT_NEAR(glm::distance(icon->GetNode()->Position(), expected), 0.0f, 1e-3f);
}

// Routes CurrencyMgr's flying credits through GainCoinCtrl::FlyCurrency and fixes the balances, so
// that expected totals start from 100 gold and 0 diamonds.
class UnitsFlyCurrency : public UnitsGainCoinCtrl {
protected:
    UnitsFlyCurrency() {
        CurrencyMgr::Instance().SetFlyEffect(&GainCoinCtrl::FlyCurrency);
        CurrencyMgr::Instance().SetGold(100);
        CurrencyMgr::Instance().SetDiamond(0);
    }
    // The top bar's currency images, where the window framework puts the window.
    void OpenTopBar() {
        engine::Scene& scene = engine.GetScene();
        // Names and nesting matter, since the flight finds its target by them. Both icons sit 5
        // units from the start, so the 7 / 8 s in the waits leaves two units to spare.
        engine::Node* currency = scene.CreateNode(
            "Currency", scene.CreateNode("Root", scene.CreateNode("Win_TopDataWindow", canvas)));
        scene.CreateNode("icon", scene.CreateNode("Coin", currency))->SetPosition({0, 5, 0});
        scene.CreateNode("icon", scene.CreateNode("Diamond", currency))->SetPosition({5, 0, 0});
    }
};

// With no image to fly to, no icon is made and no tick is needed. The total of 109 rather than 110
// shows three separate credits instead of one of 10.
TEST_F(UnitsFlyCurrency, WithoutTheTopBarEveryInstalmentIsCreditedAtOnce) {
    // 3.33 three times, rounded after each: 103, 106, 109.
    CurrencyMgr::Instance().AddFlyCash(start, 10, 3, CurrencyType::Cash, 1.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 109.0);
    EXPECT_TRUE(Icons().empty());
}

TEST_F(UnitsFlyCurrency, WithTheTopBarTheIconsCreditAsTheyLand) {
    OpenTopBar();
    CurrencyMgr::Instance().AddFlyCash(start, 9, 3, CurrencyType::Diamond, 1.0f);
    const std::vector<FxCoinProxy*> icons = Icons();
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0]->imgCoin->sprite->path, "Atlas/UI/Diamond");
    EXPECT_EQ(icons[0]->targetTr->Parent()->Name(), "Diamond");
    // Nothing is credited while the icons are in the air; each then brings 9 / 3 = 3 as it lands.
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 0.0);
    RunSeconds(1.0f / 1.5f + 7.0f / 8.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 9.0);

    CurrencyMgr::Instance().AddFlyCash(start, 4, 2, CurrencyType::Cash, 1.0f);
    EXPECT_EQ(Icons().size(), 3u); // two of the three come back from the pool
    int coins = 0;
    // The third icon is still in the pool, inactive and left over from the diamond flight, so both
    // conditions are needed to count the two coins in use.
    for (FxCoinProxy* icon : Icons())
        coins += icon->GetNode()->ActiveSelf() && icon->imgCoin->sprite->path == "Atlas/UI/coin_47" ? 1 : 0;
    EXPECT_EQ(coins, 2);
    RunSeconds(1.0f / 1.5f + 7.0f / 8.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 104.0);
}

TEST_F(UnitsFlyCurrency, AHiddenTopBarIsNoTarget) {
    OpenTopBar();
    // The window still exists but is inactive. It is treated like a missing one, and 2 + 2 gold
    // arrive without a tick.
    canvas->Find("Win_TopDataWindow")->SetActive(false);
    CurrencyMgr::Instance().AddFlyCash(start, 4, 2, CurrencyType::Cash, 1.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 104.0);
}

} // namespace
