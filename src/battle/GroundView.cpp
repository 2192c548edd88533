/*
 * Keeps one road piece up to date: where it lies, which floor variant it shows and where that
 * variant's obstacles stand. Init fills the floor list that both refreshes walk, so before it has
 * succeeded they change nothing. RefreshScene has to run ahead of RefreshObs, which scatters
 * obstacles only under a floor that is active.
 */
#include "battle/GroundView.h"

#include "engine/assets/Parts.h"
#include "engine/scene/Node.h"
#include "engine/util/Random.h"
#include "logic/LevelMgr.h"

#include <cmath>

namespace {

const engine::TemplateRequires& kParts = engine::TemplateRequires::Register(
    {.owner = "GroundView", .component = "GroundView", .children = {"Floor", "rail"}});
// Each variant of the floor.
const engine::TemplateRequires& kFloor = engine::TemplateRequires::Register(
    {.owner = "GroundView", .component = "GroundView", .at = "Floor/*", .children = {"Obs"}});

} // namespace

bool GroundView::Init() {
    engine::Node* node = GetNode();
    floorList.clear();
    const engine::Parts parts(kParts, *node);
    if (!parts.Complete()) return false;
    // Collected locally and moved in at the end, so one incomplete variant leaves floorList empty
    // instead of half filled.
    std::vector<Floor> floors;
    for (engine::Node* floor : parts.Child("Floor")->Children()) {
        const engine::Parts variant(kFloor, *floor);
        if (!variant.Complete()) return false;
        floors.push_back({floor, variant.Child("Obs")->Children()});
    }
    floorList = std::move(floors);
    railTr = parts.Child("rail");
    defaultPos = node->Position();
    return true;
}

void GroundView::SetPreGround(GroundView* _preGround) {
    preGround = _preGround;
    RefreshScene();
    RefreshObs();
}

void GroundView::MoveNext() {
    if (!preGround) return;
    engine::Node* node = GetNode();
    glm::vec3 local = node->LocalPosition();
    // Measured from the predecessor rather than added to the own position, so repeated leaps
    // gather no drift: a predecessor at z 74 puts this piece at 111.
    local.z = preGround->GetNode()->Position().z + Length;
    node->SetLocalPosition(local);
    RefreshScene();
    RefreshObs();
}

void GroundView::Recycle() {
    GetNode()->SetPosition(defaultPos);
    RefreshScene();
}

void GroundView::ShowRail(bool show) {
    if (railTr) railTr->SetActive(show);
}

int GroundView::ShownFloor() const {
    for (std::size_t i = 0; i < floorList.size(); ++i)
        if (floorList[i].floor->ActiveSelf()) return static_cast<int>(i);
    return -1;
}

void GroundView::RefreshScene() {
    if (floorList.empty()) return;
    const int count = static_cast<int>(floorList.size());
    // The second modulo keeps a negative scene index in range: with 3 floors, -1 gives -1, then 2,
    // then 2. The empty check above rules out a division by zero.
    const int shown = ((LevelMgr::Instance().GetSceneIndex() % count) + count) % count;
    for (int i = 0; i < count; ++i) floorList[static_cast<std::size_t>(i)].floor->SetActive(i == shown);
}

void GroundView::RefreshObs() {
    for (const Floor& entry : floorList) {
        if (!entry.floor->ActiveSelf()) continue;
        for (engine::Node* ob : entry.obs) {
            // The draw of the whole band, folded onto the verge of its side.
            const float u = engine::Random::Range(-ObsMaxX, ObsMaxX);
            // For example, u = -5 is half of the band: 8 + 0.5 * 2 = 9, and the sign of u makes it
            // -9.
            const float x = std::copysign(ObsMinX + std::abs(u) / ObsMaxX * (ObsMaxX - ObsMinX), u);
            ob->SetLocalPosition({x, 0.0f, engine::Random::Range(ObsMinZ, ObsMaxZ)});
        }
    }
}
