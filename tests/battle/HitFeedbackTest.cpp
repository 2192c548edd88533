/*
 * Checks the visible feedback of combat by causing real hits, kills and blasts and then reading
 * the result from the effect objects and from the state dump. Most tests take a standing zombie
 * from the helper, hurt it, and let a measured time pass to see the effect end. Counts from the
 * dump cover the whole scene, so the waves are held and a test's own actions account for what it
 * finds.
 */
#include "BattleFixture.h"

#include "app/StateDump.h"
#include "battle/DangerVignette.h"
#include "battle/MissileView.h"
#include "engine/util/Random.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "logic/CurrencyMgr.h"
#include "logic/ToolMgr.h"
#include "units/AnimatorEventProxy.h"
#include "units/BaseZombieView.h"
#include "units/CombatFx.h"
#include "units/GainCoinCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a player sees of hits, kills and blows: the zombie's flash and damage pop, a kill's burst and
// coins, the blast's flash and ring, the camera's shake and the low-health edge, each as the state
// dump's `fx` names it.
class HitFeedback : public BattleFixture {
protected:
    void SetUp() override {
        Boot();
        app::AddGameSections();
        Start();
        HoldWaves();
        Seconds(1.0f);
    }
    // Spawns another zombie on each call and returns the newest one in use. It is forced into the
    // None state so that it stays where the hits are aimed.
    BaseZombieView& Zombie() {
        View().TestSpawnZombie(1);
        BaseZombieView& zombie = *View().inUseZombieViews.back();
        // Standing: what it does between hits is not under test.
        zombie.ChangeState(ZombieState::None, true);
        return zombie;
    }
    // Gathers the mesh renderers below the node that carries the animation events, which are the
    // parts the flash recolours.
    static std::vector<engine::MeshRenderer*> Body(const BaseZombieView& zombie) {
        std::vector<engine::MeshRenderer*> parts;
        zombie.animEvent->GetNode()->GetComponentsInChildren(parts, true);
        return parts;
    }
    // Keeps addresses, so comparing two lists asks whether each part has the very same material
    // object again, not just one of equal colour.
    static std::vector<const engine::Material*> Looks(const std::vector<engine::MeshRenderer*>& parts) {
        std::vector<const engine::Material*> looks;
        looks.reserve(parts.size());
        for (const engine::MeshRenderer* r : parts) looks.push_back(r->SharedMaterial(0).get());
        return looks;
    }
    // The count the dump's `fx` gives `kind`, 0 when it names none.
    static int Fx(const std::string& kind) {
        const nlohmann::ordered_json state = app::StateDump::Json();
        for (const auto& entry : state["fx"])
            if (entry["kind"] == kind) return entry["count"].get<int>();
        return 0;
    }
    // Sums the counts of the kinds that begin with the prefix; for names whose ending the test
    // does not fix, such as those after "DiePs_".
    static int FxStartingWith(const std::string& prefix) {
        int count = 0;
        const nlohmann::ordered_json state = app::StateDump::Json();
        for (const auto& entry : state["fx"])
            if (entry["kind"].get<std::string>().rfind(prefix, 0) == 0) count += entry["count"].get<int>();
        return count;
    }
};

TEST_F(HitFeedback, AHitFlashesTheBodyWhiteForAMomentThenGivesBackEveryPartsOwnLook) {
    BaseZombieView& zombie = Zombie();
    const std::vector<engine::MeshRenderer*> body = Body(zombie);
    // Several parts are needed for the check that each gets its own look back to mean anything.
    ASSERT_GE(body.size(), 3u);
    const std::vector<const engine::Material*> own = Looks(body);
    const std::shared_ptr<engine::Material> white = engine::Material::Load("Materials/HitFlash");
    ASSERT_NE(white, nullptr);

    zombie.Hurt(1.0, zombie.GetNode()->Position(), 0.0f, false);
    EXPECT_TRUE(zombie.IsFlashing());
    // Compares colour, not the material object, so a part may wear its own copy of the white.
    for (const engine::MeshRenderer* r : body) EXPECT_EQ(r->SharedMaterial(0)->color, white->color);
    EXPECT_EQ(Fx("hitFlash"), 1);
    // A second hit inside the flash makes it last; it must not take the white for the part's own look.
    Seconds(0.05f);
    // The second hit comes at 0.05 s. The zombie is still white at 0.10 s and back to normal at
    // 0.20 s, which is 0.15 s after that hit.
    zombie.Hurt(1.0, zombie.GetNode()->Position(), 0.0f, false);
    Seconds(0.05f);
    EXPECT_TRUE(zombie.IsFlashing());
    Seconds(0.1f);
    EXPECT_FALSE(zombie.IsFlashing());
    EXPECT_EQ(Looks(body), own);
    EXPECT_EQ(Fx("hitFlash"), 0);
    // Damage only, no flash: a hit of nothing (the revive's push) shows nothing.
    zombie.Hurt(0.0, zombie.GetNode()->Position(), 0.0f, false);
    EXPECT_FALSE(zombie.IsFlashing());
}

TEST_F(HitFeedback, AZombieKilledInItsFlashComesBackFromThePoolInItsOwnColours) {
    BaseZombieView& zombie = Zombie();
    const std::vector<engine::MeshRenderer*> body = Body(zombie);
    const std::vector<const engine::Material*> own = Looks(body);
    // Damage equal to the hit points kills. No time passes before the checks, so the kill itself
    // must end the flash and restore the materials; otherwise the pooled zombie would be reused
    // while white.
    zombie.Hurt(zombie.HP, zombie.GetNode()->Position(), 0.0f, false);
    EXPECT_FALSE(zombie.IsFlashing());
    EXPECT_EQ(Looks(body), own);
}

TEST_F(HitFeedback, EachHitPopsItsDamageInTheShortNumberFormatBiggerWhenHeavy) {
    struct Case {
        double share; // of the zombie's full hit points
        bool heavy;
    };
    // Heavy begins at a fifth of the full hit points, the limit included: 0.19 is light, 0.2 is
    // heavy.
    const Case cases[] = {{0.05, false}, {0.19, false}, {0.2, true}, {0.9, true}};
    for (const Case& c : cases) {
        // A fresh zombie for each case: hits on the same one would fall within its beat and be
        // added up instead of popping.
        BaseZombieView& zombie = Zombie();
        zombie.HP = zombie.MaxHP = 12345678.0;
        const double damage = c.share * zombie.MaxHP;
        zombie.Hurt(damage, zombie.GetNode()->Position(), 0.0f, false);
        EXPECT_EQ(CombatFx::Instance().LastPopText(), ToolMgr::ACNum(damage)) << c.share;
        EXPECT_EQ(CombatFx::Instance().LastPopHeavy(), c.heavy) << c.share;
    }
    // 0.9 × 12345678 = 11111110.2, shortened to two decimals of a million.
    EXPECT_EQ(CombatFx::Instance().LastPopText(), "11.11M");
    EXPECT_EQ(Fx("damagePop"), 4);
    Seconds(CombatFx::kPopLife + 0.05f);
    EXPECT_EQ(Fx("damagePop"), 0);
}

TEST_F(HitFeedback, HitsWithinAPopsBeatAddUpIntoTheNextPopAndAKillPopsAtOnce) {
    BaseZombieView& zombie = Zombie();
    zombie.HP = zombie.MaxHP = 1000.0;
    const glm::vec3 at = zombie.GetNode()->Position();
    // The first hit pops at once and starts the beat; the 4 and 5 that follow are held back. After
    // the beat the 6 joins them: 4 + 5 + 6 = 15.
    zombie.Hurt(3.0, at, 0.0f, false);
    EXPECT_EQ(CombatFx::Instance().LastPopText(), "3");
    zombie.Hurt(4.0, at, 0.0f, false);
    zombie.Hurt(5.0, at, 0.0f, false);
    EXPECT_EQ(CombatFx::Instance().PopsAlive(), 1) << "inside the beat: no new pop yet";
    Seconds(static_cast<float>(BaseZombieView::kPopBeat) + 0.02f);
    zombie.Hurt(6.0, at, 0.0f, false);
    EXPECT_EQ(CombatFx::Instance().LastPopText(), "15");
    // The first pop is still on show, so a pop outlives the beat.
    EXPECT_EQ(CombatFx::Instance().PopsAlive(), 2);
    zombie.Hurt(zombie.HP, at, 0.0f, false);
    // 1000 - 3 - 4 - 5 - 6 = 982 was left. This blow falls inside the new beat, yet it pops,
    // because a dead zombie gets no later hit to carry the sum.
    EXPECT_EQ(CombatFx::Instance().LastPopText(), ToolMgr::ACNum(982.0));
    EXPECT_TRUE(CombatFx::Instance().LastPopHeavy());
}

TEST_F(HitFeedback, AFullPoolOfPopsTakesOverTheOldestAndNeverGrows) {
    CombatFx& fx = CombatFx::Instance();
    // Five more than the pool holds. The last value is 1 + (kPops + 4) = kPops + 5, which shows
    // that the newest pop is displayed and not dropped.
    for (int i = 0; i < CombatFx::kPops + 5; ++i) fx.PopDamage({0.0f, 1.0f, 20.0f}, 1.0 + i, false);
    EXPECT_EQ(fx.PopsAlive(), CombatFx::kPops);
    EXPECT_EQ(fx.LastPopText(), std::to_string(CombatFx::kPops + 5));
    EXPECT_EQ(Fx("damagePop"), CombatFx::kPops);
}

TEST_F(HitFeedback, AKillBurstsAndItsGoldFliesAsABurstThatPaysTheRewardOnce) {
    BaseZombieView& zombie = Zombie();
    const double reward = zombie.KillReward;
    ASSERT_GT(reward, 0.0);
    std::vector<CurrencyMgr::FlyRequest> flights;
    // Records the flights instead of animating them, so the test decides when they land. The
    // callback holds a reference to a local vector, so the normal effect must be put back before
    // the test ends.
    CurrencyMgr::Instance().SetFlyEffect(
        [&flights](const CurrencyMgr::FlyRequest& r) { flights.push_back(r); });
    const double gold = CurrencyMgr::Instance().Gold();
    zombie.Hurt(zombie.HP, zombie.GetNode()->Position(), 0.0f, false);
    Tick();
    EXPECT_EQ(FxStartingWith("DiePs_"), 1);
    // The paying coin, then three around it that do not scatter (a scatter draws a random angle).
    ASSERT_EQ(flights.size(), 4u);
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const CurrencyMgr::FlyRequest& flight = flights[i];
        EXPECT_EQ(flight.icon, "coin_47");
        EXPECT_EQ(flight.count, 1);
        if (i > 0) {
            EXPECT_EQ(flight.radius, 0.0f);
            EXPECT_NEAR(glm::distance(flight.start, flights[0].start), CurrencyMgr::kBurstReach, 1e-4f);
        }
        // Landing is what pays. All four coins land, and the gold must still rise by one reward.
        flight.arrive();
    }
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold + reward);
    CurrencyMgr::Instance().SetFlyEffect(&GainCoinCtrl::FlyCurrency);
}

TEST_F(HitFeedback, AMissileBlastFlashesRingsAndShakesHarderThanAZombiesBlow) {
    Car().Hurt(Car().MaxHp * 0.01);
    const float blow = CameraCtrl::Instance().ShakeStrength();
    // The argument is the blow's share of the maximum hit points, here one hundredth.
    EXPECT_FLOAT_EQ(blow, CarView::HitShake(0.01f));
    // Lets the first shake die away, so that the strength read later belongs to the blast.
    Seconds(0.5f);
    ASSERT_EQ(CameraCtrl::Instance().ShakeStrength(), 0.0f);

    const int errors = log.Count(engine::LogLevel::Error);
    MissileView::Explode(Car().GetNode()->Position() + glm::vec3(0.0f, 0.0f, 12.0f),
                         Car().GetNode()->Position());
    Tick();
    // Measured against the count before the blast, so only errors it adds would fail.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), errors) << "every part of a blast has its template";
    EXPECT_EQ(Fx("blastFlash"), 1);
    EXPECT_EQ(Fx("Hit 10"), 1);
    EXPECT_EQ(Fx("blastRing"), 1);
    EXPECT_EQ(Fx("shake"), 1);
    EXPECT_GT(CameraCtrl::Instance().ShakeStrength(), blow);
    // A zombie's blow during the blast's shake shakes too, but the blast's stays the strongest.
    Car().Hurt(Car().MaxHp * 0.01);
    EXPECT_FLOAT_EQ(CameraCtrl::Instance().ShakeStrength(), MissileView::BlastShake);
    Seconds(CombatFx::kRingLife + 0.05f);
    EXPECT_EQ(Fx("blastRing"), 0);
}

TEST_F(HitFeedback, HarderBlowsShakeMoreAndTheBusDestroyedMostOfAll) {
    // The strength starts at 0.1 for the weakest blow and is capped at 0.4, even for a share far
    // above the whole bus.
    EXPECT_FLOAT_EQ(CarView::HitShake(0.0f), 0.1f);
    EXPECT_LT(CarView::HitShake(0.02f), CarView::HitShake(0.1f));
    EXPECT_FLOAT_EQ(CarView::HitShake(5.0f), 0.4f);
    EXPECT_GT(CarView::DestroyedShake, CarView::HitShake(5.0f));
    // A blow that destroys the bus uses its own strength instead of the capped one.
    Car().Hurt(Car().MaxHp * 2.0);
    EXPECT_FLOAT_EQ(CameraCtrl::Instance().ShakeStrength(), CarView::DestroyedShake);
}

TEST_F(HitFeedback, ALowHealthBusPulsesARedEdgeUntilItIsWholeAgain) {
    const double max = Car().MaxHp;
    Car().Hurt(max * 0.5);
    // Half the hit points are left, which is not yet low. The instance may not exist at this
    // point, so that is asked first.
    EXPECT_FALSE(DangerVignette::HasInstance() && DangerVignette::Instance().IsShown());
    // A quarter is left, and the edge appears.
    Car().Hurt(max * 0.25);
    ASSERT_TRUE(DangerVignette::Instance().IsShown());
    EXPECT_EQ(Fx("dangerEdge"), 1);
    // Start values at the opposite ends, so the first sample replaces both.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Tick();
        low = std::min(low, DangerVignette::Instance().Alpha());
        high = std::max(high, DangerVignette::Instance().Alpha());
    }
    // A frame seldom falls exactly on a turning point of the pulse, hence the margin of 0.1.
    EXPECT_LT(low, DangerVignette::kLow + 0.1f);
    EXPECT_GT(high, DangerVignette::kHigh - 0.1f);
    Car().Relive();
    EXPECT_FALSE(DangerVignette::Instance().IsShown());
    EXPECT_EQ(Fx("dangerEdge"), 0);
}

TEST_F(HitFeedback, ShowingEffectsNeverChangesWhatTheGameDrawsNext) {
    // Cosmetic effects that took draws from the game's one generator would change the waves a seed
    // plays, whenever an effect is added or tuned.
    const auto next = [](bool show) {
        engine::Random::Seed(77);
        if (show) {
            CombatFx& fx = CombatFx::Instance();
            fx.PopDamage({0.0f, 1.0f, 20.0f}, 12.0, false);
            fx.Spark({0.0f, 1.0f, 20.0f});
            fx.Flash({0.0f, 1.0f, 20.0f}, 5.0f);
            fx.Ring({0.0f, 0.0f, 20.0f}, 2.4f);
            CurrencyMgr::Instance().FlyGoldBurst({0.0f, 0.0f, 0.0f}, 3, 0.7f);
        }
        return engine::Random::NextBits();
    };
    EXPECT_EQ(next(true), next(false));
    // Proves that the effects really appeared; otherwise equal draws would say nothing.
    EXPECT_EQ(Fx("spark"), 1);
    EXPECT_EQ(Fx("blastFlash"), 1);
    Seconds(CombatFx::kFlashLife + 0.05f);
    EXPECT_EQ(Fx("spark"), 0);
    EXPECT_EQ(Fx("blastFlash"), 0);
}

} // namespace
