#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AnimatedColor;

class Node;

// What an animator plays now.
struct AnimatorStateInfo {
    std::string_view name;
    // Seconds played over the clip length; counts on past 1 (a loop's second pass is 1..2).
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

// Plays an animator graph on its node, stepped in Phase::Animators on scaled time: the current state's
// clip drives the local transforms of the nodes its curves name (nodes no state animates are left
// alone; an animated node that the current state does not animate goes back to its default pose),
// transitions are checked, and the clip's events go to the AnimationEventReceiver components on this
// node. A disabled animator neither moves the pose nor raises events.
//
// Play and CrossFade switch the current state at once; during a cross-fade the new state is the
// current one (IsInTransition is true) and only its events fire, while the pose blends from the one
// shown when the fade began. Evaluate(0) applies a change at once.
class Animator final : public Component {
    ENGINE_COMPONENT(Animator)
public:
    // Authored: "controller", the graph's resource path.
    void Reflect(Fields& f) override;

    void SetController(std::shared_ptr<AnimatorController> controller);
    const AnimatorController* Controller() const { return m_controller.get(); }
    bool HasController() const { return m_controller != nullptr; }

    // Restarts `state` (even when it is the current one) at normalisedTime × length, without a fade.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Switches to `state` and blends into its pose over `seconds` (fixed time).
    void CrossFade(std::string_view state, float seconds, float normalizedTime = 0.0f);
    // Advances by `seconds` × Speed(): events, then transitions, then the pose.
    void Evaluate(float seconds);

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    // Stays set until a transition that tests it fires.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    // 0 pauses everything: time, fades, transitions and events.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed);

    // Back to the default pose, the default state from its start and the parameters' defaults.
    void Rebind();

    AnimatorStateInfo CurrentStateInfo() const;
    bool IsInTransition() const { return m_fading; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // One animated property of one node, with the value it had when the animator bound it.
    struct Channel {
        Node* node = nullptr;
        AnimatedColor* color = nullptr; // Alpha and Color channels
        CurveProperty property = CurveProperty::Position;
        glm::vec3 defaultVector{0.0f};
        glm::quat defaultRotation{1, 0, 0, 0};
    };
    struct Binding {
        int channel = 0;
        const AnimationCurve* curve = nullptr;
    };
    struct Pose {
        glm::vec3 vector{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    struct Value {
        float number = 0.0f;
        bool flag = false;
    };

    // The controller's default state and parameters.
    void Initialize();
    void Bind();
    void RestoreDefaults();
    void ResetParameters();
    int StateIndex(std::string_view state) const;
    void Switch(int state, float fadeSeconds, float normalizedTime);
    void Enter(int state, float normalizedTime);
    // Fires the current state's events between two state times (`from` itself too when inclusive);
    // false when a handler switched the state or disabled the animator, which ends this step.
    bool FireEvents(double from, double to, bool inclusive);
    bool Dispatch(int value, std::uint64_t serial);
    void CheckTransitions(double fromNormalized, double toNormalized);
    bool Holds(const AnimatorTransition& t) const;
    void ApplyPose();
    static glm::vec3 CurrentVector(const Channel& c);
    static void SetProperty(const Channel& c, const glm::vec3& vector, const glm::quat& rotation);
    float ClipTime() const;
    const AnimatorState* Current() const;
    int Parameter(std::string_view name, AnimatorParameterType type, const char* what) const;

    std::shared_ptr<AnimatorController> m_controller;
    bool m_begun = false; // the state machine was set up for the controller
    bool m_bound = false; // the curves were bound to nodes
    std::vector<Channel> m_channels;
    std::vector<std::vector<Binding>> m_bindings; // per state
    std::vector<Pose> m_pose;                     // per channel: scratch for the pose being built
    std::vector<Pose> m_fadeFrom;                 // per channel: the pose shown when the fade began
    std::vector<Value> m_values;                  // per parameter

    int m_state = -1;
    double m_time = 0.0;        // seconds into the current state, counting past the clip's length
    bool m_fresh = true;        // the state has not stepped yet: events at its start time still fire
    std::uint64_t m_serial = 0; // changes whenever the current state is switched
    bool m_fading = false;
    float m_fadeElapsed = 0.0f;
    float m_fadeDuration = 0.0f;
    float m_speed = 1.0f;
};

} // namespace engine
