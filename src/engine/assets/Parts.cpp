/*
 * Checks a node tree once, in the constructor, against a declared list of child paths and
 * components, counting what is missing and logging it as one line. Later lookups go through Find,
 * which tests the request against the same list before it searches the tree, so an undeclared path
 * fails even where the node exists. The list and the root are held by reference and must outlive
 * this object.
 */
#include "engine/assets/Parts.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

Node* At(Node& root, std::string_view path) {
    return path == "." ? &root : root.Find(path);
}

bool Carries(const Node& node, const std::string& type) {
    const auto& all = node.Components();
    return std::any_of(all.begin(), all.end(), [&type](const auto& c) { return type == c->TypeName(); });
}

} // namespace

Parts::Parts(const TemplateRequires& declared, Node& root) : m_declared(declared), m_root(root) {
    std::string missing;
    const auto miss = [&](const std::string& what) {
        missing += (missing.empty() ? "" : ", ") + what;
        ++m_missing;
    };
    for (const std::string& path : declared.children)
        if (!At(root, path)) miss("\"" + path + "\"");
    for (const auto& [path, type] : declared.components) {
        const Node* node = At(root, path);
        if (!node) {
            // A path also listed in children was already counted by the loop above, so only one
            // named by components alone is reported here.
            if (std::find(declared.children.begin(), declared.children.end(), path) ==
                declared.children.end())
                miss("\"" + path + "\"");
        } else if (!Carries(*node, type)) {
            miss(type + " on \"" + path + "\"");
        }
    }
    if (m_missing > 0)
        Log::Error(declared.owner + ": " + Where() + " has no " + missing + "; " + declared.owner +
                   " is off");
}

Node* Parts::Child(std::string_view path) const {
    return Find(path, "");
}

Node* Parts::Find(std::string_view path, std::string_view type) const {
    const auto is = [&](const auto& entry) { return entry.first == path && entry.second == type; };
    const auto& children = m_declared.children;
    const auto& components = m_declared.components;
    const bool declared = type.empty()
                              ? std::find(children.begin(), children.end(), path) != children.end() ||
                                    std::any_of(components.begin(), components.end(),
                                                [&](const auto& entry) { return entry.first == path; })
                              : std::any_of(components.begin(), components.end(), is);
    // An optional entry must match path and type exactly, so an optional component does not
    // declare its node for Child.
    if (declared || std::any_of(m_declared.optional.begin(), m_declared.optional.end(), is))
        return At(m_root, path);
    Log::Error(m_declared.owner + " looks up " + (type.empty() ? "" : "a " + std::string(type) + " on ") +
               "\"" + std::string(path) + "\", which its list does not declare");
    return nullptr;
}

std::string Parts::Where() const {
    // A pooled copy is named after its template, with "(Clone)" behind.
    std::string below;
    // Climbs from the root until a name equals the last segment of a template path. For
    // "Prefab/Soldier/Lv 1" and a root "Body" under "Lv 1(Clone)", the result is:
    // Prefab/Soldier/Lv 1 node "Body".
    for (const Node* n = &m_root; n; n = n->Parent()) {
        std::string_view name = n->Name();
        if (name.size() > kCloneSuffix.size() &&
            name.substr(name.size() - kCloneSuffix.size()) == kCloneSuffix)
            name.remove_suffix(kCloneSuffix.size());
        for (const std::string& path : m_declared.templates) {
            const std::size_t slash = path.rfind('/');
            if (std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1) != name) continue;
            return below.empty() ? path : path + " node \"" + below + "\"";
        }
        below = below.empty() ? n->Name() : n->Name() + "/" + below;
    }
    // No name matched on the way up; a sole template is still unambiguous when `at` is empty.
    if (m_declared.templates.size() == 1 && m_declared.at.empty()) return m_declared.templates.front();
    return m_root.Path();
}

} // namespace engine
