/*
 * Keeps a renderer's mesh kind and material slots, and lists the renderer in LiveList while it is
 * enabled. A slot starts out shared and turns private at the first GetMaterial, with m_owned
 * recording which it is.
 */
#include "engine/view/MeshRenderer.h"

#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/view/LiveList.h"
#include "engine/view/Material.h"

#include <string>

namespace engine {
namespace {

bool ValidSlot(int slot) {
    if (slot >= 0 && slot < MeshRenderer::kMaxMaterials) return true;
    Log::Error("MeshRenderer has material slots 0 and 1, not " + std::to_string(slot));
    return false;
}

} // namespace

MeshRenderer::~MeshRenderer() {
    LiveList<MeshRenderer>::Remove(m_live);
}

void MeshRenderer::OnEnable() {
    LiveList<MeshRenderer>::Add(this, m_live);
}
void MeshRenderer::OnDisable() {
    LiveList<MeshRenderer>::Remove(m_live);
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial(int slot) const {
    // The function returns a reference, so the empty answer for a bad slot needs an object that
    // outlives the call.
    static const std::shared_ptr<Material> none;
    return ValidSlot(slot) ? m_materials[static_cast<std::size_t>(slot)] : none;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, int slot) {
    if (!ValidSlot(slot)) return;
    m_materials[static_cast<std::size_t>(slot)] = std::move(material);
    // The new material counts as shared, so the next GetMaterial copies it instead of editing it
    // for everyone.
    m_owned[static_cast<std::size_t>(slot)] = false;
}

Material* MeshRenderer::GetMaterial(int slot) {
    if (!ValidSlot(slot)) return nullptr;
    const auto i = static_cast<std::size_t>(slot);
    if (!m_materials[i]) return nullptr;
    if (!m_owned[i]) {
        m_materials[i] = m_materials[i]->Instantiate();
        m_owned[i] = true;
    }
    return m_materials[i].get();
}

int MeshRenderer::MaterialCount() const {
    // The second slot alone still gives 2, so slot 0 can be null within the count.
    return m_materials[1] ? 2 : m_materials[0] ? 1 : 0;
}

void MeshRenderer::Reflect(Fields& f) {
    std::string kind = Name(mesh);
    f.Field("mesh", kind);
    // An unknown name is logged and leaves the mesh as it was.
    if (const auto parsed = ParseMeshKind(kind))
        mesh = *parsed;
    else
        Log::Error("MeshRenderer mesh must be Box, Sphere, Cylinder, Capsule, Quad or Plane, not \"" + kind +
                   "\"");
    f.AssetRef("material", m_materials[0]);
    f.AssetRef("secondMaterial", m_materials[1]);
}

} // namespace engine
