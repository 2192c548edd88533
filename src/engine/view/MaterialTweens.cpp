/*
 * Wraps a material's float property as a getter and setter pair for a tween, resolving the name
 * once so that updates use the id.
 */
#include "engine/view/MaterialTweens.h"

#include "engine/view/Material.h"

namespace engine {

Tween DoFloat(Material& material, std::string_view property, float end, float duration) {
    const int id = Material::PropertyId(property);
    Material* m = &material;
    return Tween::To<float>([m, id] { return m->GetFloat(id); }, [m, id](float v) { m->SetFloat(id, v); },
                            end, duration);
}

} // namespace engine
