#pragma once
// The game booted headless in a benchmark's own process, on a fresh data folder of its own, and the
// wave under fire that the frame benchmarks measure.
#include "app/Game.h"
#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/LineView.h"
#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "logic/LevelMgr.h"
#include "logic/SoldierInfo.h"
#include "platform/Options.h"
#include "platform/Session.h"
#include "units/BaseZombieView.h"
#include "units/GunShot.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench {

// A headless session on the shipped assets and a data folder removed before and after.
struct BenchGame {
    std::filesystem::path dir;
    platform::Options options;
    platform::GameHooks hooks;
    platform::Session session;

    explicit BenchGame(const std::string& name)
        : dir(std::filesystem::temp_directory_path() /
              ("lanefire-bench-" + name + "-" + std::to_string(::getpid()))),
          options(Fresh(dir)), hooks(app::MakeGameHooks(options)), session(options) {}
    ~BenchGame() { std::filesystem::remove_all(dir); }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // A returning player's launch.
    void BootReturning() {
        LocalSave::SetInt("GameCount", 3);
        hooks.boot();
    }

private:
    static platform::Options Fresh(const std::filesystem::path& dir) {
        std::filesystem::remove_all(dir);
        platform::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.assetsDir = LANEFIRE_ASSETS_DIR;
        return o;
    }
};

// A run with a full wave: ten zombies that neither die nor kill, every lane unlocked and full of
// soldiers of every gun type firing, a shot from the bus every frame so that projectiles are in flight.
struct BattleUnderFire {
    BenchGame game;
    GameView* view = nullptr;
    GunShot shot;
    int frame = 0;

    BattleUnderFire(const std::string& name, int warmFrames) : game(name) {
        game.BootReturning();
        for (int i = 0; i < 30; ++i) game.session.Frame(1.0f / 60.0f);
        GameStateMgr::Instance().SwitchState(GameState::Battle);
        LevelMgr::Instance().timerProxy.curTime = -1.0e9f;
        view = GameViewMgr::Instance().gameView.get();
        Send::SendMsg(SendType::SpawnZombie, Payload(13, 5, 5));
        view->carView->curHp = view->carView->MaxHp = 1.0e300;
        for (BaseZombieView* z : view->inUseZombieViews) z->HP = z->MaxHP = 1.0e300;
        FillLanes();
        engine::Node* muzzle = view->carView->GetNode();
        shot = {.gun = GunType::Pistol,
                .soldierID = 1,
                .damage = 1.0,
                .muzzle = muzzle,
                .soldierPos = muzzle->Position(),
                .offsetY = 1.0f,
                .shootLayer = engine::Layers::GetMask({"Zombie"})};
        for (int i = 0; i < warmFrames; ++i) Step();
    }
    int Soldiers() const {
        int n = 0;
        for (const LineView& lane : view->carView->lineViews) n += lane.GetSoldierCount();
        return n;
    }
    void Step() {
        const BaseZombieView* target = view->inUseZombieViews[static_cast<std::size_t>(frame++ % 10)];
        FireGun(shot, *target);
        game.session.Frame(1.0f / 60.0f);
    }

private:
    // Distinct levels in a lane so that none merges; lanes take the levels in turn, so every gun fires.
    void FillLanes() {
        CarView& car = *view->carView;
        int lv = 1;
        for (LineView& lane : car.lineViews) {
            lane.Unlock();
            for (int i = 0; i < lane.StandPointCount(); ++i, lv = lv % 9 + 1)
                car.AddSoldier(lane.index, 1, LevelMgr::Instance().GetSoldierInfoWithLV(lv), lv, false);
        }
    }
};

} // namespace bench
