/*
 * Gathers the floor variants and their obstacles once, then shows the variant picked by the
 * level's scene index and scatters its obstacles. Init has to come first, since the other methods
 * work on the floorList, railTr and defaultPos it fills. SetPreGround and MoveNext refresh the
 * scene before the obstacles, because RefreshObs places just the obstacles of the variant that is
 * active at that moment.
 */
#include "battle/GroundView.h"

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/util/Random.h"
#include "logic/LevelMgr.h"

#include <cmath>

void GroundView::Init() {
    engine::Node* node = GetNode();
    floorList.clear();
    if (engine::Node* floors = node->Find("Floor")) {
        for (engine::Node* floor : floors->Children()) {
            Floor entry{floor, {}};
            if (engine::Node* obs = floor->Find("Obs")) entry.obs = obs->Children();
            floorList.push_back(std::move(entry));
        }
    } else {
        engine::Log::Error("GroundView: no Floor under " + node->Path());
    }
    railTr = node->Find("rail");
    if (!railTr) engine::Log::Error("GroundView: no rail under " + node->Path());
    defaultPos = node->Position();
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
    // With the predecessor at world z 74 this piece gets local z 111; x and y stay as they were.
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
    // The double modulo keeps a negative index in range: with 3 floors, 7 shows floor 1 and -1
    // becomes (-1 + 3) % 3 = 2.
    const int shown = ((LevelMgr::Instance().GetSceneIndex() % count) + count) % count;
    for (int i = 0; i < count; ++i) floorList[static_cast<std::size_t>(i)].floor->SetActive(i == shown);
}

void GroundView::RefreshObs() {
    for (const Floor& entry : floorList) {
        if (!entry.floor->ActiveSelf()) continue;
        for (engine::Node* ob : entry.obs) {
            // The draw of the whole band, folded onto the verge of its side.
            const float u = engine::Random::Range(-ObsMaxX, ObsMaxX);
            // u gives the side and the depth into the verge: -5 becomes 8 + 0.5 * 2 = 9, then -9
            // by its sign.
            const float x = std::copysign(ObsMinX + std::abs(u) / ObsMaxX * (ObsMaxX - ObsMinX), u);
            ob->SetLocalPosition({x, 0.0f, engine::Random::Range(ObsMinZ, ObsMaxZ)});
        }
    }
}
