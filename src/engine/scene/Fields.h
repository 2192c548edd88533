#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
class Component;

// A shared resource a component refers to (a material, a sprite, an animator graph...).
// Copies of a template share it; it is found by its resource path.
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;
};

// Walks the authored fields of a component. One `Reflect` per component type serves every use:
// reading template JSON, cloning a live node with its references remapped to the copy.
class Fields {
public:
    virtual ~Fields() = default;

    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, int& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, double& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;
    virtual void Field(const char* name, glm::vec2& value) = 0;
    virtual void Field(const char* name, glm::vec3& value) = 0;
    virtual void Field(const char* name, glm::vec4& value) = 0;
    virtual void Field(const char* name, std::vector<float>& value) = 0;
    virtual void Field(const char* name, std::vector<glm::vec3>& value) = 0;
    virtual void Field(const char* name, std::vector<glm::vec4>& value) = 0;
    virtual void Field(const char* name, std::vector<std::string>& value) = 0;
    // A node inside the same template (authored as a child path from the template root; "." is the root).
    virtual void Field(const char* name, Node*& value) = 0;
    virtual void Field(const char* name, std::vector<Node*>& value) = 0;

    // Typed fields reach the visitor as their current value plus a setter, because a visitor may
    // assign them later (template references resolve once the whole tree exists).
    using ComponentGetter = Component* (*)(Node*);
    using ComponentSetter = std::function<void(Component*)>;
    using ComponentListSetter = std::function<void(const std::vector<Component*>&)>;
    virtual void ComponentField(const char* name, Component* current, const ComponentSetter& set,
                                ComponentGetter getter) = 0;
    virtual void ComponentListField(const char* name, const std::vector<Component*>& current,
                                    const ComponentListSetter& set, ComponentGetter getter) = 0;

    using AssetLoader = std::shared_ptr<Asset> (*)(const std::string& path);
    using AssetSetter = std::function<void(const std::shared_ptr<Asset>&)>;
    virtual void AssetField(const char* name, const std::shared_ptr<Asset>& current, const AssetSetter& set,
                            AssetLoader loader) = 0;

    // A component of type T on a node of the same template (authored as that node's child path).
    template <class T>
    void Ref(const char* name, T*& value) {
        ComponentField(
            name, value, [&value](Component* c) { value = static_cast<T*>(c); },
            [](Node* n) -> Component* { return Find<T>(n); });
    }
    template <class T>
    void RefList(const char* name, std::vector<T*>& value) {
        const std::vector<Component*> current(value.begin(), value.end());
        ComponentListField(
            name, current,
            [&value](const std::vector<Component*>& list) {
                value.clear();
                for (Component* c : list) value.push_back(static_cast<T*>(c));
            },
            [](Node* n) -> Component* { return Find<T>(n); });
    }
    // A shared asset loaded by T::Load(path), authored as its resource path.
    template <class T>
    void AssetRef(const char* name, std::shared_ptr<T>& value) {
        AssetField(
            name, value,
            [&value](const std::shared_ptr<Asset>& a) { value = std::static_pointer_cast<T>(a); },
            [](const std::string& path) -> std::shared_ptr<Asset> { return T::Load(path); });
    }
    using IntSetter = std::function<void(int)>;
    virtual void EnumField(const char* name, int current, const IntSetter& set) = 0;

    // An enum, authored as its integer value.
    template <class E>
    void Enum(const char* name, E& value) {
        EnumField(name, static_cast<int>(value), [&value](int v) { value = static_cast<E>(v); });
    }

private:
    template <class T>
    static Component* Find(Node* n);
};

} // namespace engine
