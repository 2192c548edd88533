/*
 * Holds the points, look and material of a line and keeps it in the list of live lines while it is
 * enabled. The material is shared until GetMaterial first replaces it with a private copy, and
 * m_owned records which of the two is held.
 */
#include "engine/view/LineRenderer.h"

#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/view/LiveList.h"
#include "engine/view/Material.h"

#include <string>

namespace engine {

LineRenderer::~LineRenderer() {
    LiveList<LineRenderer>::Remove(m_live);
}

void LineRenderer::OnEnable() {
    LiveList<LineRenderer>::Add(this, m_live);
}
void LineRenderer::OnDisable() {
    LiveList<LineRenderer>::Remove(m_live);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count would turn into a huge size, so it becomes 0. Shrinking drops points from
    // the end.
    positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer has " + std::to_string(PositionCount()) + " points, no point " +
                   std::to_string(index));
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition this logs nothing, and the result looks like a real point at the origin.
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    // The new material is shared again, so the next GetMaterial copies it instead of handing it
    // out for changes.
    m_owned = false;
}

Material* LineRenderer::GetMaterial() {
    if (!m_material) return nullptr;
    if (!m_owned) {
        m_material = m_material->Instantiate();
        m_owned = true;
    }
    return m_material.get();
}

void LineRenderer::Reflect(Fields& f) {
    f.Field("positions", positions);
    f.Field("width", width);
    f.Field("color", color);
    f.AssetRef("material", m_material);
}

} // namespace engine
