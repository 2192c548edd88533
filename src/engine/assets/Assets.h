#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Node;

// A node tree loaded from "assets/<path>.json": name, transform, layer, tag, active flag,
// components with their authored fields, children. A node may instead name another template
// ({"template": "Prefab/..."}) and override its name, transform and active flag.
struct Template {
    std::string path;
    std::shared_ptr<const nlohmann::json> root;
};

// Resources by path below the assets folder, without extension ("Prefab/Soldier/Lv 1").
class Assets {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();

    // The file's text, or nothing when it does not exist or cannot be read. Callers log a missing file;
    // a directory or a looping link in its place is logged here, naming the path.
    static std::optional<std::string> ReadText(std::string_view path, std::string_view extension = ".txt");
    static std::string FullPath(std::string_view path, std::string_view extension);
    // False for a path that could leave the assets folder ("../"): no loader follows one.
    static bool InsideRoot(std::string_view path);
    // Files found stay known until SetRoot or ClearCache; a missing file is looked for again.
    static bool Exists(std::string_view path, std::string_view extension);

    // Parsed once and cached; null when missing. A malformed file logs its parse error.
    static const Template* LoadTemplate(std::string_view path);
    // Builds the tree under `parent` (scene root when null): the template's transform values become the
    // copy's local values; node references inside the template point into the copy. Awake/OnEnable run
    // before this returns for the parts that are active. Null (with an error) when the tree is malformed.
    static Node* Instantiate(const Template& t, Node* parent);
    // Deep copy of a live node (active or not) with its components and authored fields; references into
    // the source subtree are remapped to the copy, others are kept.
    static Node* Clone(const Node& source, Node* parent);
    // Empties every resource cache (templates, materials, animator graphs, sprites); SetRoot does too.
    static void ClearCache();
};

} // namespace engine
