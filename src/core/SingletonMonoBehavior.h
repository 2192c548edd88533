#pragma once

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <string>

// A scene component that exists once: Instance() finds the first T in the scene, or creates a node
// named after T with a T on it. A second T destroys itself (with its node) when it is created.
// T declares ENGINE_COMPONENT(T).
template <class T>
class SingletonMonoBehavior : public engine::Component {
public:
    static T& Instance() {
        if (s_instance && s_instance->GetNode()->IsDestroyed()) s_instance = nullptr;
        if (!s_instance) {
            engine::Scene& scene = engine::Scene::Current();
            s_instance = scene.FindComponent<T>();
            if (!s_instance) {
                engine::Node* node = scene.CreateNode(T::StaticTypeName());
                // Awake of the new T reads Instance() and finds it by the lookup above.
                T* created = node->AddComponent<T>();
                if (!s_instance) s_instance = created;
            }
        }
        return *s_instance;
    }
    static bool HasInstance() { return s_instance != nullptr; }

    ~SingletonMonoBehavior() override {
        if (s_instance == this) s_instance = nullptr;
    }

    void Awake() override {
        if (&Instance() != this) {
            engine::Log::Warning(std::string("has instance destory ") + T::StaticTypeName());
            Destroy(true);
        }
    }

private:
    static inline T* s_instance = nullptr;
};
