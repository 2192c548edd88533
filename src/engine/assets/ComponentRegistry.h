#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Maps the component type names that templates use to factories. Each module registers its own
// types once at start (the engine's through platform::Session, the game's by its own functions).
class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Factories()[T::StaticTypeName()] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    // Null when the name is not registered.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
    // Every registered name, sorted.
    static std::vector<std::string> Names();

private:
    static std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>>& Factories();
};

} // namespace engine
