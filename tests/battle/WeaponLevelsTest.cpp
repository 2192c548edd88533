#include "../bench/WeaponDps.h"
#include "BattleFixture.h"

#include "engine/anim/AnimatorController.h"
#include "logic/SoldierInfo.h"
#include "refdata/GunStats.h"
#include "refdata/RefSoldier.h"
#include "units/LaserCheck.h"

#include <string>
#include <vector>

namespace {

// A returning player's run with the wave timer held: the tests place the soldiers and zombies.
class WeaponLevels : public BattleFixture {
protected:
    void SetUp() override {
        Boot();
        Start();
        HoldWaves();
    }
    double Dps(int level, const bench::DpsSetup& setup) {
        return bench::MeasureDps(level, setup, [this](float s) { Seconds(s); });
    }
};

// Merging makes a soldier stronger: each level out-damages the one below it on the same zombie.
TEST_F(WeaponLevels, DamagePerSecondRisesWithEveryLevel) {
    double below = 0.0;
    for (int level = 1; level <= 9; ++level) {
        const double dps = Dps(level, {});
        EXPECT_GT(dps, 0.0) << "level " << level << " hurts nothing";
        EXPECT_GE(dps, below) << "level " << level << " is weaker than level " << level - 1;
        below = dps;
    }
}

// The flame and the beam sit higher than the zombies and their soldiers turn aside to fire: both still
// reach every kind, from the smallest walker to the bosses, near and at the shooting area's edge.
TEST_F(WeaponLevels, FlameAndBeamHurtEveryZombieKindTheyAimAt) {
    struct Case {
        int level;
        float distance;
    };
    const Case cases[] = {{8, 4.0f}, {8, 12.0f}, {9, 4.0f}, {9, 12.0f}};
    for (const Case& c : cases)
        for (int kind = 1; kind <= 10; ++kind)
            EXPECT_GT(Dps(c.level, {.zombieKind = kind, .distance = c.distance, .seconds = 4.0f}), 0.0)
                << "level " << c.level << ", zombie kind " << kind << " at " << c.distance;
}

// A bullet gun's shooting clip carries one shot event per hit of its cycle, so what the lane shows
// per cycle is what a cycle deals; the shotgun fires its pellets, the flame and the beam light, once.
TEST_F(WeaponLevels, EachGunsShootingClipFiresItsHitsPerCycle) {
    for (int model = 1; model <= 9; ++model) {
        const auto graph = engine::AnimatorController::Load("Anim/Soldier/Lv " + std::to_string(model));
        ASSERT_NE(graph, nullptr) << model;
        const int index = graph->FindState("Shoot");
        ASSERT_GE(index, 0) << model;
        const engine::AnimatorState* shoot = &graph->States()[static_cast<std::size_t>(index)];
        int shots = 0;
        for (const engine::AnimationEvent& e : shoot->clip.events) shots += e.value == 0 ? 1 : 0;
        const GunType gun = RefSoldier::GetRef(model)->GunType;
        const bool oneEvent = gun == GunType::ShotGun || gun == GunType::FlameGun || gun == GunType::LaserGun;
        EXPECT_EQ(shots, oneEvent ? 1 : GunStats::Of(gun).atkCount) << Name(gun);
        EXPECT_FLOAT_EQ(shoot->clip.length, 0.5f) << Name(gun);
    }
}

// A zombie held under the beam for seconds keeps the beam's sparks: the pool never takes them back
// meanwhile, so it never hands one to another beam or logs a second return.
TEST_F(WeaponLevels, SparksABeamHoldsStayTheBeamsPastHalfASecond) {
    EXPECT_GT(Dps(9, {.zombieKind = 1, .distance = 6.0f, .seconds = 2.0f}), 0.0);
    ASSERT_FALSE(bench::DpsLane(9).soldierList.empty());
    const LaserCheck* beam = bench::DpsLane(9).soldierList.front()->laserCheck;
    ASSERT_NE(beam, nullptr);
    ASSERT_FALSE(beam->hitEffects.empty()) << "no spark was shown";
    for (const engine::Node* spark : beam->hitEffects) EXPECT_EQ(spark->Parent(), beam->GetNode());
    for (const auto& line : log.lines)
        EXPECT_EQ(line.text.find("already in the pool"), std::string::npos) << line.text;
}

} // namespace
