#pragma once

#include "engine/scene/Component.h"
#include "engine/view/LiveList.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {

class Material;

// A flat ribbon through two or more world-space points, turned to face the camera.
class LineRenderer final : public Component {
    ENGINE_COMPONENT(LineRenderer)
public:
    ~LineRenderer() override;

    std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    float width = 0.1f;
    glm::vec4 color{1.0f};

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices log an error and change nothing.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;

    // The material tints the line; null draws the plain colour.
    const std::shared_ptr<Material>& SharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This line's own copy of its material (made on first call), e.g. for per-beam texture scales.
    Material* GetMaterial();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot m_live; // in LiveList<LineRenderer>
    std::shared_ptr<Material> m_material;
    bool m_owned = false;
};

} // namespace engine
