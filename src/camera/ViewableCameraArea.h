#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <vector>

namespace CameraRig {

// Index of a corner of a viewable area.
enum class QuadCorner { rightBot = 0, leftBot = 1, leftTop = 2, rightTop = 3 };

// Which zoom an area stands for; a label only.
enum class AreaType { None = 0, MiniAreaView = 1, MaxAreaView = 2 };

// A quadrilateral of the ground (world x and z) that bounds a camera: four inner corners relative to
// the node, and an outer region whose corners lie EdgeRange further out along the diagonals.
class ViewableCameraArea : public engine::Component {
    ENGINE_COMPONENT(ViewableCameraArea)
public:
    AreaType areaType = AreaType::None;
    float EdgeRange = 10.0f;
    glm::vec2 innerRightBot{13.7f, -15.0f};
    glm::vec2 innerLeftBot{-8.0f, -15.0f};
    glm::vec2 innerLeftTop{-8.0f, 38.0f};
    glm::vec2 innerRightTop{13.7f, 38.0f};

    glm::vec2 OuterRightBot() const { return Outer(innerRightBot, innerLeftTop); }
    glm::vec2 OuterLeftBot() const { return Outer(innerLeftBot, innerRightTop); }
    glm::vec2 OuterLeftTop() const { return Outer(innerLeftTop, innerRightBot); }
    glm::vec2 OuterRightTop() const { return Outer(innerRightTop, innerLeftBot); }

    // The four corners in world (x, z), in QuadCorner order. Cached: they follow a moved node only after
    // a reset or RefreshAreaPoints.
    const std::vector<glm::vec2>& GetInnerPoints(bool reset);
    const std::vector<glm::vec2>& GetOuterPoints(bool reset);
    void RefreshAreaPoints();

    void Reflect(engine::Fields& f) override;

private:
    glm::vec2 Outer(const glm::vec2& corner, const glm::vec2& opposite) const;
    glm::vec2 NodeGround() const;

    std::vector<glm::vec2> basePoints;
    std::vector<glm::vec2> expandedPoints;
};

} // namespace CameraRig
