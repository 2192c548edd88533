#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Node;
}

// One piece of the endless road: it leaps ahead of the bus when the bus leaves it, shows the floor
// variant of the current waves and scatters that variant's obstacles beside the road.
class GroundView : public engine::Component {
    ENGINE_COMPONENT(GroundView)

public:
    static constexpr float Length = 37.0f;
    // Obstacles are drawn over x in [-10, 10] and pushed out onto the verges beyond this distance from
    // the road's middle, clear of the bus (at most 4.2 wide on each side) and of the zombies' spawn
    // band (|x| <= 6), with the kerb at 7.3.
    static constexpr float ObsMinX = 8.0f;
    static constexpr float ObsMaxX = 10.0f;
    static constexpr float ObsMinZ = -10.0f;
    static constexpr float ObsMaxZ = 22.85f;

    struct Floor {
        engine::Node* floor = nullptr;
        std::vector<engine::Node*> obs;
    };

    std::vector<Floor> floorList;
    GroundView* preGround = nullptr;
    engine::Node* railTr = nullptr;
    glm::vec3 defaultPos{0.0f};

    // Builds floorList from the children of "Floor" (obstacles: each variant's "Obs"), finds "rail".
    // False, with one error naming what is missing, when the piece lacks any: it is then left out.
    bool Init();
    void SetPreGround(GroundView* _preGround);
    // To the predecessor's world z + 37, then a new variant and new obstacle places.
    void MoveNext();
    // Back to defaultPos with the variant refreshed; obstacles stay.
    void Recycle();
    void ShowRail(bool show);
    // The index of the variant shown, -1 when none.
    int ShownFloor() const;

private:
    void RefreshScene();
    void RefreshObs();
};
