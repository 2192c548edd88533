#pragma once

#include "engine/scene/Component.h"
#include "engine/view/LiveList.h"
#include "engine/view/Mesh.h"

#include <array>
#include <memory>

namespace engine {

class Material;

// Draws one primitive mesh with up to two materials (the second drawn over the first, as an effect
// layer such as the rise of a building). Shared materials are shared with every renderer using
// them; GetMaterial makes this renderer's own copy on first use.
class MeshRenderer final : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    static constexpr int kMaxMaterials = 2;

    ~MeshRenderer() override;

    MeshKind mesh = MeshKind::Box;

    // Null when the slot holds no material.
    const std::shared_ptr<Material>& SharedMaterial(int slot = 0) const;
    // Every renderer that shares the material sees a change made through it.
    void SetSharedMaterial(std::shared_ptr<Material> material, int slot = 0);
    // This renderer's own copy of the slot's material, made from the shared one on first call; null
    // when the slot is empty.
    Material* GetMaterial(int slot = 0);
    int MaterialCount() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot m_live; // in LiveList<MeshRenderer>
    std::array<std::shared_ptr<Material>, kMaxMaterials> m_materials;
    std::array<bool, kMaxMaterials> m_owned{};
};

} // namespace engine
