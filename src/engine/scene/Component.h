#pragma once

#include "engine/routine/RoutineRunner.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Node;
class Fields;
class Collider;

// Declares the type name and the copy hook of a component class; put it first in the class body. Type
// names a class, where parentheses cannot go.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ENGINE_COMPONENT(Type)                                                                               \
public:                                                                                                      \
    static constexpr const char* StaticTypeName() {                                                          \
        return #Type;                                                                                        \
    }                                                                                                        \
    const char* TypeName() const override {                                                                  \
        return #Type;                                                                                        \
    }                                                                                                        \
    static Type* KeyedType() {                                                                               \
        return nullptr;                                                                                      \
    }                                                                                                        \
    static const void* StaticTypeKey() {                                                                     \
        static const char key = 0;                                                                           \
        return &key;                                                                                         \
    }                                                                                                        \
    const void* TypeKey() const override {                                                                   \
        return StaticTypeKey();                                                                              \
    }                                                                                                        \
    std::unique_ptr<engine::Component> NewOfSameType() const override {                                      \
        return std::make_unique<Type>();                                                                     \
    }                                                                                                        \
    std::uint8_t FrameCalls() const override {                                                               \
        return engine::FrameCallsOf<decltype(&Type::Update), decltype(&Type::LateUpdate),                    \
                                    decltype(&Type::OnTriggerEnter), decltype(&Type::OnTriggerExit)>();      \
    }                                                                                                        \
                                                                                                             \
private:
// NOLINTEND(bugprone-macro-parentheses)

// Behaviour attached to a node. Callbacks, in the order they can happen:
//   Awake       once, when the component first exists on a node active in the hierarchy
//               (at once inside AddComponent/Instantiate, else at the first activation);
//   OnEnable    each time it becomes enabled on an active node;
//   Start       once, before its first Update;
//   Update      every frame, then LateUpdate every frame, while enabled and active;
//   OnDisable   each time it stops being enabled-and-active (routines it owns stop first).
// Trigger callbacks arrive from the physics step, before the frame's Update.
class Component {
public:
    virtual ~Component() = default;

    virtual const char* TypeName() const = 0;
    // One address per concrete type: tells a final type apart without RTTI.
    virtual const void* TypeKey() const = 0;
    virtual std::unique_ptr<Component> NewOfSameType() const = 0;
    // Which of Update, LateUpdate and the trigger callbacks the type overrides (FrameCall bits): the
    // scene calls only those, and physics compares only pairs with a node that hears triggers.
    virtual std::uint8_t FrameCalls() const = 0;
    // The authored fields: read from templates and copied by clones.
    virtual void Reflect(Fields&) {}

    Node* GetNode() const { return m_node; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // A routine that stops when this component is disabled or its node deactivates.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

    // Removes the component (and, with `withNode`, its node) at the end of the frame.
    void Destroy(bool withNode = false);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // The node was given another parent (not its descendants); the UI re-lays itself here.
    virtual void OnParentChanged(bool /*keptWorldPose*/) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool) {}

private:
    friend class Node;
    friend class Scene;
    friend struct NodeBuilder;

    // Runs Awake/OnEnable as the node becomes active, OnDisable as it stops being active.
    void Activate();
    void Deactivate();

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false; // OnEnable ran and OnDisable has not
    bool m_started = false;
    bool m_destroyed = false;
    int m_slot = -1;       // index in the scene's list of live components
    int m_updateSlot = -1; // in its list of those with an Update, when the type has one
    int m_lateSlot = -1;   // in its list of those with a LateUpdate
    int m_startSlot = -1;  // in its list of those waiting for Start
};

enum FrameCall : std::uint8_t { kCallsUpdate = 1, kCallsLateUpdate = 2, kHearsTriggers = 4 };

// The component as a T, or null. A final T with its own ENGINE_COMPONENT is recognised by its type key
// alone (one without would carry its base's key).
template <class T>
constexpr bool KeyedFinal() {
    if constexpr (std::is_final_v<T>)
        return std::is_same_v<decltype(T::KeyedType()), T*>;
    else
        return false;
}

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (KeyedFinal<T>())
        return c->TypeKey() == T::StaticTypeKey() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

// From the types of &T::Update, &T::LateUpdate and the trigger callbacks: a member the type does not
// override names Component's.
template <class UpdateMember, class LateUpdateMember, class EnterMember, class ExitMember>
constexpr std::uint8_t FrameCallsOf() {
    using Base = void (Component::*)();
    using Trigger = void (Component::*)(Collider&);
    const bool hears = !std::is_same_v<EnterMember, Trigger> || !std::is_same_v<ExitMember, Trigger>;
    return static_cast<std::uint8_t>((std::is_same_v<UpdateMember, Base> ? 0 : kCallsUpdate) |
                                     (std::is_same_v<LateUpdateMember, Base> ? 0 : kCallsLateUpdate) |
                                     (hears ? kHearsTriggers : 0));
}

} // namespace engine
