#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// What code looks up by name inside a template: child paths, the components on them, the layer or tag
// of a node, and the states, parameters and events of a node's animator graph. Each list sits beside
// the code that does the lookups and is registered once at start; the code finds its parts through
// that same list (engine::Parts), and check-data verifies every list against the assets, so a renamed
// child is caught before the game runs.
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
    // The templates the code loads by name ("Prefab/Particle/FxFly"), each of which must exist and
    // hold the lists; when empty, the lists hold for every node of every template that carries a
    // component of type `component`.
    std::vector<std::string> templates{};
    std::string component{};
    // Where in each template the lists hold: a slash path whose "*" steps stand for every child
    // ("Car/StandLine/*": each lane); empty for the template root.
    std::string at{};
    // Slash paths relative to the template root or the component's node; "." is that node itself.
    std::vector<std::string> children{};
    std::vector<std::pair<std::string, std::string>> components{}; // path, component type name
    // Looked up but allowed to be absent (the code does without): path, component type name or "".
    std::vector<std::pair<std::string, std::string>> optional{};
    std::vector<std::pair<std::string, std::string>> layers{}; // path, layer name
    std::vector<std::pair<std::string, std::string>> tags{};   // path, tag
    std::vector<AnimatorNeeds> animators{};

    // The registered list, which stays where it is for the program's life: a file registers its list
    // from a static initialiser and keeps the reference for its lookups.
    static const TemplateRequires& Register(TemplateRequires requires_);
    static std::vector<TemplateRequires> All();
};

} // namespace engine
