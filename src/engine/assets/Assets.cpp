/*
 * Turns JSON files under the assets folder into node trees, copies existing trees, and answers
 * file lookups for other loaders. A template is read, parsed and checked for unknown keys, then
 * kept in a cache. Building goes in a fixed order: nodes are created detached from the scene,
 * plain fields are filled while references are noted as paths, the paths are resolved once the
 * tree stands, and the tree is attached last. Cloning follows the same idea with a map from source
 * nodes to copies. The root folder, the cache and the two lookup sets are function-local statics,
 * emptied together when the root changes.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/AuthoredKeys.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceCache.h"
#include "engine/log/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tags.h"
#include "engine/util/HexColor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <variant>

namespace engine {
namespace {

using json = nlohmann::json;

// A static inside a function is created on first use, so the root can be read during the start-up
// of other translation units. The default is relative to the working directory.
std::string& RootDir() {
    static std::string root = "assets";
    return root;
}

ResourceCache<const Template>& Cache() {
    static ResourceCache<const Template> cache;
    return cache;
}

// Null has two causes: the text could not be read, which is not logged here, or it is not valid
// JSON, which is. A caller that reports "not found" therefore covers the first case.
std::shared_ptr<const Template> ReadTemplate(const std::string& path) {
    std::optional<std::string> text = Assets::ReadText(path, ".json");
    if (!text) return nullptr;
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // which the next line tests.
    json parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::Error("Template " + path + ": not valid JSON");
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->path = path;
    // The document is shared rather than owned outright, so that a builder can hold on to it while
    // its readers still refer into it.
    t->root = std::make_shared<const json>(std::move(parsed));
    return t;
}

// Template field problems are authoring errors: say which template, node and field.
struct Where {
    // A reference, so the path string must outlive the reader that carries this. The node name is
    // copied instead, since a node can be renamed later.
    const std::string& templatePath;
    std::string node;
};

// Succeeds only for an array of exactly N numbers. Elements are written as they are checked: with
// N = 3, [1, 2, "x"] has already set out[0] and out[1] when it returns false, so callers must not
// use the output after a failure.
template <int N>
bool ReadFloats(const json& j, float* out) {
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) return false;
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

// Reads authored fields from a template node's component object. Node references are recorded and
// resolved once the whole tree exists.
class JsonReader final : public Fields {
public:
    // The slot is the address of the component's own pointer, written later by Resolve. Reflect
    // must therefore pass a real member here, not a local. Moving the owning unique_ptr into the
    // node does not move the component, so the address stays good.
    struct PendingNode {
        Node** slot;
        std::string path;
    };
    struct PendingNodeList {
        std::vector<Node*>* slot;
        std::vector<std::string> paths;
    };
    // A component member has its own pointer type, so it can't be reached as a Component* slot.
    // The setter stores the result instead, and the getter picks the component from the node that
    // the path leads to. Both are called after Reflect has returned.
    struct PendingComponent {
        ComponentSetter set;
        std::string path;
        ComponentGetter getter;
    };
    struct PendingComponentList {
        ComponentListSetter set;
        std::vector<std::string> paths;
        ComponentGetter getter;
    };

    // The JSON object is held by reference, so the document it belongs to must live as long as the
    // reader.
    JsonReader(const json& obj, Where where) : m_obj(obj), m_where(std::move(where)) {}

    std::vector<PendingNode> nodes;
    std::vector<PendingNodeList> nodeLists;
    std::vector<PendingComponent> components;
    std::vector<PendingComponentList> componentLists;
    // Turns false on a malformed field, and ApplyNode then gives up the template. Reading goes on
    // after the first mistake, so one run logs the bad fields of the whole component.
    bool ok = true;

    // A field that is absent from the JSON keeps the value the component was constructed with;
    // this holds for the other overloads too.
    void Field(const char* name, bool& v) override {
        Read(name, v, [](const json& j) { return j.is_boolean(); });
    }
    // Takes whole numbers only: 3 is accepted, while 3.0 is a floating-point value in the parser
    // and is refused. The float and double overloads take both.
    void Field(const char* name, int& v) override {
        Read(name, v, [](const json& j) { return j.is_number_integer(); });
    }
    void Field(const char* name, float& v) override {
        Read(name, v, [](const json& j) { return j.is_number(); });
    }
    void Field(const char* name, double& v) override {
        Read(name, v, [](const json& j) { return j.is_number(); });
    }
    void Field(const char* name, std::string& v) override {
        Read(name, v, [](const json& j) { return j.is_string(); });
    }
    void Field(const char* name, glm::vec2& v) override { Vec<2>(name, &v.x); }
    void Field(const char* name, glm::vec3& v) override { Vec<3>(name, &v.x); }
    // Four-part values have two spellings: a hex colour string or an array of four numbers. The
    // string form is tried first, and a string that is no colour is an error, not a fallback to
    // the array.
    void Field(const char* name, glm::vec4& v) override {
        const json* j = Get(name);
        if (!j) return;
        if (j->is_string()) {
            if (const std::optional<glm::vec4> c = HexColor::Parse(j->get<std::string>()))
                v = *c;
            else
                Bad(name, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        if (!ReadFloats<4>(*j, &v.x)) Bad(name, "an array of 4 numbers");
    }
    void Field(const char* name, std::vector<float>& v) override {
        List(name, v, "an array of numbers", [](const json& e, float& x) {
            if (!e.is_number()) return false;
            x = e.get<float>();
            return true;
        });
    }
    void Field(const char* name, std::vector<glm::vec3>& v) override {
        List(name, v, "an array of [x, y, z]",
             [](const json& e, glm::vec3& p) { return ReadFloats<3>(e, &p.x); });
    }
    void Field(const char* name, std::vector<glm::vec4>& v) override {
        List(name, v, "an array of [x, y, z, w]",
             [](const json& e, glm::vec4& p) { return ReadFloats<4>(e, &p.x); });
    }
    void Field(const char* name, std::vector<std::string>& v) override {
        List(name, v, "an array of strings", ReadString);
    }
    // An explicit null clears the pointer at once. A path is only recorded, because the node it
    // names may not have been built yet.
    void Field(const char* name, Node*& v) override {
        const json* j = Get(name);
        if (!j) return;
        if (j->is_null()) {
            v = nullptr;
            return;
        }
        if (!j->is_string()) return Bad(name, "a child path");
        nodes.push_back({&v, j->get<std::string>()});
    }
    // The list keeps its present contents until Resolve replaces them.
    void Field(const char* name, std::vector<Node*>& v) override {
        std::vector<std::string> paths;
        if (!Paths(name, paths)) return;
        nodeLists.push_back({&v, std::move(paths)});
    }
    // Enums are authored as integers and share the int overload's checks. The setter also runs
    // when the field is absent or malformed, but then it gets the current value back. The range is
    // not checked here.
    void EnumField(const char* name, int current, const IntSetter& set) override {
        int v = current;
        Field(name, v);
        set(v);
    }
    // Works like a node reference, except that null goes through the setter, as there is no slot
    // to write.
    void ComponentField(const char* name, Component*, const ComponentSetter& set,
                        ComponentGetter getter) override {
        const json* j = Get(name);
        if (!j) return;
        if (j->is_null()) {
            set(nullptr);
            return;
        }
        if (!j->is_string()) return Bad(name, "a child path");
        components.push_back({set, j->get<std::string>(), getter});
    }
    void ComponentListField(const char* name, const std::vector<Component*>&, const ComponentListSetter& set,
                            ComponentGetter getter) override {
        std::vector<std::string> paths;
        if (!Paths(name, paths)) return;
        componentLists.push_back({set, std::move(paths), getter});
    }
    // Loaded on the spot, since an asset does not depend on the node tree. A path that leaves the
    // folder or a resource that fails to load is logged and sets null, yet leaves `ok` true, so
    // the template still builds. A value that is not a string does refuse the template.
    void AssetField(const char* name, const std::shared_ptr<Asset>&, const AssetSetter& set,
                    AssetLoader loader) override {
        const json* j = Get(name);
        if (!j) return;
        if (j->is_null()) {
            set(nullptr);
            return;
        }
        if (!j->is_string()) return Bad(name, "a resource path");
        if (!Assets::InsideRoot(j->get<std::string>())) {
            set(nullptr);
            Log::Error("Template " + m_where.templatePath + ": node \"" + m_where.node + "\" field \"" +
                       name + "\": resource \"" + j->get<std::string>() + "\" leaves the assets folder");
            return;
        }
        std::shared_ptr<Asset> v = loader(j->get<std::string>());
        set(v);
        if (!v) {
            Log::Error("Template " + m_where.templatePath + ": node \"" + m_where.node + "\" field \"" +
                       name + "\": resource \"" + j->get<std::string>() + "\" not found");
        }
    }

private:
    // Null means that the key is absent; a key authored as null yields a pointer to a JSON null,
    // which the reference fields treat as "none".
    const json* Get(const char* name) const {
        auto it = m_obj.find(name);
        return it == m_obj.end() ? nullptr : &*it;
    }
    // The check runs before the conversion because get<T> would convert between number types, for
    // example 2.7 to the int 2, or throw on a mismatch.
    template <class T, class Check>
    void Read(const char* name, T& v, Check check) {
        const json* j = Get(name);
        if (!j) return;
        if (!check(*j)) return Bad(name, "a value of the field's type");
        v = j->get<T>();
    }
    template <int N>
    void Vec(const char* name, float* out) {
        const json* j = Get(name);
        if (!j) return;
        if (!ReadFloats<N>(*j, out)) Bad(name, "an array of " + std::to_string(N) + " numbers");
    }
    bool Paths(const char* name, std::vector<std::string>& paths) {
        return List(name, paths, "an array of child paths", ReadString);
    }
    // Reads the array `name` into `v`, emptied first, one element at a time; false (and `v` as far as it
    // got) when the field is absent, not an array, or has an element `read` refuses.
    template <class T, class ReadOne>
    bool List(const char* name, std::vector<T>& v, const char* expected, ReadOne read) {
        const json* j = Get(name);
        if (!j) return false;
        if (!j->is_array()) {
            Bad(name, expected);
            return false;
        }
        v.clear();
        for (const json& e : *j) {
            T item{};
            if (!read(e, item)) {
                Bad(name, expected);
                return false;
            }
            v.push_back(std::move(item));
        }
        return true;
    }
    // Has the shape that List expects of its element reader, so string lists and path lists share
    // it.
    static bool ReadString(const json& e, std::string& s) {
        if (!e.is_string()) return false;
        s = e.get<std::string>();
        return true;
    }
    // Logs the template, node and field, and marks the component as refused. It does not stop the
    // reading.
    void Bad(const char* name, const std::string& expected) {
        ok = false;
        Log::Error("Template " + m_where.templatePath + ": node \"" + m_where.node + "\" field \"" + name +
                   "\" must be " + expected);
    }

    const json& m_obj;
    Where m_where;
};

// The names a component's Reflect visits, in order: the keys its template object may carry.
class NameCollector final : public Fields {
public:
    // The overloads below record the name and leave the value alone, so collecting has no effect
    // on the component. A new field type in Fields needs its overload here, or its key would be
    // missing from this list.
    std::vector<std::string> names;
    void Field(const char* name, bool&) override { names.emplace_back(name); }
    void Field(const char* name, int&) override { names.emplace_back(name); }
    void Field(const char* name, float&) override { names.emplace_back(name); }
    void Field(const char* name, double&) override { names.emplace_back(name); }
    void Field(const char* name, std::string&) override { names.emplace_back(name); }
    void Field(const char* name, glm::vec2&) override { names.emplace_back(name); }
    void Field(const char* name, glm::vec3&) override { names.emplace_back(name); }
    void Field(const char* name, glm::vec4&) override { names.emplace_back(name); }
    void Field(const char* name, std::vector<float>&) override { names.emplace_back(name); }
    void Field(const char* name, std::vector<glm::vec3>&) override { names.emplace_back(name); }
    void Field(const char* name, std::vector<glm::vec4>&) override { names.emplace_back(name); }
    void Field(const char* name, std::vector<std::string>&) override { names.emplace_back(name); }
    void Field(const char* name, Node*&) override { names.emplace_back(name); }
    void Field(const char* name, std::vector<Node*>&) override { names.emplace_back(name); }
    void EnumField(const char* name, int, const IntSetter&) override { names.emplace_back(name); }
    void ComponentField(const char* name, Component*, const ComponentSetter&, ComponentGetter) override {
        names.emplace_back(name);
    }
    void ComponentListField(const char* name, const std::vector<Component*>&, const ComponentListSetter&,
                            ComponentGetter) override {
        names.emplace_back(name);
    }
    void AssetField(const char* name, const std::shared_ptr<Asset>&, const AssetSetter&,
                    AssetLoader) override {
        names.emplace_back(name);
    }
};

// Null when the type is not registered (building the template reports that).
const std::vector<std::string>* FieldNames(const std::string& type) {
    // Kept per type, so a component is created for its names once. Pointers into a std::map stay
    // valid when more types are added, which lets the callers hold the result.
    static std::map<std::string, std::vector<std::string>, std::less<>> known;
    if (auto it = known.find(type); it != known.end()) return &it->second;
    // A throwaway component with no node: Reflect must be able to run on it. An unregistered type
    // is not remembered, so it is looked up again the next time.
    std::unique_ptr<Component> c = ComponentRegistry::Create(type);
    if (!c) return nullptr;
    NameCollector collector;
    c->Reflect(collector);
    return &known.emplace(type, std::move(collector.names)).first->second;
}

// Reports, once per file, what a build would silently drop: keys no loader reads, and layer or tag
// names nobody declared. Malformed shapes are left to the build, which refuses them.
void CheckAuthored(const json& j, const std::string& file, const std::string& pointer) {
    // Checks this node and then its children. A nested template is not followed from here; it gets
    // its own check when it is loaded.
    if (!j.is_object()) return;
    // The list has to match what Build ("template") and ApplyNode (the other nine) read. A key
    // added there must be added here too, or templates that use it are reported.
    AuthoredKeys::Report(j,
                         {"template", "name", "position", "rotation", "scale", "active", "layer", "tag",
                          "components", "children"},
                         file, pointer);
    if (auto it = j.find("layer");
        it != j.end() && it->is_string() && Layers::NameToLayer(it->get<std::string>()) < 0)
        AuthoredKeys::Error(file, AuthoredKeys::Child(pointer, "layer"), "unknown layer " + it->dump());
    if (auto it = j.find("tag"); it != j.end() && it->is_string() && !Tags::IsDefined(it->get<std::string>()))
        AuthoredKeys::Error(file, AuthoredKeys::Child(pointer, "tag"), "unknown tag " + it->dump());
    if (auto it = j.find("components"); it != j.end() && it->is_array()) {
        const std::string at = AuthoredKeys::Child(pointer, "components");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& cj = (*it)[i];
            // Entries the build would refuse are skipped here, so the mistake is not logged in two
            // different ways.
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) continue;
            const std::vector<std::string>* names = FieldNames(cj["type"].get<std::string>());
            if (!names) continue;
            AuthoredKeys::ReportIf(
                cj,
                [names](std::string_view key) {
                    // "type" and "enabled" are read by the builder itself and never pass through
                    // Reflect, so they are allowed separately.
                    return key == "type" || key == "enabled" ||
                           std::find(names->begin(), names->end(), key) != names->end();
                },
                file, AuthoredKeys::Child(at, i));
        }
    }
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
        const std::string at = AuthoredKeys::Child(pointer, "children");
        for (std::size_t i = 0; i < it->size(); ++i)
            CheckAuthored((*it)[i], file, AuthoredKeys::Child(at, i));
    }
}

// "." names the root itself, which a child path could not express. Callers handle a null result.
Node* ResolvePath(Node* root, const std::string& path) {
    if (path == ".") return root;
    return root->Find(path);
}

} // namespace

// Builds node trees detached from the scene (templates and clones), then attaches them.
struct NodeBuilder {
    // The scene that creates the nodes, takes back the ones of a failed build and finally attaches
    // the tree.
    Scene& scene;
    // The path of the template being instantiated. It does not change while a nested template is
    // applied, so messages from there carry the outer path.
    const std::string& templatePath;
    // Readers whose references are still unresolved, in the order their components were built.
    // Resolve works on the tail of this list and then cuts it off.
    std::vector<std::unique_ptr<JsonReader>> readers;
    // Holds the documents of nested templates for the builder's lifetime, since readers and the
    // running loops refer into them. Without it, clearing the cache during a build would leave
    // those references dangling.
    std::vector<std::shared_ptr<const json>> keepAlive;
    // The number of Build calls now running. The root counts as 1, so level 64 is still built and
    // level 65 fails; that ends a template which keeps including itself among its children.
    int depth = 0;

    // Always returns false, so that a check can log and leave in one statement.
    bool Fail(const std::string& what) {
        Log::Error("Template " + templatePath + ": " + what);
        return false;
    }

    // Applies the keys that are present and leaves the rest of the node as it is. Build relies on
    // this to lay a node's own keys over those of a nested template. It stops at the first
    // malformed key; the caller then discards the node.
    bool ApplyNode(const json& j, Node* n) {
        if (!j.is_object()) return Fail("a node must be an object");
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return Fail("node name must be a string");
            n->SetName(it->get<std::string>());
        }
        // Shared by the three vector keys below. ReadFloats fills it completely before it is used,
        // so nothing carries over from one key to the next.
        glm::vec3 v;
        if (auto it = j.find("position"); it != j.end()) {
            if (!ReadFloats<3>(*it, &v.x)) return Fail("\"" + n->Name() + "\" position must be [x, y, z]");
            n->SetLocalPosition(v);
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            if (!ReadFloats<3>(*it, &v.x))
                return Fail("\"" + n->Name() + "\" rotation must be [x, y, z] degrees");
            n->SetLocalEulerAngles(v);
        }
        if (auto it = j.find("scale"); it != j.end()) {
            if (it->is_number())
                n->SetLocalScale(it->get<float>());
            else if (ReadFloats<3>(*it, &v.x))
                n->SetLocalScale(v);
            else
                return Fail("\"" + n->Name() + "\" scale must be a number or [x, y, z]");
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) return Fail("\"" + n->Name() + "\" active must be true or false");
            // Written straight to the member, as the node is still detached from the scene here.
            n->m_activeSelf = it->get<bool>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (!it->is_string()) return Fail("\"" + n->Name() + "\" layer must be a layer name");
            // An unknown name was reported when the file was loaded; the node stays on its layer.
            if (const int layer = Layers::NameToLayer(it->get<std::string>()); layer >= 0) n->SetLayer(layer);
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) return Fail("\"" + n->Name() + "\" tag must be a string");
            n->SetTag(it->get<std::string>());
        }
        // Components are appended, not merged by type. If a nested template brings an Animator and
        // the node placing it lists another, the node ends up with both.
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return Fail("\"" + n->Name() + "\" components must be an array");
            for (const json& cj : *it) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    return Fail("\"" + n->Name() + "\" has a component without a \"type\"");
                const std::string type = cj["type"].get<std::string>();
                std::unique_ptr<Component> c = ComponentRegistry::Create(type);
                if (!c) return Fail("\"" + n->Name() + "\" uses the unknown component type \"" + type + "\"");
                if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean())
                    c->m_enabled = e->get<bool>();
                // The reader takes the name the node has now, so "name" has to be applied before
                // the components for the messages to be useful.
                auto reader = std::make_unique<JsonReader>(cj, Where{templatePath, n->Name()});
                // Plain values and assets are set during this call; node and component references
                // wait in the reader. The component has no node yet, so Reflect must not rely on
                // one.
                c->Reflect(*reader);
                // The reader has already logged the details. The component and the reader are
                // dropped together, so no recorded slot outlives its component.
                if (!reader->ok) return false;
                // Kept until Resolve has filled in the references.
                readers.push_back(std::move(reader));
                c->m_node = n;
                n->m_components.push_back(std::move(c));
            }
        }
        // Children are appended too: those of a nested template come first, then the ones listed
        // where it is placed.
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return Fail("\"" + n->Name() + "\" children must be an array");
            for (const json& child : *it) {
                Node* c = Build(child);
                if (!c) return false;
                // The link is made in both directions, and the child stops counting as detached
                // because it now belongs to its parent. The tree's root keeps that mark until
                // Attach.
                c->m_parent = n;
                c->m_detached = false;
                n->m_children.push_back(c);
            }
        }
        return true;
    }

    // Builds one node with everything below it and returns null after logging a failure. A failure
    // in a child travels up through ApplyNode, so one bad node refuses the whole template.
    Node* Build(const json& j) {
        if (++depth > 64) {
            Fail("templates nest too deeply (a template that includes itself?)");
            return nullptr;
        }
        // The name stands unless the template gives one.
        Node* n = scene.CreateDetached("Node");
        bool good = true;
        if (j.is_object() && j.contains("template")) {
            const json& ref = j["template"];
            // A reference that is not a string counts as inside, so that it falls through to the
            // "not found" message instead of the one about leaving the folder.
            const bool inside = !ref.is_string() || Assets::InsideRoot(ref.get<std::string>());
            const Template* inner =
                ref.is_string() && inside ? Assets::LoadTemplate(ref.get<std::string>()) : nullptr;
            if (!inside) {
                good = Fail("nested template " + ref.dump() + " leaves the assets folder");
            } else if (!inner) {
                good = Fail("nested template " + ref.dump() + " not found");
            } else {
                keepAlive.push_back(inner->root);
                // Marks where the inner template's readers begin. With 3 readers waiting and 2
                // added by the inner template, Resolve handles indices 3 and 4 and shrinks the
                // list back to 3.
                const std::size_t first = readers.size();
                // The inner root is applied to this same node, not to a child of it, so placing a
                // template adds no extra level to the tree.
                good = ApplyNode(*inner->root, n);
                // References of the inner template resolve against its own root.
                if (good) Resolve(n, first);
            }
        }
        // The node's own keys come second and win: an inner scale of 2 with "scale": 1 beside
        // "template" ends as 1. This is skipped when the inner template has failed.
        good = good && ApplyNode(j, n);
        --depth;
        if (!good) {
            // The node is not deleted here but handed to the scene's list of destroyed nodes,
            // along with the children already linked to it.
            scene.m_destroyedNodes.push_back(n);
            return nullptr;
        }
        return n;
    }

    // Fills in the references of the readers from `first` on, with paths taken relative to `root`.
    // It must run after the nodes under `root` have been built and named, otherwise a path to a
    // later sibling would find nothing.
    void Resolve(Node* root, std::size_t first = 0) {
        for (std::size_t i = first; i < readers.size(); ++i) {
            JsonReader* r = readers[i].get();
            for (auto& p : r->nodes) *p.slot = ResolvePath(root, p.path);
            for (auto& p : r->nodeLists) {
                // Replaces whatever the list held before. A path that is not found adds a null, so
                // positions match the authored array: ["a", "missing", "b"] gives three entries
                // with null in the middle.
                p.slot->clear();
                for (auto& path : p.paths) p.slot->push_back(ResolvePath(root, path));
            }
            for (auto& p : r->components) {
                Node* n = ResolvePath(root, p.path);
                // The setter is called with null when the node is missing, which overwrites a
                // value set by the constructor.
                p.set(n ? p.getter(n) : nullptr);
            }
            for (auto& p : r->componentLists) {
                std::vector<Component*> list;
                for (auto& path : p.paths) {
                    Node* n = ResolvePath(root, path);
                    list.push_back(n ? p.getter(n) : nullptr);
                }
                p.set(list);
            }
            // The warning covers single node references, and an empty path is left out of it.
            for (auto& p : r->nodes)
                if (!*p.slot && !p.path.empty())
                    Log::Warning("Template " + templatePath + ": reference \"" + p.path + "\" not found");
        }
        // Drops the finished readers, so a later Resolve on the outer tree can't look up these
        // paths again from the wrong root.
        readers.resize(first);
    }

    static Node* CopyTree(Scene& scene, const Node& src, std::unordered_map<const Node*, Node*>& map);
    static Node* Clone(const Node& source, Node* parent);
};

namespace {

// A type of its own, so the variant can tell an enum from an int field. It holds a copy because
// Reflect hands enums over by value, not as a member to point at.
struct EnumValue {
    int value;
};

// Collects pointers to a component's fields in order; the copier then walks the copy's fields in the
// same order and assigns from them.
using FieldPtr = std::variant<bool*, int*, float*, double*, std::string*, glm::vec2*, glm::vec3*, glm::vec4*,
                              std::vector<float>*, std::vector<glm::vec3>*, std::vector<glm::vec4>*,
                              std::vector<std::string>*, Node**, std::vector<Node*>*, Component*,
                              std::vector<Component*>, std::shared_ptr<Asset>, EnumValue>;

// Each overload adds exactly one entry, which is what keeps the positions in step with the Copier.
// Plain entries point into the source component, so it must stay alive and unchanged until the
// copy is done.
class Collector final : public Fields {
public:
    std::vector<FieldPtr> fields;
    void Field(const char*, bool& v) override { fields.emplace_back(&v); }
    void Field(const char*, int& v) override { fields.emplace_back(&v); }
    void Field(const char*, float& v) override { fields.emplace_back(&v); }
    void Field(const char*, double& v) override { fields.emplace_back(&v); }
    void Field(const char*, std::string& v) override { fields.emplace_back(&v); }
    void Field(const char*, glm::vec2& v) override { fields.emplace_back(&v); }
    void Field(const char*, glm::vec3& v) override { fields.emplace_back(&v); }
    void Field(const char*, glm::vec4& v) override { fields.emplace_back(&v); }
    void Field(const char*, std::vector<float>& v) override { fields.emplace_back(&v); }
    void Field(const char*, std::vector<glm::vec3>& v) override { fields.emplace_back(&v); }
    void Field(const char*, std::vector<glm::vec4>& v) override { fields.emplace_back(&v); }
    void Field(const char*, std::vector<std::string>& v) override { fields.emplace_back(&v); }
    void Field(const char*, Node*& v) override { fields.emplace_back(&v); }
    void Field(const char*, std::vector<Node*>& v) override { fields.emplace_back(&v); }
    void EnumField(const char*, int v, const IntSetter&) override { fields.emplace_back(EnumValue{v}); }
    // Component pointers are kept by value: the parameter is a temporary copy, and its address
    // would be useless after the call. The component list and the asset below are stored by value
    // as well.
    void ComponentField(const char*, Component* v, const ComponentSetter&, ComponentGetter) override {
        fields.emplace_back(v);
    }
    void ComponentListField(const char*, const std::vector<Component*>& v, const ComponentListSetter&,
                            ComponentGetter) override {
        fields.emplace_back(v);
    }
    void AssetField(const char*, const std::shared_ptr<Asset>& v, const AssetSetter&, AssetLoader) override {
        fields.emplace_back(v);
    }
};

// Matches fields by position alone, so Reflect must visit the same fields in the same order on the
// source and on the copy. References into the cloned tree are redirected to the copies; those that
// point outside are kept.
class Copier final : public Fields {
public:
    Copier(const std::vector<FieldPtr>& from, const std::unordered_map<const Node*, Node*>& map)
        : m_from(from), m_map(map) {}
    void Field(const char*, bool& v) override { Copy(v); }
    void Field(const char*, int& v) override { Copy(v); }
    void Field(const char*, float& v) override { Copy(v); }
    void Field(const char*, double& v) override { Copy(v); }
    void Field(const char*, std::string& v) override { Copy(v); }
    void Field(const char*, glm::vec2& v) override { Copy(v); }
    void Field(const char*, glm::vec3& v) override { Copy(v); }
    void Field(const char*, glm::vec4& v) override { Copy(v); }
    void Field(const char*, std::vector<float>& v) override { Copy(v); }
    void Field(const char*, std::vector<glm::vec3>& v) override { Copy(v); }
    void Field(const char*, std::vector<glm::vec4>& v) override { Copy(v); }
    void Field(const char*, std::vector<std::string>& v) override { Copy(v); }
    // If node A refers to its child B and A is cloned, the clone refers to the new B. A reference
    // to a node outside the cloned tree still leads to that same node.
    void Field(const char*, Node*& v) override {
        Copy(v);
        v = MapNode(v);
    }
    void Field(const char*, std::vector<Node*>& v) override {
        Copy(v);
        for (Node*& n : v) n = MapNode(n);
    }
    void EnumField(const char*, int, const IntSetter& set) override {
        if (const auto* src = Next<EnumValue>()) set(src->value);
    }
    void ComponentField(const char*, Component*, const ComponentSetter& set,
                        ComponentGetter getter) override {
        if (const auto* src = Next<Component*>()) set(MapComponent(*src, getter));
    }
    void ComponentListField(const char*, const std::vector<Component*>&, const ComponentListSetter& set,
                            ComponentGetter getter) override {
        if (const auto* src = Next<std::vector<Component*>>()) {
            std::vector<Component*> list = *src;
            for (Component*& c : list) c = MapComponent(c, getter);
            set(list);
        }
    }
    void AssetField(const char*, const std::shared_ptr<Asset>&, const AssetSetter& set,
                    AssetLoader) override {
        // The asset itself is not duplicated; source and copy share it.
        if (const auto* src = Next<std::shared_ptr<Asset>>()) set(*src);
    }

private:
    template <class T>
    void Copy(T& v) {
        // When Reflect visits more fields on the copy than were collected, the extra ones keep
        // their constructed values.
        if (m_index >= m_from.size()) return;
        // The index advances even when the type does not match, so one mismatch skips one field
        // and the later ones stay aligned.
        if (T* const* src = std::get_if<T*>(&m_from[m_index++])) v = **src;
    }
    // The counterpart of Copy for entries stored by value. The result points into the collected
    // list, and it is null at the end of the list or for another type.
    template <class T>
    const T* Next() {
        if (m_index >= m_from.size()) return nullptr;
        return std::get_if<T>(&m_from[m_index++]);
    }
    // A null node is not in the map and comes back as null.
    Node* MapNode(Node* n) const {
        auto it = m_map.find(n);
        return it == m_map.end() ? n : it->second;
    }
    // Looks for the counterpart through the getter on the copied node, so that node must already
    // have its components. Clone creates them all before it copies a field for this reason.
    Component* MapComponent(Component* c, ComponentGetter getter) const {
        if (!c) return nullptr;
        auto it = m_map.find(c->GetNode());
        return it == m_map.end() ? c : getter(it->second);
    }
    const std::vector<FieldPtr>& m_from;
    const std::unordered_map<const Node*, Node*>& m_map;
    std::size_t m_index = 0;
};

} // namespace

// The caches are keyed by resource path without the root, so entries from the old folder would
// otherwise answer for the new one.
void Assets::SetRoot(std::string root) {
    RootDir() = std::move(root);
    ClearCache();
}

const std::string& Assets::Root() {
    return RootDir();
}

// Plain joining: "Anim/Zombie" with ".json" under "assets" gives "assets/Anim/Zombie.json". The
// extension must bring its own dot, and the path is not checked here.
std::string Assets::FullPath(std::string_view path, std::string_view extension) {
    std::string full = RootDir();
    full += '/';
    full += path;
    full += extension;
    return full;
}

namespace {

// Files found so far, by extension: the game asks again each time it shows a sprite or a window.
std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& FoundFiles() {
    // The transparent std::less<> lets a string_view be looked up without building a string first,
    // which keeps repeated questions cheap.
    static std::map<std::string, std::set<std::string, std::less<>>, std::less<>> found;
    return found;
}

// Names that hold something other than a file, each reported once: every loader that asks again
// would only repeat it.
std::set<std::string, std::less<>>& ReportedNotFiles() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

// A directory or a looping link under the file's name, logged once; false when there is none.
bool ReportNotAFile(const std::string& full, const std::string& named) {
    // With an error code the filesystem calls report problems instead of throwing.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(full, ec);
    // A missing file may also set the error code, so the type is tested as well: plain absence
    // returns false and is left for the caller to report.
    std::string problem;
    if (std::filesystem::is_directory(status))
        problem = named + " is a directory, not a file";
    else if (ec && status.type() != std::filesystem::file_type::not_found)
        problem = named + ": " + ec.message();
    else
        return false;
    // insert tells whether the name is new, which limits the log to one line. The function still
    // returns true on later calls, so the read is refused each time.
    if (ReportedNotFiles().insert(named).second) Log::Error(problem);
    return true;
}

} // namespace

// A plain text search, so it refuses "../x" and also a name such as "a..b".
bool Assets::InsideRoot(std::string_view path) {
    return path.find("..") == std::string_view::npos;
}

// Only positive answers are remembered. A file that appears later is found on the next call, while
// one that is removed after being found still counts as present until ClearCache.
bool Assets::Exists(std::string_view path, std::string_view extension) {
    auto& found = FoundFiles();
    if (const auto it = found.find(extension); it != found.end() && it->second.find(path) != it->second.end())
        return true;
    // A directory or a looping link under the name is no resource.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FullPath(path, extension), ec)) return false;
    // Being a regular file does not mean it can be read, so it is opened once before the answer is
    // stored.
    std::ifstream f(FullPath(path, extension), std::ios::binary);
    if (!f.good()) return false;
    found[std::string(extension)].emplace(path);
    return true;
}

// No value means that the path was refused, the name holds no file, or opening or reading failed.
// An empty file is a success and gives an empty string.
std::optional<std::string> Assets::ReadText(std::string_view path, std::string_view extension) {
    // Resource paths come from code and tables; refuse ones that would leave the assets folder.
    if (!InsideRoot(path)) return std::nullopt;
    const std::string full = FullPath(path, extension);
    // A directory opens as a stream of unbounded size; a looping link does not open at all. Both are
    // there under the name, so the caller's "not found" would mislead: say what is there instead.
    if (ReportNotAFile(full, std::string(path) + std::string(extension))) return std::nullopt;
    // Opened at the end, so that the position is the file's size. Binary mode keeps the count of
    // bytes read equal to that size where text mode would translate line ends.
    std::ifstream f(full, std::ios::binary | std::ios::ate);
    if (!f) return std::nullopt;
    // Read straight into a string of the file's size: a stream buffer would hold the text twice.
    const std::streamoff size = f.tellg();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    f.seekg(0);
    // A short read sets the stream's fail state, so a file that shrank in the meantime gives no
    // value rather than text padded with zeros.
    if (!f.read(text.data(), size)) return std::nullopt;
    return text;
}

// The cache owns the result, so the raw pointer is good only while its entry is kept. Code that
// needs the document for longer should hold the shared `root`, as the builder does for nested
// templates.
const Template* Assets::LoadTemplate(std::string_view path) {
    // Checked once per file, when it is first read, however often it is nested.
    return Cache()
        .Get(path,
             [](const std::string& p) {
                 std::shared_ptr<const Template> t = ReadTemplate(p);
                 if (t) CheckAuthored(*t->root, p + ".json", "");
                 return t;
             })
        .get();
}

// The two lookup sets are not resource caches, so they are emptied separately. Afterwards files
// are searched for again and a name that is no file is logged once more.
void Assets::ClearCache() {
    ResourceCacheBase::ClearAll();
    FoundFiles().clear();
    ReportedNotFiles().clear();
}

// Without a parent the tree goes to the current scene. Null means that the build failed and was
// logged; nothing has been attached then.
Node* Assets::Instantiate(const Template& t, Node* parent) {
    Scene& scene = parent ? parent->GetScene() : Scene::Current();
    NodeBuilder builder{scene, t.path, {}, {}, 0};
    Node* root = builder.Build(*t.root);
    if (!root) return nullptr;
    // References inside nested templates are already settled, so what is left here belongs to the
    // outer template.
    builder.Resolve(root);
    // Last on purpose: the scene receives a complete tree whose references are filled in.
    scene.Attach(root, parent);
    return root;
}

// First stage of a clone: nodes, transforms, layers and tags, with the children in their source
// order. It records each pair in `map`, which the later stages need to attach components and
// redirect references.
Node* NodeBuilder::CopyTree(Scene& scene, const Node& src, std::unordered_map<const Node*, Node*>& map) {
    Node* n = scene.CreateDetached(src.Name());
    map[&src] = n;
    n->SetLocalPosition(src.LocalPosition());
    n->SetLocalRotation(src.LocalRotation());
    n->SetLocalScale(src.LocalScale());
    n->SetLayer(src.Layer());
    n->SetTag(src.Tag());
    for (Node* child : src.Children()) {
        Node* c = CopyTree(scene, *child, map);
        c->m_parent = n;
        c->m_detached = false;
        n->m_children.push_back(c);
    }
    return n;
}

Node* Assets::Clone(const Node& source, Node* parent) {
    return NodeBuilder::Clone(source, parent);
}

// The copy is made in the source's scene. Three steps depend on their order: copy the nodes,
// create the components, then copy the fields.
Node* NodeBuilder::Clone(const Node& source, Node* parent) {
    Scene& scene = source.GetScene();
    std::unordered_map<const Node*, Node*> map;
    Node* root = CopyTree(scene, source, map);
    // Components are created in source order, so index i means the same component on both sides in
    // the next loop. Their fields still have constructed values at this point.
    for (auto& [src, copy] : map) {
        copy->m_activeSelf = src->ActiveSelf();
        for (const auto& c : src->Components()) {
            std::unique_ptr<Component> fresh = c->NewOfSameType();
            fresh->m_enabled = c->Enabled();
            fresh->m_node = copy;
            copy->m_components.push_back(std::move(fresh));
        }
    }
    // A separate pass, because a field may refer to a component on a node that comes later in the
    // map. By now each copied node has its components, so the unordered map's sequence does not
    // matter.
    for (auto& [src, copy] : map) {
        for (std::size_t i = 0; i < src->Components().size(); ++i) {
            Collector from;
            src->Components()[i]->Reflect(from);
            Copier to(from.fields, map);
            // Walks the new component's fields against the list just collected from its source.
            // Both helpers live for this one component, so the position starts at zero each time.
            copy->Components()[i]->Reflect(to);
        }
    }
    scene.Attach(root, parent);
    return root;
}

} // namespace engine
