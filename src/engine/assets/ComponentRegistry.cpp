/*
 * Keeps one map from type name to factory, which Register fills and the lookups read, so a type
 * must be registered before Create can build it.
 */
#include "engine/assets/ComponentRegistry.h"

namespace engine {

std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>>&
ComponentRegistry::Factories() {
    // Built on first use, so Register may run before this unit's own statics exist.
    static std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories;
    return factories;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    if (it == Factories().end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

} // namespace engine
