/*
 * Loads the map from the pool, makes a BuildView for each child of "Build" and shows the map only
 * while the state is City. StartBattle drives this through Init, and the refresh methods pass the
 * call on to the buildings. Loading is tried on the first StartBattle whatever its state, so the
 * buildings can get their records while the map is still hidden.
 */
#include "city/CityView.h"

#include "city/BuildView.h"
#include "core/ObjectPool.h"
#include "engine/assets/Parts.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "logic/LevelMgr.h"

#include <string>

namespace {

// Each child of "Build" is a building; BuildView and BuildUI look up their parts on it.
const engine::TemplateRequires& kMap = engine::TemplateRequires::Register(
    {.owner = "CityView", .templates = {"Prefab/Model/Map"}, .children = {"Build"}});

} // namespace

// Defined here, where BuildView is complete, because the unique_ptrs in buildList need the full
// type to delete it.
CityView::CityView() = default;
CityView::CityView(CityView&&) noexcept = default;
CityView& CityView::operator=(CityView&&) noexcept = default;
CityView::~CityView() = default;

void CityView::StartBattle(BattleState state) {
    if (state == BattleState::City) {
        Init();
    } else if (ItemGo) {
        ItemGo->SetActive(false);
    }
    curState = state;
    // Init reads curState, so this call must follow the assignment for the map's visibility to
    // match the new state.
    Init();
}

void CityView::Init() {
    if (!ItemGo) {
        ObjectPool& pool = ObjectPool::Instance();
        ItemGo = pool.Get("Model", "Map", pool.PoolTrans(), false);
        if (!ItemGo) return;
        const engine::Parts parts(kMap, *ItemGo);
        if (engine::Node* builds = parts.Child("Build")) {
            LevelMgr& level = LevelMgr::Instance();
            for (engine::Node* child : builds->Children()) {
                auto view = std::make_unique<BuildView>(child);
                BuildView* raw = view.get();
                buildList.push_back(std::move(view));
                const int k = static_cast<int>(buildList.size()) - 1;
                BuildInfo* info = level.GetBuildInfo(k);
                if (!info)
                    engine::Log::Error("the map's building " + std::to_string(k) + " (" + child->Name() +
                                       ") has no record; it stays a foundation");
                // Called with null too: the view keeps its slot in the list, so building k still
                // matches record k.
                raw->SetData(info);
            }
        }
    }
    ItemGo->SetActive(curState == BattleState::City);
}

void CityView::RefreshStore() {
    for (std::size_t i = 0; i < buildList.size(); ++i) buildList[i]->Refresh();
}

void CityView::RefreshUI() {
    for (const auto& build : buildList) build->RefreshUI();
}

BuildView* CityView::GetFirstLockBuild() const {
    for (const auto& build : buildList)
        if (!build->IsUnlockFull()) return build.get();
    return nullptr;
}
