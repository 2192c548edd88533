/*
 * Joins the game's layers at start-up: component types are made known to the registry, then code
 * lower down receives callbacks that lead up to views and windows. Registration and WireGame
 * belong before the first scene loads, while WireLogic and WireUi need that scene to exist. The
 * lambdas capture nothing and look their singletons up when called, so they hold no pointer of
 * their own that could go stale. Several test for a missing window or view and then do nothing or
 * give a neutral answer.
 */
#include "app/Composition.h"

#include "battle/CameraCtrl.h"
#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/GroundView.h"
#include "camera/CameraController.h"
#include "camera/ViewableCameraArea.h"
#include "city/CityView.h"
#include "core/BattleMgr.h"
#include "core/CoDelegator.h"
#include "core/GameLayers.h"
#include "core/GameStateMgr.h"
#include "core/GradeMgr.h"
#include "core/LanguageMgr.h"
#include "core/Launch.h"
#include "core/ObjectPool.h"
#include "core/SettingsMgr.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "core/TimeMgr.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "logic/CurrencyMgr.h"
#include "logic/LangProxy.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/ScoreMgr.h"
#include "logic/ShopMgr.h"
#include "logic/SignMgr.h"
#include "logic/TaskMgr.h"
#include "logic/ToolMgr.h"
#include "logic/TutorialMgr.h"
#include "logic/sdk/AdManager.h"
#include "logic/sdk/SDKBundle.h"
#include "platform/Session.h"
#include "refdata/RefDataMgr.h"
#include "ui/AdWindow.h"
#include "ui/BattleWindow.h"
#include "ui/GameOverWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/MainWindow.h"
#include "ui/MapWindow.h"
#include "ui/SafeAdapt.h"
#include "ui/SettingWindow.h"
#include "ui/ToastWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/UiRaycaster.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"
#include "units/AnimatorEventProxy.h"
#include "units/BaseZombieView.h"
#include "units/BossZombieView.h"
#include "units/BulletProxy.h"
#include "units/ColTriggerEventProxy.h"
#include "units/FireCheck.h"
#include "units/FxCoinProxy.h"
#include "units/GainCoinCtrl.h"
#include "units/HealthBar.h"
#include "units/LaserCheck.h"
#include "units/NormalZombieView.h"
#include "units/RecycleProxy.h"
#include "units/RotateProxy.h"
#include "units/SoldierProxy.h"

namespace app {
namespace {

// A world point where the battle camera shows it, on the normal canvas (where shots' and rewards' icons
// fly); the point itself while the canvas or the camera is missing.
glm::vec3 WorldToNormalCanvas(const glm::vec3& world) {
    // HasInstance is asked before Instance for both singletons, so a caller that comes before the
    // UI or the camera exists still gets a point: the one it passed in.
    if (!UIRootTwoD::HasInstance() || !CameraCtrl::HasInstance()) return world;
    const UIRootTwoD& root = UIRootTwoD::Instance();
    const CameraCtrl& director = CameraCtrl::Instance();
    const engine::Camera* camera = director.game_camera ? director.game_camera->m_camera : nullptr;
    if (!root.normalCanvas || !camera) return world;
    engine::Node* canvas = root.normalCanvas->GetNode();
    const auto* rect = canvas->GetComponent<engine::RectTransform>();
    // The UI position is taken as relative to the canvas and turned back into world space, so
    // callers get a world point here as on the fallbacks. Without a RectTransform the canvas size
    // counts as 0 by 0.
    return canvas->TransformPoint(
        ToolMgr::WorldPosToUI(world, *camera, rect ? rect->Size() : glm::vec2(0.0f)));
}

} // namespace

// Must run before a template that names one of these types is loaded. A new component type needs
// its own Register line, since nothing here finds types by itself.
void RegisterGameComponents() {
    GameLayers::Define();
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Launch>();
    ComponentRegistry::Register<CoDelegator>();
    ComponentRegistry::Register<SoundMgr>();
    ComponentRegistry::Register<LangProxy>();
    ComponentRegistry::Register<CameraRig::CameraController>();
    ComponentRegistry::Register<CameraRig::ViewableCameraArea>();
    ComponentRegistry::Register<HealthBar>();
    ComponentRegistry::Register<NormalZombieView>();
    ComponentRegistry::Register<BossZombieView>();
    ComponentRegistry::Register<BulletProxy>();
    ComponentRegistry::Register<FireCheck>();
    ComponentRegistry::Register<LaserCheck>();
    ComponentRegistry::Register<GainCoinCtrl>();
    ComponentRegistry::Register<FxCoinProxy>();
    ComponentRegistry::Register<AnimatorEventProxy>();
    ComponentRegistry::Register<ColTriggerEventProxy>();
    ComponentRegistry::Register<RecycleProxy>();
    ComponentRegistry::Register<RotateProxy>();
    ComponentRegistry::Register<CameraCtrl>();
    ComponentRegistry::Register<CarView>();
    ComponentRegistry::Register<SoldierProxy>();
    ComponentRegistry::Register<GroundView>();
    ComponentRegistry::Register<WindowInfo>();
    ComponentRegistry::Register<UIRootTwoD>();
    ComponentRegistry::Register<SafeAdapt>();
    ComponentRegistry::Register<UiRaycaster>();
    ComponentRegistry::Register<ToastWindow>();
    ComponentRegistry::Register<LoadingWindow>();
    ComponentRegistry::Register<MainWindow>();
    ComponentRegistry::Register<MapWindow>();
    ComponentRegistry::Register<TopDataWindow>();
    ComponentRegistry::Register<SettingWindow>();
    ComponentRegistry::Register<AdWindow>();
    ComponentRegistry::Register<GameOverWindow>();
    ComponentRegistry::Register<UpgradeWindow>();
    ComponentRegistry::Register<BattleWindow>();
}

void WireGame() {
    engine::Button::SetClickHook([] { SoundMgr::Play(Sounds::Button); });
    LaunchSteps steps;
    steps.loadTables = [] { RefDataMgr::Instance().InitBasic(); };
    // Later steps rely on earlier ones: the level manager reads records built from the tables, and the
    // handlers of a StartBattle run in registration order (level manager, camera director, scene
    // manager).
    steps.initManagers = {
        [] { LanguageMgr::Instance().Init(); }, [] { ObjectPool::Instance().Init(); },
        [] { TimeMgr::Instance().Init(); },     [] { BattleMgr::Instance().Init(); },
        [] { GradeMgr::Instance().Init(); },    [] { CurrencyMgr::Instance().Init(); },
        [] { ScoreMgr::Instance().Init(); },    [] { ShopMgr::Instance().Init(); },
        [] { TaskMgr::Instance().Init(); },     [] { SignMgr::Instance().Init(); },
        [] { SettingsMgr::Instance().Init(); }, [] { TutorialMgr::Instance().Init(); },
        [] { LevelMgr::Instance().Init(); },    [] { CameraCtrl::Instance().Init(); },
        [] { GameViewMgr::Instance().Init(); },
    };
    // SelectLine1 alone counts as a running tutorial; another type gives false. The type is read
    // at each call, so the answer follows the tutorial as it moves on.
    steps.tutorialRuns = [] { return TutorialMgr::Instance().CurTutorialType == TutorialType::SelectLine1; };
    // The level is updated before the scene, so the views work from the level state of the same
    // update and not from the one before.
    steps.updateGame = [] {
        LevelMgr::Instance().OnUpdate();
        GameViewMgr::Instance().OnUpdateGameScene();
    };
    Launch::SetSteps(std::move(steps));
    // Unlike the steps above, this reaches its manager while wiring, before the Init step has run,
    // and so does SetCityHooks on GameViewMgr below. Their Init must therefore leave hooks set
    // here in place.
    CurrencyMgr::Instance().SetFlyEffect(&GainCoinCtrl::FlyCurrency);
    SoldierProxy::Hooks soldier;
    soldier.findTarget = [](const glm::vec3& pos) -> engine::Node* {
        // The view and its car are looked up at each search rather than kept, so a replaced view
        // is not used by mistake. No view or no car means no target, and the soldier gets null.
        const GameView* view = GameViewMgr::Instance().gameView.get();
        return view && view->carView ? view->carView->GetCanShootZombie(pos) : nullptr;
    };
    // True for a null node and for a node without a BaseZombieView as well as for a dead zombie,
    // so a target that has lost its view is treated like a dead one. A node that is not null must
    // still exist, because it is read here.
    soldier.isDead = [](engine::Node* zombie) {
        const BaseZombieView* view = zombie ? zombie->GetComponent<BaseZombieView>() : nullptr;
        return !view || view->IsDie();
    };
    soldier.worldToUi = &WorldToNormalCanvas;
    SoldierProxy::SetHooks(std::move(soldier));
    BaseZombieView::SetRewardPointHook(&WorldToNormalCanvas);
    // The hooks are filled by position. The last two have the same signature, so swapping them
    // would still compile and would refresh the wrong part of the city.
    GameViewMgr::Instance().SetCityHooks({
        [](BattleState state) { CityView::Instance().StartBattle(state); },
        [] { CityView::Instance().RefreshStore(); },
        [] { CityView::Instance().RefreshUI(); },
    });
    CityView::Instance().SetUnlockEffect(
        [](const glm::vec3& pos) { CameraCtrl::Instance().PlayEffect(pos); });
}

void WireLogic(const platform::Options& options) {
    SDKBundle::SetOutput(platform::Session::DataDirFor(options) + "/analytics.jsonl");
    // ParseMode gives nothing for a word it does not know. That is logged but does not stop the
    // run: value_or below turns it into AdMode::Ready.
    const std::optional<AdMode> mode = AdManager::ParseMode(options.ads);
    if (!mode) engine::Log::Error("unknown advert mode " + options.ads + ", adverts are ready");
    // Created now, so that the first advert loads from the start of the run.
    AdManager::Instance().SetMode(mode.value_or(AdMode::Ready));
}

void WireUi() {
    GameStateMgr::Instance().SetWindowActions(
        [](const std::string& name) { WindowMgr::Instance().OpenWindow(name, false); },
        [](const std::string& name) { WindowMgr::Instance().CloseWindow(name); });
    LevelMgr::Instance().SetWaveDisplay([](int wave) {
        if (TopDataWindow* top = TopDataWindow::Instance()) top->RefreshWave(wave);
    });
    MyAdManager::Instance().SetTipHandler([](const std::string& text) {
        if (ToastWindow* tip = ToastWindow::Instance()) tip->ShowTip(true, text);
    });
    engine::Store& store = engine::Store::Instance();
    // Without a ToastWindow the text is dropped here, not kept for later. The same goes for the
    // start-up check below, which a store with an empty path skips.
    store.SetTroubleHandler([](const std::string& problem) {
        if (ToastWindow* tip = ToastWindow::Instance()) tip->ShowTip(false, problem);
    });
    // Saving that cannot work from the start (a second copy, a read-only folder, a full disk, a newer
    // save) is said once now; the handler above only says when it stops later.
    if (!store.Path().empty() && !store.CanSave())
        if (ToastWindow* tip = ToastWindow::Instance()) tip->ShowTip(false, store.SaveProblem());
    AdManager::Instance().SetScreenHandler([] { WindowMgr::Instance().OpenWindow<AdWindow>(false); });
    CarView::WindowHooks car;
    car.hurtAnim = [] {
        // The window is tested for here and in refreshAdsReward, so a car that is hurt or rewarded
        // while no battle window is loaded just skips the window's part.
        if (BattleWindow* battle = BattleWindow::LoadedInstance()) battle->HurtAnimTrigger();
    };
    car.refreshAdsReward = [] {
        if (BattleWindow* battle = BattleWindow::LoadedInstance()) battle->RefreshADSReward();
    };
    car.openGameOver = [] { GameOverWindow::OpenWindow(false); };
    CarView::SetWindowHooks(std::move(car));
    // A collected price goes one of two ways. With MapWindow open, the window receives it, and the
    // return keeps it from being added here as well. Otherwise it is credited at once: price 50
    // and count 5 call AddDiamond(50), and start and count go unused.
    CityView::Instance().SetCollectFly([](const glm::vec3& start, double price, int count) {
        // The home screen opens the window by name, so it is looked up through Instance.
        if (WindowMgr::Instance().IsOpen("MapWindow")) {
            MapWindow::Instance()->AddFlyDiamond(start, price, count);
            return;
        }
        CurrencyMgr::Instance().AddDiamond(price);
    });
}

} // namespace app
