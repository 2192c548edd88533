#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Fields.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    // The default: `number` for int and float, `flag` for bool (triggers start unset).
    float number = 0.0f;
    bool flag = false;
};

enum class ConditionMode { Equals, Greater, Less, Set };

// One test of a parameter; a transition needs all of its conditions to hold.
struct AnimatorCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::Set;
    float number = 0.0f; // int and float thresholds
    bool flag = false;   // bool equals
};

struct AnimatorTransition {
    int from = -1; // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // Normalised time of `from` at which the transition is checked (again in every later pass of a loop
    // when below 1); without one, it is checked every update.
    std::optional<float> exitTime;
    float duration = 0.0f; // cross-fade, seconds
    bool consumesTrigger = false;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
};

// An animator graph: parameters, states with their clips, transitions. Loaded once per resource path
// ("Anim/Zombie" -> assets/Anim/Zombie.json; the format is in anim/README.md) and shared by every
// animator that uses it.
class AnimatorController final : public Asset {
public:
    // Cached; null when the file is missing (the caller reports it) or malformed (logged here).
    static std::shared_ptr<AnimatorController> Load(const std::string& path);
    // Parses a graph's JSON text; `path` names it in error messages. Null (with an error) when malformed.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, const std::string& path);

    const std::vector<AnimatorParameter>& Parameters() const { return m_parameters; }
    const std::vector<AnimatorState>& States() const { return m_states; }
    const std::vector<AnimatorTransition>& Transitions() const { return m_transitions; }
    int DefaultState() const { return m_defaultState; }

    // -1 when there is none of that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    friend class AnimatorGraphReader;

    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions; // any-state transitions first, then in file order
    int m_defaultState = 0;
};

} // namespace engine
