/*
 * Shows one building's record on the map through the height of its body, its building site and its
 * panel. The constructor looks up the parts, SetData attaches a record, and Refresh repairs that
 * record, places the body and reloads the funding numbers. AddCash works in two stages: CurCash
 * and the diamond balance change at once, the record and the height when the flight lands. The
 * part pointers stay null on an incomplete building, so the methods test them before use.
 */
#include "city/BuildView.h"

#include "city/BuildUI.h"
#include "core/DateTime.h"
#include "core/LocalSave.h"
#include "engine/assets/Parts.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "logic/BuildInfo.h"
#include "logic/CurrencyMgr.h"
#include "logic/ToolMgr.h"
#include "refdata/RefBuild.h"
#include "units/GainCoinCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const engine::TemplateRequires& kParts = engine::TemplateRequires::Register({
    .owner = "BuildView",
    .templates = {"Prefab/Model/Map"},
    .at = "Build/*",
    .children = {"Collect coins", "Center", "Body", "Site"},
    .components = {{"Env", "MeshRenderer"}},
});

// How far above `base` the meshes under `node` reach, generously (a turned box counts its diagonal).
float TopAbove(const engine::Node& node, float base) {
    float top = 0.0f;
    if (const auto* r = node.GetComponent<engine::MeshRenderer>()) {
        const glm::vec3 scale = glm::abs(node.LossyScale());
        // Cylinders and capsules are two units tall, other meshes count as one. With scale.y 2 and
        // an unturned centre 3 above the base, a cylinder reaches 5 and a box 4.
        const bool tall = r->mesh == engine::MeshKind::Cylinder || r->mesh == engine::MeshKind::Capsule;
        const float half = node.LocalEulerAngles() == glm::vec3(0.0f) ? scale.y * (tall ? 1.0f : 0.5f)
                                                                      : glm::length(scale) * 0.5f;
        top = node.Position().y + half - base;
    }
    for (const engine::Node* child : node.Children()) top = std::max(top, TopAbove(*child, base));
    return top;
}

} // namespace

BuildView::BuildView(engine::Node* item) : ItemGo(item), Trans(item), m_life(item) {
    if (!ItemGo) return;
    // A building without all its parts keeps none: it stays a bare record, drawn as authored.
    const engine::Parts parts(kParts, *ItemGo);
    if (!parts.Complete()) return;
    const engine::Parts panel(BuildUI::Declared(), *parts.Child("Collect coins"));
    if (!panel.Complete()) return;
    buildUI = std::make_unique<BuildUI>(panel);
    buildRender = parts.Get<engine::MeshRenderer>("Env");
    lookCenter = parts.Child("Center");
    m_body = parts.Child("Body");
    m_site = parts.Child("Site");
    m_bodyPos = m_body->LocalPosition();
    m_sinkDepth = TopAbove(*m_body, m_body->Position().y) + 0.05f;
}

BuildView::~BuildView() = default;

void BuildView::SetData(BuildInfo* _buildInfo) {
    buildInfo = _buildInfo;
    if (buildUI) {
        buildUI->SetData(buildInfo);
        buildUI->Refresh(true);
    }
    Refresh();
}

// Needs a record, which Refresh has checked. With a cost of 100 and 130 stored, the excess is
// logged, the record is set to 100 and the unlock is tried; while IsLock holds, the 130 stays
// untouched.
void BuildView::RepairRecord() {
    const std::string id = std::to_string(buildInfo->buildID);
    if (!buildInfo->IsUnlock()) {
        const double cost = buildInfo->GetUnlockCost();
        // Fully poured but still locked: the last write before an exit. It unlocks once it may.
        if (buildInfo->Cost() < cost || buildInfo->IsLock()) return;
        if (buildInfo->Cost() > cost) {
            engine::Log::Error("building " + id + " holds " + ToolMgr::ACNum(buildInfo->Cost(), false, 3) +
                               " poured diamonds, more than its cost " + ToolMgr::ACNum(cost, false, 3) +
                               "; kept as " + ToolMgr::ACNum(cost, false, 3));
            buildInfo->SetCost(cost);
        }
        buildInfo->TryUnlock();
        return;
    }
    const DateTime& last = buildInfo->GetCollectTime();
    const DateTime now = DateTime::Now();
    if (last == DateTime::MinValue()) {
        engine::Log::Error("building " + id + " has no readable last collection under " +
                           buildInfo->GetSaveKey("CollectTimeKey_{0}") + "; its period starts now");
        buildInfo->SetCollectTime(now);
    }
    // A clock set back, by any distance, waits for the period after the last collection: starting a new
    // one now would pay again once the clock is put right.
}

void BuildView::Refresh() {
    if (!buildInfo) return;
    // Repair goes first: it can change the stored cost or try an unlock, and the height and
    // funding numbers below are read from the result.
    RepairRecord();
    ApplyHeight();
    if (!buildInfo->IsUnlock()) {
        CurCash = buildInfo->Cost();
        totalCost = buildInfo->GetUnlockCost();
        perAddCash = CountPerAdd(totalCost);
    }
    if (buildUI) buildUI->Refresh(false);
}

void BuildView::RefreshUI() {
    if (buildUI) buildUI->RefreshRewardProgress();
}

void BuildView::ApplyHeight() {
    const float height = buildInfo->GetBuildUnlockHeight();
    if (buildRender && buildRender->MaterialCount() > 1)
        if (engine::Material* m = buildRender->GetMaterial(1)) m->SetFloat("_YRange", height);
    if (m_site) m_site->SetActive(!buildInfo->IsUnlock());
    if (!m_body) return;
    const float build = buildInfo->RefBuild->BuildHeight;
    // With BuildHeight 10 and a height of 4 the rise is 0.4, so the body sits 0.6 of m_sinkDepth
    // below its place. A BuildHeight of zero can't be divided by and counts as fully risen.
    const float rise = build > 0.0f ? std::clamp(height / build, 0.0f, 1.0f) : 1.0f;
    // Offset from the stored m_bodyPos, not from the current position, so repeated calls don't add
    // up.
    m_body->SetLocalPosition(m_bodyPos - glm::vec3(0.0f, (1.0f - rise) * m_sinkDepth, 0.0f));
}

double BuildView::CountPerAdd(double totalCost) {
    // A cost of 125 gives 2.5 and rounds to 2, 175 gives 3.5 and rounds to 4, and 20 gives 0.4,
    // raised to 1.
    return std::max(1.0, std::nearbyint(totalCost / 50.0));
}

double BuildView::CountCost(double curCash, CurrencyType type) const {
    const CurrencyMgr& currency = CurrencyMgr::Instance();
    const double balance = type == CurrencyType::Cash      ? currency.Gold()
                           : type == CurrencyType::Diamond ? currency.Diamond()
                                                           : 0.0;
    // The missing amount caps the last step: with a step of 4, 3 missing and 10 owned, 3 are
    // poured.
    return std::min({perAddCash, totalCost - curCash, balance});
}

double BuildView::AddCash(const glm::vec3& mousePoint, const glm::vec3&) {
    // IsLock is not the opposite of IsUnlock: only a record that is neither takes diamonds.
    if (!buildInfo || buildInfo->IsUnlock() || buildInfo->IsLock()) return 0.0;
    const double add = CountCost(CurCash, CurrencyType::Diamond);
    if (!(add > 0.0)) return 0.0;
    // Raised before the landing, so another call during the flight works out the missing amount
    // with these diamonds included.
    CurCash += add;
    buildInfo->Fly(add);
    engine::NodeRef life = m_life;
    auto land = [this, life, add] {
        // The map lives as long as the game; a reset world drops the flight with it.
        if (!life) return;
        buildInfo->Land(add);
        ApplyHeight();
        if (buildUI) buildUI->Refresh(false);
    };
    engine::Node* target = buildUI ? buildUI->Trans : nullptr;
    if (target)
        GainCoinCtrl::Instance().ShowFlyEffect(mousePoint, target, 1, 1.0f, 1.0f, "Diamond", land, true, 5001,
                                               true);
    else
        land();
    CurrencyMgr::Instance().MinusDiamond(add);
    return add;
}

bool BuildView::IsUnlockFull() const {
    // A building without a record counts as full, and so does one whose last diamonds are still in
    // flight, through CurCash.
    return !buildInfo || CurCash >= buildInfo->GetUnlockCost() || buildInfo->IsUnlock();
}

glm::vec3 BuildView::GetCenterPos() const {
    return lookCenter ? lookCenter->Position() : (Trans ? Trans->Position() : glm::vec3(0.0f));
}
