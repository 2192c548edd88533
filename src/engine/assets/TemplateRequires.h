#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// What code looks up by name inside a template: child paths, the layer or tag of a node, and the
// states, parameters and events of a node's animator graph. Each list sits beside the code that does
// the lookups and is registered once at start; check-data verifies every list against the assets,
// so a renamed child is caught before the game runs.
// Members carry `{}` so a list may name only what it needs ({.owner = ..., .children = {...}}) without a
// missing-initialiser warning.
struct TemplateRequires {
    // An animator graph on the node at `path`, with the names the code plays, sets and handles.
    struct AnimatorNeeds {
        std::string path{};
        std::vector<std::string> states{};
        std::vector<std::string> parameters{};
        std::vector<int> events{};
    };

    // Who looks these up, named in the errors ("FxCoinProxy").
    std::string owner{};
    // The template the code loads by name ("Prefab/Particle/FxFly"); when empty, the lists hold for
    // every node of every template that carries a component of type `component`.
    std::string templatePath{};
    std::string component{};
    // Slash paths relative to the template root or the component's node; "." is that node itself.
    std::vector<std::string> children{};
    std::vector<std::pair<std::string, std::string>> layers{}; // path, layer name
    std::vector<std::pair<std::string, std::string>> tags{};   // path, tag
    std::vector<AnimatorNeeds> animators{};

    // Returns true, so a file can register its list from a static initialiser.
    static bool Register(TemplateRequires requires_);
    static const std::vector<TemplateRequires>& All();
};

} // namespace engine
