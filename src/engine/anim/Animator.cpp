/*
 * Runs a graph of animation states on a node and writes the sampled values to that node and the
 * children its curves name. Bind turns the curves into channels, one for each pair of node and
 * property, and keeps the value found there as the default. Evaluate then moves the state's clock,
 * hands out the events it passed, follows at most one transition and writes the pose. Every change
 * of state goes through Enter, whose serial number tells the event loop that a handler switched
 * the state under it. Setters only store parameters; transitions read them in a later check.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatedColor.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

// At most this many passes of a looping clip fire their events in one step; a step that spans more (a
// very short clip, a long pause) fires those of the latest passes only.
constexpr int kMaxEventPasses = 64;

// Whether normalised time passed `exit` going from `from` to `to`; a loop passes exit times below 1
// once per pass.
bool Passed(double from, double to, double exit, bool loop) {
    // Takes the latest pass whose exit point is not after `to` and asks whether it lies after
    // `from`. With exit 0.25, a step from 0.9 to 1.3 gives last = floor(1.05) = 1 and 1.25 > 0.9,
    // so it passed; the next step from 1.3 to 1.6 finds 1.25 again, which is not above 1.3.
    if (loop && exit < 1.0) {
        const double last = std::floor(to - exit); // the last pass k with exit + k <= to
        return last >= 0.0 && exit + last > from;
    }
    // Open at `from` and closed at `to`, so back-to-back steps meet an exit time once. A looping
    // clip with an exit of 1 or more also lands here: 2.5 is met once, in the middle of the third
    // pass.
    return from < exit && exit <= to;
}

std::string NodeLabel(const Node* n) {
    return n ? "\"" + n->Path() + "\"" : "(no node)";
}

// The first matching component in the node's order wins; null tells Bind to leave the curve out.
AnimatedColor* ColorTarget(const Node& node) {
    for (const auto& c : node.Components())
        if (auto* target = dynamic_cast<AnimatedColor*>(c.get())) return target;
    return nullptr;
}

} // namespace

// The value a channel shows now, in the layout of its curve's keys.
glm::vec3 Animator::CurrentVector(const Channel& c) {
    switch (c.property) {
    case CurveProperty::Position:
        return c.node->LocalPosition();
    case CurveProperty::Scale:
        return c.node->LocalScale();
    case CurveProperty::Alpha:
        // One-number properties travel in x, as the reader stores their keys, so sampling and
        // blending treat all channels alike.
        return glm::vec3(c.color->GetAnimatedColor().a, 0.0f, 0.0f);
    case CurveProperty::Color:
        return glm::vec3(c.color->GetAnimatedColor());
    case CurveProperty::Active:
        return glm::vec3(c.node->ActiveSelf() ? 1.0f : 0.0f, 0.0f, 0.0f);
    // A rotation does not fit this layout; callers read LocalRotation themselves and the zero
    // vector goes unused.
    case CurveProperty::Rotation:
        break;
    }
    return glm::vec3(0.0f);
}

// Sets the one property a channel animates: `rotation` for rotations, else `vector`.
void Animator::SetProperty(const Channel& c, const glm::vec3& vector, const glm::quat& rotation) {
    switch (c.property) {
    case CurveProperty::Position:
        c.node->SetLocalPosition(vector);
        break;
    case CurveProperty::Rotation:
        c.node->SetLocalRotation(rotation);
        break;
    case CurveProperty::Scale:
        c.node->SetLocalScale(vector);
        break;
    case CurveProperty::Alpha: {
        // Alpha and Color may be two channels on the same target, so each reads the colour back
        // and replaces its own part. Writing a whole colour from one channel would undo the other.
        glm::vec4 color = c.color->GetAnimatedColor();
        color.a = vector.x;
        c.color->SetAnimatedColor(color);
        break;
    }
    case CurveProperty::Color:
        c.color->SetAnimatedColor(glm::vec4(vector, c.color->GetAnimatedColor().a));
        break;
    case CurveProperty::Active:
        // A fade blends this flag as a number, so the switch comes halfway: going from on to off,
        // weight 0.4 gives 0.6 and stays on, weight 0.6 gives 0.4 and turns off.
        c.node->SetActive(vector.x >= 0.5f);
        break;
    }
}

void Animator::Reflect(Fields& f) {
    f.AssetRef("controller", m_controller);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    // Must run while the old channels still exist. Otherwise the next Bind would record a
    // half-played pose as the defaults.
    RestoreDefaults();
    m_controller = std::move(controller);
    m_channels.clear();
    // Bindings point at curves inside the old graph. Clearing this flag makes Evaluate stay out
    // until Bind has rebuilt them, which for an inactive animator happens in OnEnable.
    m_bound = false;
    Initialize();
    if (IsActiveAndEnabled()) Bind();
}

void Animator::Awake() {
    // A controller read from a template arrives without SetController.
    if (!m_begun) Initialize();
}

void Animator::OnEnable() {
    // Binds on the first enable only. A later enable keeps the old channels, since the nodes may
    // then hold an animated pose that must not become the default.
    if (!m_bound) Bind();
    AnimatorSystem::Instance().Add(this);
}

void Animator::OnDisable() {
    AnimatorSystem::Instance().Remove(this);
}

void Animator::Bind() {
    // Walks every state's curves, not just the current one's, so all defaults are taken before
    // anything is animated. A curve that cannot be bound is logged and skipped, and the rest of
    // the graph still plays.
    m_channels.clear();
    m_bindings.clear();
    m_bound = true;
    if (!m_controller) return;
    const auto& states = m_controller->States();
    m_bindings.resize(states.size());
    for (std::size_t s = 0; s < states.size(); ++s) {
        for (const AnimationCurve& curve : states[s].clip.curves) {
            // An empty path means the animator's own node.
            Node* target = curve.path.empty() ? GetNode() : GetNode()->Find(curve.path);
            if (!target) {
                Log::Warning("Animator on " + NodeLabel(GetNode()) + ": graph \"" + m_controller->path +
                             "\" state \"" + states[s].name + "\" animates \"" + curve.path +
                             "\", which is not a child");
                continue;
            }
            if (curve.property == CurveProperty::Active && target == GetNode()) {
                Log::Warning(
                    "Animator on " + NodeLabel(GetNode()) + ": graph \"" + m_controller->path +
                    "\" state \"" + states[s].name +
                    "\" switches its own node off and on, which would stop it; the curve is left out");
                continue;
            }
            const bool colored =
                curve.property == CurveProperty::Alpha || curve.property == CurveProperty::Color;
            AnimatedColor* color = colored ? ColorTarget(*target) : nullptr;
            if (colored && !color) {
                Log::Warning("Animator on " + NodeLabel(GetNode()) + ": graph \"" + m_controller->path +
                             "\" state \"" + states[s].name + "\" animates the colour of \"" + curve.path +
                             "\", which has no graphic");
                continue;
            }
            // States that animate the same property of the same node share a channel; that is what
            // lets a fade blend between them and lets one default serve them all.
            auto it = std::find_if(m_channels.begin(), m_channels.end(), [&](const Channel& c) {
                return c.node == target && c.property == curve.property;
            });
            if (it == m_channels.end()) {
                Channel c;
                c.node = target;
                c.color = color;
                c.property = curve.property;
                // Needs node, color and property set first, because CurrentVector reads through
                // them.
                c.defaultVector = CurrentVector(c);
                c.defaultRotation = target->LocalRotation();
                m_channels.push_back(c);
                // push_back may move the storage, so the iterator is taken again.
                it = m_channels.end() - 1;
            }
            // The channel is kept as an index because m_channels still grows here. The curve
            // pointer stays good for as long as m_controller holds the graph.
            m_bindings[s].push_back({static_cast<int>(it - m_channels.begin()), &curve});
        }
    }
    // Both lists run parallel to m_channels and are indexed without further checks, so they must
    // be resized whenever the channels change.
    m_pose.assign(m_channels.size(), Pose{});
    m_fadeFrom.assign(m_channels.size(), Pose{});
}

void Animator::RestoreDefaults() {
    for (const Channel& c : m_channels) SetProperty(c, c.defaultVector, c.defaultRotation);
}

void Animator::Initialize() {
    // Set here so that a controller given before Awake is not initialised twice, which would throw
    // away parameters and a state chosen in between.
    m_begun = true;
    ResetParameters();
    m_fading = false;
    // With no controller the state is -1, which Current and Evaluate take as nothing to play.
    Enter(m_controller ? m_controller->DefaultState() : -1, 0.0f);
}

void Animator::ResetParameters() {
    // Rebuilds m_values with one entry per graph parameter in the same order, so an index from
    // FindParameter works for both lists.
    m_values.clear();
    if (!m_controller) return;
    for (const AnimatorParameter& p : m_controller->Parameters()) m_values.push_back({p.number, p.flag});
}

void Animator::Enter(int state, float normalizedTime) {
    m_state = state;
    const AnimatorState* s = Current();
    // A start of 0.25 in a clip of 2 seconds sets the clock to 0.5 seconds.
    m_time = s ? static_cast<double>(normalizedTime) * s->clip.length : 0.0;
    m_fresh = true;
    // Counts up even when the same state is entered again, so a restart from an event handler is
    // noticed although m_state looks unchanged.
    ++m_serial;
}

const AnimatorState* Animator::Current() const {
    if (!m_controller || m_state < 0) return nullptr;
    return &m_controller->States()[static_cast<std::size_t>(m_state)];
}

int Animator::StateIndex(std::string_view state) const {
    if (!m_controller) {
        Log::Warning("Animator on " + NodeLabel(GetNode()) + ": no graph to play \"" + std::string(state) +
                     "\"");
        return -1;
    }
    const int index = m_controller->FindState(state);
    if (index < 0)
        Log::Warning("Animator on " + NodeLabel(GetNode()) + ": graph \"" + m_controller->path +
                     "\" has no state \"" + std::string(state) + "\"");
    return index;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (const int index = StateIndex(state); index >= 0) Switch(index, 0.0f, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds, float normalizedTime) {
    if (const int index = StateIndex(state); index >= 0) Switch(index, seconds, normalizedTime);
}

void Animator::Switch(int state, float fadeSeconds, float normalizedTime) {
    // A duration of 0 is a plain cut, and it also ends a fade already running.
    m_fading = fadeSeconds > 0.0f;
    if (m_fading) {
        for (std::size_t i = 0; i < m_channels.size(); ++i) {
            const Channel& c = m_channels[i];
            // Takes what the nodes show now rather than the old state's clip. A switch in the
            // middle of a fade therefore goes on from the blended pose without a jump.
            m_fadeFrom[i].vector = CurrentVector(c);
            m_fadeFrom[i].rotation = c.node->LocalRotation();
        }
        m_fadeElapsed = 0.0f;
        m_fadeDuration = fadeSeconds;
    }
    // Comes last so the fade start is captured before the state changes; no pose is written until
    // the next ApplyPose.
    Enter(state, normalizedTime);
}

void Animator::Evaluate(float seconds) {
    // Past this line m_state is a valid index, the bindings match the graph and Current() is not
    // null, which the methods called below rely on.
    if (!m_controller || m_state < 0 || !IsActiveAndEnabled() || !m_bound) return;
    // At speed 0 the pose is still written, so a Play on a paused animator shows after Evaluate.
    if (m_speed > 0.0f) {
        const double step = static_cast<double>(seconds) * m_speed;
        const double length = Current()->clip.length;
        const double before = m_time;
        if (step > 0.0) {
            // A handler that switches the state makes the new one fresh again.
            const bool inclusive = m_fresh;
            // Cleared before the events go out. Clearing it afterwards would wipe the mark set by
            // a handler that entered a new state, and that state would lose the events at its
            // start.
            m_fresh = false;
            m_time += step;
            if (!FireEvents(before, m_time, inclusive)) {
                // The step ends here: `before`, `length` and the elapsed time belong to the state
                // that was left, so they must not advance the new fade or test the new state's
                // exits.
                if (IsActiveAndEnabled()) ApplyPose();
                return;
            }
            if (m_fading) {
                // The fade runs on the scaled step: at speed 2 a fade of 0.5 seconds is over after
                // 0.25.
                m_fadeElapsed += static_cast<float>(step);
                if (m_fadeElapsed >= m_fadeDuration) m_fading = false;
            }
        }
        // Transitions wait for a fade to finish, but are checked in the very step that finishes
        // it. With a step of 0 both bounds are equal, so no exit time can pass and only
        // transitions without one may fire. The tolerance lets a step that ends a hair short of an
        // exit time still reach it.
        if (!m_fading)
            CheckTransitions((before + Time::kReachTolerance) / length,
                             (m_time + Time::kReachTolerance) / length);
    }
    ApplyPose();
}

bool Animator::FireEvents(double from, double to, bool inclusive) {
    const AnimationClip& clip = Current()->clip;
    if (clip.events.empty()) return true;
    // Remembered before any handler runs, for Dispatch to compare against.
    const std::uint64_t serial = m_serial;
    const double length = clip.length;
    // The window is shifted by the tolerance, so steps stay back to back and an event is met once.
    double lo = inclusive ? from - Time::kReachTolerance : from + Time::kReachTolerance;
    const double hi = to + Time::kReachTolerance;
    // Keeps the latest 64 passes: with a clip of 0.01 seconds and a step of 1 second, the window
    // shrinks from 100 passes to the last 0.64 seconds. The cut end is exclusive, so an event
    // lying on it does not fire one time too many.
    if (clip.loop && hi - lo > kMaxEventPasses * length) {
        lo = hi - kMaxEventPasses * length;
        inclusive = false;
    }
    auto inRange = [&](double t) { return (inclusive ? lo <= t : lo < t) && t <= hi; };
    // A looping clip is unrolled: pass k puts an event at k * length + time. For length 1 and an
    // event at 0.2, a step from 0.9 to 1.3 tries 0.2 and 1.2 and fires the second. A clip that
    // does not loop has pass 0 only.
    const double firstPass = clip.loop ? std::floor(lo / length) : 0.0;
    const double lastPass = clip.loop ? std::floor(hi / length) : 0.0;
    // Counted apart from the pass number, which past 2^53 does not change when one is added.
    for (int k = 0; k <= kMaxEventPasses && firstPass + k <= lastPass; ++k) {
        const double pass = firstPass + k;
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            const AnimationEvent& e = clip.events[i];
            // Returns at once on false, because the handler may have replaced the controller and
            // with it the clip being walked.
            if (inRange(pass * length + e.time) && !Dispatch(e.value, serial)) return false;
        }
    }
    return true;
}

bool Animator::Dispatch(int value, std::uint64_t serial) {
    const Node* node = GetNode();
    // By index: a handler may add components to this node.
    for (std::size_t i = 0; i < node->Components().size(); ++i)
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(node->Components()[i].get()))
            receiver->OnAnimationEvent(value);
    // Asked after all receivers have had the event, so a switch made by the first does not keep it
    // from the others.
    return m_serial == serial && IsActiveAndEnabled();
}

bool Animator::Holds(const AnimatorTransition& t) const {
    const auto& params = m_controller->Parameters();
    // All conditions must hold; an empty list holds, which leaves the decision to the exit time.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = m_values[static_cast<std::size_t>(c.parameter)];
        const AnimatorParameterType type = params[static_cast<std::size_t>(c.parameter)].type;
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::Set:
            holds = v.flag;
            break;
        case ConditionMode::Equals:
            // Bools live in flag and numbers in number, so the parameter's type picks the field.
            // Ints are compared as floats, both sides having been converted the same way.
            holds = type == AnimatorParameterType::Bool ? v.flag == c.flag : v.number == c.number;
            break;
        case ConditionMode::Greater:
            holds = v.number > c.number;
            break;
        case ConditionMode::Less:
            holds = v.number < c.number;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::CheckTransitions(double fromNormalized, double toNormalized) {
    const bool loop = Current()->clip.loop;
    for (const AnimatorTransition& t : m_controller->Transitions()) {
        // The first transition that fits wins, so list order is priority; the graph reader puts
        // those from any state in front.
        if (t.from >= 0 && t.from != m_state) continue;
        // From any state, only a trigger (which the transition uses up) may restart the current state.
        if (t.from < 0 && t.to == m_state && !t.consumesTrigger) continue;
        if (t.exitTime && !Passed(fromNormalized, toNormalized, *t.exitTime, loop)) continue;
        if (!Holds(t)) continue;
        const auto& params = m_controller->Parameters();
        // Uses up only the triggers this transition tested, and only once it is sure to fire. A
        // trigger that merely held while another condition failed stays set for a later check.
        for (const AnimatorCondition& c : t.conditions)
            if (params[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                m_values[static_cast<std::size_t>(c.parameter)].flag = false;
        // The new state starts at 0; what is left of this step is not carried over.
        Switch(t.to, t.duration, 0.0f);
        return;
    }
}

float Animator::ClipTime() const {
    const AnimationClip& clip = Current()->clip;
    // A loop wraps: 2.5 seconds into a clip of 2 samples at 0.5. Otherwise the time stops at the
    // length, which holds the last pose.
    if (clip.loop)
        return static_cast<float>(std::fmod(std::max(0.0, m_time), static_cast<double>(clip.length)));
    return static_cast<float>(std::clamp(m_time, 0.0, static_cast<double>(clip.length)));
}

void Animator::ApplyPose() {
    if (m_channels.empty()) return;
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        const Channel& c = m_channels[i];
        // Starts from the defaults so that properties this state does not animate go back to them,
        // and during a fade blend back.
        m_pose[i].vector = c.defaultVector;
        m_pose[i].rotation = c.defaultRotation;
    }
    const float time = ClipTime();
    // If one state has two curves for the same channel, the later one wins.
    for (const Binding& b : m_bindings[static_cast<std::size_t>(m_state)]) {
        Pose& p = m_pose[static_cast<std::size_t>(b.channel)];
        if (b.curve->property == CurveProperty::Rotation)
            p.rotation = b.curve->SampleRotation(time);
        else
            p.vector = b.curve->SampleVector(time);
    }
    // 0.1 seconds into a fade of 0.4 gives weight 0.25, so a value going from 0 to 8 shows 2. The
    // division is reached only while fading, when the duration is above 0.
    const float w = m_fading ? std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f) : 1.0f;
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        const Channel& c = m_channels[i];
        Pose p = m_pose[i];
        if (w < 1.0f) {
            p.vector = m_fadeFrom[i].vector * (1.0f - w) + p.vector * w;
            p.rotation = glm::slerp(m_fadeFrom[i].rotation, p.rotation, w);
        }
        SetProperty(c, p.vector, p.rotation);
    }
}

// Shared lookup of the setters and getters. A missing graph, unknown name or wrong type is logged
// and gives -1, on which setters do nothing and getters return false or 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* what) const {
    if (!m_controller) {
        Log::Warning("Animator on " + NodeLabel(GetNode()) + ": no graph for " + what + " \"" +
                     std::string(name) + "\"");
        return -1;
    }
    const int index = m_controller->FindParameter(name);
    if (index < 0) {
        Log::Warning("Animator on " + NodeLabel(GetNode()) + ": graph \"" + m_controller->path +
                     "\" has no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const AnimatorParameterType actual = m_controller->Parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        Log::Warning("Animator on " + NodeLabel(GetNode()) + ": parameter \"" + std::string(name) + "\" is " +
                     ParameterTypeName(actual) + ", not " + ParameterTypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        m_values[static_cast<std::size_t>(i)].flag = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, which is exact up to 16777216; 16777217 would read back as 16777216.
    if (const int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        m_values[static_cast<std::size_t>(i)].number = static_cast<float>(value);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        m_values[static_cast<std::size_t>(i)].number = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        m_values[static_cast<std::size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        m_values[static_cast<std::size_t>(i)].flag = false;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && m_values[static_cast<std::size_t>(i)].flag;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(m_values[static_cast<std::size_t>(i)].number) : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? m_values[static_cast<std::size_t>(i)].number : 0.0f;
}

void Animator::SetSpeed(float speed) {
    if (speed < 0.0f) {
        Log::Warning("Animator on " + NodeLabel(GetNode()) + ": speed " + std::to_string(speed) +
                     " is below 0; it plays as 0");
        // Time must not run backwards: the event window and the exit test both take `from` as the
        // earlier end.
        speed = 0.0f;
    }
    m_speed = speed;
}

void Animator::Rebind() {
    // Puts the nodes back at once, without waiting for an Evaluate; channels and bindings are
    // kept, so their defaults remain those of the first bind.
    RestoreDefaults();
    ResetParameters();
    m_fading = false;
    Enter(m_controller ? m_controller->DefaultState() : -1, 0.0f);
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    const AnimatorState* s = Current();
    if (!s) return {};
    // The name is a view into the graph, so it must not be kept beyond the controller. 3 seconds
    // into a clip of 2 gives a normalised time of 1.5.
    return {s->name, static_cast<float>(m_time / s->clip.length), s->clip.length, s->clip.loop};
}

} // namespace engine
