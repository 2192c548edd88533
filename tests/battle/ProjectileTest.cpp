/*
 * Fires guns, missiles, flames and laser beams at zombies set down by hand and checks which of
 * them lose health, and when. Most tests begin with Run, which starts a battle, spawns ten zombies
 * and parks them apart. A test then moves the few it needs into the line of fire, shoots, and lets
 * simulated time pass before reading the result. The beam tests go through Line instead, which
 * calls Run and adds a weapon node for the flame or laser component. Positions set before the shot
 * decide the outcome, so placement comes first.
 */
#include "BattleFixture.h"

#include "app/StateDump.h"
#include "battle/MissileView.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/tween/Tween.h"
#include "engine/view/LineRenderer.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"
#include "units/FireCheck.h"
#include "units/GunShot.h"
#include "units/LaserCheck.h"
#include "units/ZombieState.h"

#include <glm/geometric.hpp>

#include <vector>

namespace {

class BattleProjectile : public BattleFixture {
protected:
    void Run() {
        Boot();
        Start();
        HoldWaves();
        Send::SendMsg(SendType::SpawnZombie, Payload(7, 10, 0));
        ASSERT_EQ(View().inUseZombieViews.size(), 10u);
        // Parks the zombies in a row at z 200, from x -40 to 41 in steps of 9. The nearest to x 0,
        // where the tests shoot, are numbers 4 and 5 at x -4 and 5.
        for (std::size_t i = 0; i < 10; ++i)
            Z(i)->GetNode()->SetPosition({-40.0f + 9.0f * static_cast<float>(i), 0.0f, 200.0f});
        muzzle = engine.GetScene().CreateNode("muzzle");
    }
    // Reads the live list on each call. A kill shortens that list, so an index can name another
    // zombie afterwards; a test that goes on after a kill should hold the pointer.
    BaseZombieView* Z(std::size_t i) { return View().inUseZombieViews[i]; }
    // Takes soldierPos from the muzzle at the moment of the call, so the muzzle has to be created
    // by Run and moved into place first.
    GunShot Shot(GunType gun, double damage) {
        return {.gun = gun,
                .soldierID = 3,
                .damage = damage,
                .muzzle = muzzle,
                .soldierPos = muzzle->Position(),
                .offsetY = 1.0f,
                .shootLayer = engine::Layers::GetMask({"Zombie"})};
    }
    // Null until Run creates it in the scene.
    engine::Node* muzzle = nullptr;
};

TEST_F(BattleProjectile, ABulletFliesToTheFirstZombieOnItsLineAndHurtsIt) {
    Run();
    BaseZombieView* front = Z(5);
    BaseZombieView* behind = Z(6);
    front->GetNode()->SetPosition({0, 0, 208});
    behind->GetNode()->SetPosition({0, 0, 210});
    muzzle->SetPosition({0, 1, 200});
    const double hp = front->HP;
    // The shot is aimed at the zombie at z 210, yet the one at z 208 stands in its way: aiming
    // picks the direction, not the victim. The result is the number of projectiles, 1 here and 5
    // for the shotgun.
    EXPECT_EQ(FireGun(Shot(GunType::Pistol, 7.0), *behind), 1);
    ASSERT_EQ(BulletProxy::InFlight().size(), 1u);
    EXPECT_EQ(BulletProxy::InFlight()[0]->GetNode()->Name(), "grenade_Lv3(Clone)");
    Seconds(0.5f);
    EXPECT_DOUBLE_EQ(front->HP, hp - 7.0) << "the zombie in front takes the bullet";
    EXPECT_DOUBLE_EQ(behind->HP, behind->MaxHP);
    EXPECT_TRUE(front->shakeTw.IsActive()) << "a bullet's 0.3 shakes";
    EXPECT_TRUE(BulletProxy::InFlight().empty());
}

TEST_F(BattleProjectile, ATargetBeyondReachIsFiredAtButNotHurt) {
    Run();
    BaseZombieView* far = Z(0);
    far->GetNode()->SetPosition({0, 0, 220});
    muzzle->SetPosition({0, 1, 200});
    FireGun(Shot(GunType::SingleShotRifle, 7.0), *far);
    Seconds(1.0f);
    EXPECT_DOUBLE_EQ(far->HP, far->MaxHP);
}

TEST_F(BattleProjectile, AZombieKilledAndSpawnedAgainMidFlightIsNotHurtByTheOldShot) {
    Run();
    BaseZombieView* z = Z(0);
    z->GetNode()->SetPosition({0, 0, 212});
    muzzle->SetPosition({0, 1, 200});
    FireGun(Shot(GunType::Pistol, 7.0), *z);
    // Taking all its health kills the target while the bullet is still on its way, as no time has
    // passed since the shot.
    z->Hurt(z->HP, z->GetNode()->Position(), 0.0f, false);
    const int wave = LevelMgr::Wave();
    Send::SendMsg(SendType::SpawnZombie, Payload(wave, 10, 0));
    // Without this the test would prove nothing: the same object must be alive again, and back on
    // the bullet's line, for the old shot to have a chance to hurt it.
    ASSERT_TRUE(z->GetNode()->ActiveSelf()) << "the pool handed the object out again";
    z->GetNode()->SetPosition({0, 0, 212});
    Seconds(1.0f);
    EXPECT_DOUBLE_EQ(z->HP, z->MaxHP);
}

TEST_F(BattleProjectile, AShotgunFiresFivePelletsFanningFiveDegreesApart) {
    Run();
    muzzle->SetPosition({0, 1, 190});
    BaseZombieView* target = Z(5);
    target->GetNode()->SetPosition({0, 0, 200});
    EXPECT_EQ(FireGun(Shot(GunType::ShotGun, 2.0), *target), 5);
    ASSERT_EQ(BulletProxy::InFlight().size(), 5u);
    std::vector<float> headings;
    for (const BulletProxy* pellet : BulletProxy::InFlight()) {
        const glm::vec3 f = pellet->GetNode()->Forward();
        // The heading ignores the pellet's pitch, as only x and z enter it. The shots go towards
        // +z, so the angles lie near 0 and never wrap at 180.
        headings.push_back(glm::degrees(std::atan2(f.x, f.z)));
    }
    // Compares neighbours in the in-flight list, so the pellets must be listed in fan order, from
    // either side. Four gaps of 5 degrees make a fan of 20.
    for (std::size_t i = 1; i < headings.size(); ++i)
        EXPECT_NEAR(std::abs(headings[i] - headings[i - 1]), 5.0f, 0.3f);
    Seconds(1.0f);
    EXPECT_LT(target->HP, target->MaxHP);
}

TEST_F(BattleProjectile, AGrenadeArcsOntoTheTargetAndHurtsEveryZombieWithinReach) {
    Run();
    muzzle->SetPosition({0, 1, 190});
    Z(0)->GetNode()->SetPosition({0, 0, 200});
    Z(1)->GetNode()->SetPosition({1, 0, 200});
    Z(2)->GetNode()->SetPosition({3, 0, 200});
    FireGun(Shot(GunType::GrenadeGun, 5.0), *Z(0));
    Seconds(1.0f);
    // Exactly one helping of damage each: the zombie aimed at does not take more than its
    // neighbour 1 unit away. The third, 3 units away, is out of reach.
    EXPECT_DOUBLE_EQ(Z(0)->HP, Z(0)->MaxHP - 5.0);
    EXPECT_DOUBLE_EQ(Z(1)->HP, Z(1)->MaxHP - 5.0);
    EXPECT_DOUBLE_EQ(Z(2)->HP, Z(2)->MaxHP);
}

TEST_F(BattleProjectile, AMissileBlastKillsEveryZombieWithinOneAndAHalfUnits) {
    Run();
    const int before = View().kills;
    Z(0)->GetNode()->SetPosition({0, 0, 200});
    Z(1)->GetNode()->SetPosition({1, 0, 200});
    Z(2)->GetNode()->SetPosition({0, 0, 203});
    MissileView::Explode({0, 0, 200}, {0, 0, 0});
    // The zombies at 0 and 1 units die and the one at 3 survives; the parked ones are 4 or more
    // units away.
    EXPECT_EQ(View().kills, before + 2);
    EXPECT_EQ(View().inUseZombieViews.size(), 8u);
}

TEST_F(BattleProjectile, TheBusFiresItsLaunchersInTurnOnlyAtAZombieInTheShootingArea) {
    Run();
    CarView& car = Car();
    ASSERT_EQ(car.missileList.size(), 2u);
    car.LaunchMissile();
    EXPECT_EQ(car.launchIndex, 0) << "an empty area fires nothing";
    BaseZombieView* z = Z(0);
    z->ChangeState(ZombieState::None, true);
    const glm::vec3 bus = car.GetNode()->Position();
    z->GetNode()->SetPosition(bus + glm::vec3(0, 0, 12));
    Tick(2);
    ASSERT_TRUE(car.IsInShootArea(z->GetNode()));
    car.LaunchMissile();
    // One launch moves the index on by one. The wait below adds up to 0.2 + 0.6 + 0.3 = 1.1
    // seconds, the last 0.3 being slack.
    EXPECT_EQ(car.launchIndex, 1);
    // The rise, then 20 units a second along the chord.
    Seconds(0.2f + 12.0f / 20.0f + 0.3f);
    // A killed zombie may already have gone back to the pool by now, so an inactive node counts as
    // dead too.
    EXPECT_TRUE(z->IsDie() || !z->GetNode()->ActiveSelf());
}

} // namespace

namespace {

TEST_F(BattleProjectile, TheStateDumpListsLiveZombiesKillsAndProjectilesByKind) {
    Run();
    app::AddGameSections();
    Z(0)->GetNode()->SetPosition({0, 0, 212});
    muzzle->SetPosition({0, 1, 200});
    FireGun(Shot(GunType::ShotGun, 1.0), *Z(0));
    FireGun(Shot(GunType::GrenadeGun, 1.0), *Z(0));
    // Kills the last zombie in the list, so that index 0 still names the same one in the checks
    // below.
    Z(9)->Hurt(Z(9)->HP, {0, 0, 0}, 0.0f, false);
    const nlohmann::ordered_json state = app::StateDump::Json();
    ASSERT_EQ(state["zombies"].size(), 9u);
    const auto& first = state["zombies"][0];
    EXPECT_EQ(first["id"], Z(0)->ZombieID);
    EXPECT_EQ(first["level"], Z(0)->Level);
    EXPECT_EQ(first["hp"], Z(0)->HP);
    EXPECT_EQ(first["state"], BaseZombieView::StateName(Z(0)->m_State));
    EXPECT_EQ(first["screen"].size(), 2u);
    EXPECT_EQ(state["kills"], 1);
    // Five pellets and one grenade make 6, counted together because both guns' projectiles share a
    // name. No time passes after the shots, so all are still in flight.
    EXPECT_EQ(state["projectiles"], (nlohmann::ordered_json{{"grenade_Lv3", 6}}));
}

} // namespace

namespace {

class BattleBeam : public BattleProjectile {
protected:
    // Three zombies in a row ahead of a weapon node at z 190 facing +z.
    void Line() {
        Run();
        for (std::size_t i = 0; i < 3; ++i) {
            // Puts them at z 193, 195 and 197, which is 3, 5 and 7 units ahead of the weapon.
            Z(i)->GetNode()->SetPosition({0, 0, 193.0f + 2.0f * static_cast<float>(i)});
            // Enough health to outlast continuous damage, so no zombie dies and drops out of the
            // list midway. MaxHP is raised as well because the checks compare against it.
            Z(i)->HP = Z(i)->MaxHP = 1.0e6;
        }
        weapon = engine.GetScene().CreateNode("weapon");
        weapon->SetPosition({0, 1, 190});
    }
    static std::uint32_t ZombieLayer() { return engine::Layers::GetMask({"Zombie"}); }
    engine::Node* weapon = nullptr;
};

TEST_F(BattleBeam, AFlameDamagesOnlyOnceItsReachPassesDamageDistAndGoesOnAfterAStop) {
    Line();
    FireCheck* flame = weapon->AddComponent<FireCheck>();
    flame->Init(nullptr, ZombieLayer());
    flame->SetDamage(2.0);
    flame->StartFire();
    Seconds(0.2f);
    // The reach grows by about 5 units a second, so 0.2 seconds brings it to the threshold of 1
    // but not past it.
    EXPECT_NEAR(flame->Distance, 1.0f, 0.05f);
    EXPECT_DOUBLE_EQ(Z(0)->HP, Z(0)->MaxHP) << "no damage before the reach passes 1";
    Seconds(1.0f);
    EXPECT_LT(Z(0)->HP, Z(0)->MaxHP);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(flame->Distance, flame->MaxDistance);
    EXPECT_LT(Z(2)->HP, Z(2)->MaxHP) << "the box reaches the third zombie at full reach";
    flame->StopFire();
    const double hp = Z(0)->HP;
    Seconds(0.2f);
    EXPECT_LT(Z(0)->HP, hp) << "still burning while the reach collapses";
    Seconds(0.1f);
    // Sampled 0.3 seconds after the stop, when the reach has collapsed; from here the health must
    // stay put.
    const double after = Z(0)->HP;
    Seconds(1.0f);
    EXPECT_DOUBLE_EQ(Z(0)->HP, after);
    EXPECT_FLOAT_EQ(flame->Distance, 0.0f);
}

TEST_F(BattleBeam, ABeamHurtsEveryZombieOnItAndHidesTheEffectsOfThoseGone) {
    Line();
    // Starts disabled, so that finding it enabled later shows the beam switched it on.
    weapon->AddComponent<engine::LineRenderer>()->SetEnabled(false);
    LaserCheck* beam = weapon->AddComponent<LaserCheck>();
    beam->Init(ZombieLayer());
    beam->SetDamage(3.0);
    beam->StartFire();
    Seconds(0.5f);
    ASSERT_TRUE(beam->LaserSaver);
    EXPECT_TRUE(beam->Laser->Enabled());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(Z(i)->HP, Z(i)->MaxHP) << i;
    ASSERT_EQ(beam->hitEffects.size(), 3u);
    for (const engine::Node* fx : beam->hitEffects) EXPECT_TRUE(fx->ActiveSelf());
    // Moves two zombies 30 units aside and leaves the first on the beam. Their effects stay in the
    // list and are only hidden, which is why indices 1 and 2 can still be read below.
    Z(1)->GetNode()->SetPosition({30, 0, 194});
    Z(2)->GetNode()->SetPosition({30, 0, 196});
    Seconds(0.3f);
    EXPECT_TRUE(beam->hitEffects[0]->ActiveSelf());
    EXPECT_FALSE(beam->hitEffects[1]->ActiveSelf());
    EXPECT_FALSE(beam->hitEffects[2]->ActiveSelf());
    beam->StopFire(true);
    Tick(2);
    EXPECT_FALSE(beam->LaserSaver);
    EXPECT_FALSE(beam->Laser->Enabled());
}

TEST_F(BattleBeam, AnUnforcedStopRetractsTheBeamOverAFewFrames) {
    Line();
    weapon->AddComponent<engine::LineRenderer>()->SetEnabled(false);
    LaserCheck* beam = weapon->AddComponent<LaserCheck>();
    beam->Init(ZombieLayer());
    beam->StartFire();
    Seconds(0.5f);
    // Full length is 15 even with zombies 3, 5 and 7 units ahead: they do not cut the beam short.
    ASSERT_FLOAT_EQ(beam->Distance, 15.0f);
    beam->StopFire(false);
    // The same two ticks after which a forced stop has already ended the beam.
    Tick(2);
    EXPECT_TRUE(beam->LaserSaver) << "still retracting";
    Seconds(0.2f);
    EXPECT_FALSE(beam->LaserSaver);
}

} // namespace

namespace {

// A ragdoll's bones come to rest on the bus's roof or on the road beside it, never inside either.
TEST_F(BattleProjectile, RagdollBonesRestOnTheBusRoofAndOnTheRoad) {
    Boot();
    const glm::vec3 bus = Car().GetNode()->Position();
    // Each case pairs a starting point with the height where the bone's centre should rest: the
    // surface plus the radius of 0.2, so 2.8 on the roof and 0.2 on the road.
    const std::vector<std::pair<glm::vec3, float>> cases = {
        {bus + glm::vec3(0.5f, 6.0f, 1.0f), 2.6f + 0.2f}, // on the roof: its top at 2.6
        {bus + glm::vec3(6.0f, 6.0f, 0.0f), 0.2f},        // beside the bus, on the road
    };
    std::vector<engine::Rigidbody*> bones;
    for (const auto& [start, _] : cases) {
        engine::Node* bone = engine.GetScene().CreateNode("bone");
        bone->SetPosition(start);
        bone->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        bones.push_back(bone->AddComponent<engine::Rigidbody>());
    }
    Seconds(4.0f);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(bones[i]->GetNode()->Position().y, cases[i].second, 0.05f) << i;
        // An exact zero, not merely a small value: the body must have come fully to rest within
        // the 4 seconds.
        EXPECT_EQ(bones[i]->velocity, glm::vec3(0.0f)) << i;
    }
}

} // namespace
