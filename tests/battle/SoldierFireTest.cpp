/*
 * Exercises how soldiers pick targets, shoot, reload and deal damage in a running battle. Most
 * tests skip the game's own timing: they stand a soldier in a lane, put a zombie straight ahead of
 * it, set the target by hand and call SoldierAnimEvent directly, where 0 is a shot and 1 the end
 * of a shooting cycle. They then read the bullet count, the soldier's state, the projectiles in
 * flight and the zombies' hit points, letting game time run where a projectile has to land. The
 * first test alone leaves the search for a target and the firing to the game.
 */
#include "BattleFixture.h"

#include "engine/anim/Animator.h"
#include "logic/SoldierInfo.h"
#include "units/AnimatorEventProxy.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"
#include "units/FireCheck.h"
#include "units/LaserCheck.h"
#include "units/SoldierProxy.h"

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace {

// A returning player's run with the wave timer held, so the tests place the zombies themselves.
class BattleSoldierFire : public BattleFixture {
protected:
    void SetUp() override {
        Boot();
        Start();
        LevelMgr::Instance().timerProxy.curTime = -1000.0f;
    }
    // `count` soldiers of level `lv` in lane `line`, standing once the jump and the walk are over.
    std::vector<SoldierProxy*> Soldiers(int line, int count, int lv) {
        // A new soldier first travels to its place, and soldierList holds the standing ones, so
        // the wait must come before the list is read. The returned vector is a copy: the pointers
        // stay good while the soldiers live, but later changes to the lane do not show in it.
        Car().AddSoldier(line, count, LevelMgr::Instance().GetSoldierInfoWithLV(lv), lv, false);
        Seconds(4.0f);
        return Car().lineViews[static_cast<std::size_t>(line)].soldierList;
    }
    // A zombie of level 1 at `pos`, standing still where it is put.
    BaseZombieView* ZombieAt(const glm::vec3& pos) {
        View().TestSpawnZombie(1);
        // Relies on a spawn appending to the live list, whether the zombie is new or comes from
        // the pool.
        BaseZombieView* zombie = View().inUseZombieViews.back();
        zombie->GetNode()->SetPosition(pos);
        return zombie;
    }
    // A zombie right ahead of the soldier's muzzle, within the bullets' reach.
    BaseZombieView* ZombieAhead(const SoldierProxy& soldier, float distance) {
        const glm::vec3 at = soldier.GetNode()->Position();
        // Same x as the soldier and further along z, at ground height: a soldier at z = 2 with a
        // distance of 6 gets its zombie at z = 8.
        return ZombieAt({at.x, 0.0f, at.z + distance});
    }
    // Every soldier but `shooter` holds its fire and the bus stands, so that only the shot under test
    // lands (a moving bus rams what it meets).
    void HoldFireBut(const SoldierProxy& shooter) {
        // Reaches the soldiers standing at the time of the call, the starting squad's included, so
        // call it after Soldiers() has waited for the new ones to arrive.
        Car().isWaitStop = true;
        Car().currentSpeed = 0.0f;
        for (LineView& lane : Car().lineViews)
            for (SoldierProxy* s : lane.soldierList)
                if (s != &shooter) s->ChangeState(SoldierState::None, false);
    }
    // Counts the projectiles of the whole battle, not of one soldier, which is why the tests
    // compare with a count taken just before the shot.
    static std::size_t Flying() { return BulletProxy::InFlight().size(); }
    // Stands in for the soldier's own search. The zero rotation faces it along +z, the side on
    // which ZombieAhead places the zombie.
    static void Aim(SoldierProxy& soldier, BaseZombieView& zombie) {
        soldier.targetZombie = zombie.GetNode();
        soldier.GetNode()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    }
};

TEST_F(BattleSoldierFire, OnlyTheFrontSoldierShootsAndItTakesTheNearestZombieOfTheArea) {
    const std::vector<SoldierProxy*> lane = Soldiers(2, 3, 1);
    ASSERT_EQ(lane.size(), 3u);
    View().TestSpawnZombie(1);
    View().TestSpawnZombie(1);
    // One zombie is moved and the other stays where it spawned, so the front soldier has two
    // candidates at different distances.
    View().inUseZombieViews.back()->GetNode()->SetPosition(Car().GetNode()->Position() + glm::vec3(3, 0, 18));
    SoldierProxy& front = *lane.front();
    bool searched = false;
    for (int frame = 0; frame < 600 && View().kills == 0; ++frame) {
        // The target is chosen in the frame that turns Alert into Shoot. Comparing the state on
        // both sides of the tick catches that frame, before further movement can change which
        // zombie is nearest.
        const SoldierState before = front.curState;
        Tick();
        if (before == SoldierState::Alert && front.curState == SoldierState::Shoot) {
            searched = true;
            engine::Node* nearest = nullptr;
            float best = 999.0f;
            for (engine::Node* z : Car().inShootAreaZombieList) {
                const float d = glm::distance(z->Position(), front.GetNode()->Position());
                if (d < best) best = d, nearest = z;
            }
            EXPECT_EQ(front.targetZombie, nearest);
        }
        // Checked on each frame rather than once at the end, since a reload would set the count
        // back to 0 and hide an earlier shot.
        for (std::size_t i = 1; i < lane.size(); ++i) {
            ASSERT_EQ(lane[i]->curBulletCount, 0) << "soldier " << i << " fired from behind";
            ASSERT_EQ(lane[i]->targetZombie, nullptr) << "soldier " << i << " took aim from behind";
        }
    }
    EXPECT_TRUE(searched);
    EXPECT_GE(View().kills, 1) << "ten seconds of fire killed nothing";
}

TEST_F(BattleSoldierFire, AShotAtATargetThatDiedThatFrameFiresNothing) {
    // The vector is a temporary, but the reference is to the soldier its pointer leads to, so it
    // outlives the statement.
    SoldierProxy& soldier = *Soldiers(2, 1, 1).front();
    BaseZombieView* zombie = ZombieAhead(soldier, 6.0f);
    Aim(soldier, *zombie);
    const std::size_t before = Flying();
    soldier.SoldierAnimEvent(0);
    EXPECT_EQ(Flying(), before + 1);
    EXPECT_EQ(soldier.curBulletCount, 1);

    // Damage equal to the remaining hit points kills exactly, and a strength of 0 adds no
    // knockback. No tick runs before the next shot event, so the soldier still holds the dead
    // zombie as its target.
    zombie->Hurt(zombie->HP, zombie->GetNode()->Position(), 0.0f, false);
    ASSERT_TRUE(zombie->IsDie());
    soldier.SoldierAnimEvent(0);
    EXPECT_EQ(Flying(), before + 1) << "a shot at a dead zombie";
    EXPECT_EQ(soldier.curBulletCount, 1);
    EXPECT_EQ(soldier.curState, SoldierState::Alert);
    Seconds(1.0f); // the first bullet lands on the corpse
    EXPECT_EQ(Flying(), before);
}

TEST_F(BattleSoldierFire, ABulletWhoseZombieWentBackToThePoolSparesTheZombieThatReusesIt) {
    SoldierProxy& soldier = *Soldiers(2, 1, 1).front();
    HoldFireBut(soldier);
    BaseZombieView* zombie = ZombieAhead(soldier, 10.0f);
    Aim(soldier, *zombie);
    soldier.SoldierAnimEvent(0);
    soldier.ChangeState(SoldierState::None, false); // no second shot
    ASSERT_FALSE(BulletProxy::InFlight().empty());
    const glm::vec3 at = zombie->GetNode()->Position();
    // The bullet is still in the air when its target returns to the pool. The next spawn reuses
    // the same object, so a bullet that went by the pointer alone would hit the newcomer.
    View().RecycleZombie(zombie);
    BaseZombieView* again = ZombieAt(at);
    ASSERT_EQ(again, zombie) << "the pool handed out another zombie: the case is not made";
    // Read after the respawn, so the comparison covers the reused zombie's hit points, not those
    // of its earlier life.
    const double hp = again->HP;
    Seconds(1.0f);
    EXPECT_EQ(again->HP, hp);
}

TEST_F(BattleSoldierFire, TheMagazineReloadsAtTheCycleEndAfterItsLastShot) {
    struct Case {
        int level; // the soldier's gun: 1 pistol (6 rounds), 4 shotgun (8 rounds, 5 pellets a shot)
        int magazine;
        std::size_t projectiles;
    };
    // The count goes up by one per shot, not per pellet. The pistol is set to 5, fires one round
    // and stands at 6; the shotgun is set to 7, puts 5 pellets in flight and stands at 8. Both
    // drop to 0 at the cycle's end.
    const Case cases[] = {{1, 6, 1}, {4, 8, 5}};
    int line = 2;
    for (const Case& c : cases) {
        // Each case takes the next lane, so its soldier is the front one there and does not queue
        // behind the previous case's.
        SoldierProxy& soldier = *Soldiers(line++, 1, c.level).front();
        BaseZombieView* zombie = ZombieAhead(soldier, 12.0f);
        Aim(soldier, *zombie);
        soldier.curBulletCount = c.magazine - 1;
        const std::size_t before = Flying();
        soldier.SoldierAnimEvent(0);
        EXPECT_EQ(Flying(), before + c.projectiles) << "level " << c.level;
        EXPECT_EQ(soldier.curBulletCount, c.magazine) << "the shot itself does not reload";
        soldier.SoldierAnimEvent(1);
        EXPECT_EQ(soldier.curBulletCount, 0) << "level " << c.level;
        const engine::Animator* anim = soldier.animEvent->anim;
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->CurrentStateInfo().IsName("Reloading")) << anim->CurrentStateInfo().name;
        // A second cycle end during the reload must leave the empty count as it is.
        soldier.SoldierAnimEvent(1);
        EXPECT_EQ(soldier.curBulletCount, 0);
    }
}

TEST_F(BattleSoldierFire, ABulletHurtsTheFirstZombieOnItsLineAndAGrenadeEveryOneWhereItLands) {
    struct Case {
        int level; // 1: a pistol bullet, 6: a grenade
        bool hitsTheOneBehind;
    };
    const Case cases[] = {{1, false}, {6, true}};
    int line = 2;
    for (const Case& c : cases) {
        SoldierProxy& soldier = *Soldiers(line++, 1, c.level).front();
        HoldFireBut(soldier);
        BaseZombieView* first = ZombieAhead(soldier, 8.0f);
        // 0.8 behind the first on the same line: close enough for the grenade's blast, while the
        // pistol bullet is spent on the first zombie.
        BaseZombieView* behind = ZombieAhead(soldier, 8.8f);
        // Standing still: where a walking zombie goes depends on the draws every effect takes too.
        for (BaseZombieView* z : {first, behind}) z->ChangeState(ZombieState::None, true);
        Aim(soldier, *first);
        const double hpFirst = first->HP, hpBehind = behind->HP;
        soldier.SoldierAnimEvent(0);
        soldier.ChangeState(SoldierState::None, false); // no second shot
        Seconds(1.5f);
        EXPECT_LT(first->HP, hpFirst) << "level " << c.level;
        // Compares two booleans, so the pistol case also fails if the zombie behind loses any hit
        // points.
        EXPECT_EQ(behind->HP < hpBehind, c.hitsTheOneBehind) << "level " << c.level;
        // Clears the survivors so they cannot stand in the next case's line of fire. A killed
        // zombie has already left the live list and must not be recycled again.
        for (BaseZombieView* z : {first, behind})
            if (!z->IsDie()) View().RecycleZombie(z);
    }
}

TEST_F(BattleSoldierFire, FlameAndBeamStartOnAShotFollowTheDamageAndStopAtAReload) {
    struct Case {
        int level; // 8: the flame gun (magazine 50), 9: the laser gun (magazine 40)
        int magazine;
    };
    const Case cases[] = {{8, 50}, {9, 40}};
    int line = 2;
    for (const Case& c : cases) {
        SoldierProxy& soldier = *Soldiers(line++, 1, c.level).front();
        HoldFireBut(soldier);
        const bool flame = c.level == 8;
        // Exactly one of the two weapon parts exists per level, and the lambdas below depend on
        // this to choose the pointer they follow.
        ASSERT_EQ(soldier.fireCheck != nullptr, flame) << "level " << c.level;
        ASSERT_EQ(soldier.laserCheck != nullptr, !flame) << "level " << c.level;
        // The sign tells the direction: above 0 after a shot starts the weapon, below 0 once the
        // reload shuts it off.
        const auto speed = [&] {
            return flame ? soldier.fireCheck->FireSpeed : soldier.laserCheck->FireSpeed;
        };
        const auto damage = [&] { return flame ? soldier.fireCheck->Damage : soldier.laserCheck->Damage; };
        EXPECT_DOUBLE_EQ(damage(), soldier.Damage) << "level " << c.level;
        soldier.RefreshDamage(0.2f);
        EXPECT_GT(soldier.Damage, soldier.BaseDamage);
        EXPECT_DOUBLE_EQ(damage(), soldier.Damage)
            << "the lane's bonus reaches the weapon, level " << c.level;

        BaseZombieView* zombie = ZombieAhead(soldier, 4.0f);
        Aim(soldier, *zombie);
        const std::size_t before = Flying();
        soldier.SoldierAnimEvent(0);
        EXPECT_EQ(Flying(), before) << "no projectile from level " << c.level;
        EXPECT_GT(speed(), 0.0f) << "level " << c.level;
        // Jumps to a spent magazine instead of firing 40 or 50 shots, so the next cycle end starts
        // the reload.
        soldier.curBulletCount = c.magazine;
        soldier.SoldierAnimEvent(1);
        EXPECT_LT(speed(), 0.0f) << "level " << c.level;
        if (!flame) {
            // No time passes between the event and this check, so the beam's length has to be cut
            // by the event itself rather than shrink over later frames.
            EXPECT_FLOAT_EQ(soldier.laserCheck->Distance, 0.1f) << "the reload puts the beam out at once";
        }
        View().RecycleZombie(zombie);
    }
}

} // namespace
