/*
 * Loads animator graphs from JSON, checks them and answers lookups by name. Load asks a cache by
 * path, and on a miss the text goes through FromJson to AnimatorGraphReader, which fills an empty
 * graph. The reader takes parameters first, then states, then transitions, because the later parts
 * turn names into indices of the earlier ones. Any problem inside is thrown as an exception and
 * caught in FromJson, which logs it and returns null, so callers get a complete graph or none. The
 * checks made here are what lets the animator divide by clip lengths and index by stored numbers
 * without testing them again.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/assets/Assets.h"
#include "engine/assets/AuthoredKeys.h"
#include "engine/assets/ResourceCache.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/util/Charconv.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

namespace engine {

using json = nlohmann::json;

namespace {

// A graph problem; the message says where.
struct GraphError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
ResourceCache<AnimatorController>& Cache() {
    static ResourceCache<AnimatorController> cache;
    return cache;
}

// Marked as not returning, so the readers can go on after a failed check as if it had held, for
// instance by dereferencing what was just tested.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw GraphError(where + ": " + what);
}

// Returns a reference into `obj`, so the parsed document must outlive its use.
const json& Require(const json& obj, const char* key, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) Fail(where, std::string("\"") + key + "\" is missing");
    return *it;
}

std::string String(const json& obj, const char* key, const std::string& where) {
    const json& j = Require(obj, key, where);
    // Empty texts are refused along with other types, so names, types and modes read through here
    // are never blank.
    if (!j.is_string() || j.get<std::string>().empty())
        Fail(where, std::string("\"") + key + "\" must be a non-empty text");
    return j.get<std::string>();
}

// A float can hold it: a larger number would become infinite, and an infinite clip length makes the
// clip's time 0 * inf, not a number.
bool FitsFloat(const json& j) {
    // Tested after the conversion: 1e39 is finite as a double but becomes infinite as a float.
    return j.is_number() && std::isfinite(j.get<float>());
}

float Number(const json& j, const std::string& where, const char* key) {
    // Checked apart from the range so that the message tells a wrong type from a number that is
    // too large.
    if (!j.is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    if (!FitsFloat(j)) Fail(where, std::string("\"") + key + "\" is out of range");
    return j.get<float>();
}

const json& Array(const json& obj, const char* key, const std::string& where) {
    // Static because a reference to it is returned. A missing list thus reads as an empty one,
    // while a value of another type is an error.
    static const json empty = json::array();
    const auto it = obj.find(key);
    if (it == obj.end()) return empty;
    if (!it->is_array()) Fail(where, std::string("\"") + key + "\" must be an array");
    return *it;
}

// Shortest text that reads back as the same number.
std::string Text(float v) {
    char buf[32];
    const auto r = engine::ToChars(buf, buf + sizeof buf, v);
    // The text ends at r.ptr; the buffer has no terminating zero to rely on.
    return std::string(buf, r.ptr);
}

} // namespace

// Reads the JSON form of a graph into an AnimatorController, failing on the first problem. Keys it
// does not read are reported with their JSON path and do not stop it.
class AnimatorGraphReader {
public:
    // Holds the graph by reference and fills it in place; after a failure it is left half filled,
    // and FromJson drops it.
    AnimatorGraphReader(AnimatorController& graph, std::string file)
        : m_graph(graph), m_file(std::move(file)) {}

    void Read(const json& root) {
        if (!root.is_object()) Fail("graph", "must be an object");
        CheckKeys(root, {"parameters", "states", "transitions", "defaultState"}, "");
        int index = 0;
        // Parameters come before transitions because each condition is resolved to a parameter
        // index at once.
        for (const json& p : Array(root, "parameters", "graph"))
            ReadParameter(p, Item("/parameters", index++));
        const json& states = Array(root, "states", "graph");
        // Needed because the animator enters the default state and has to find one there.
        if (states.empty()) Fail("graph", "\"states\" must list at least one state");
        index = 0;
        for (const json& s : states) ReadState(s, Item("/states", index++));
        // Only possible once all states are read. Without the key, the graph keeps the default
        // index it was built with.
        if (root.contains("defaultState")) {
            const std::string name = String(root, "defaultState", "graph");
            m_graph.m_defaultState = m_graph.FindState(name);
            if (m_graph.m_defaultState < 0) Fail("graph", "default state \"" + name + "\" does not exist");
        }
        // The animator follows the first transition that fits, so those from any state are
        // gathered apart and put in front. File order A->B, *->C, B->A becomes *->C, A->B, B->A;
        // within each group the file's order is kept.
        std::vector<AnimatorTransition> fromAny, fromState;
        index = 0;
        for (const json& t : Array(root, "transitions", "graph")) {
            const std::string pointer = Item("/transitions", index);
            // The index is raised here, after `pointer` has used it, so both name the same item.
            AnimatorTransition read = ReadTransition(t, "transition " + std::to_string(index++), pointer);
            (read.from < 0 ? fromAny : fromState).push_back(std::move(read));
        }
        m_graph.m_transitions = std::move(fromAny);
        m_graph.m_transitions.insert(m_graph.m_transitions.end(), fromState.begin(), fromState.end());
    }

private:
    static std::string Item(const std::string& pointer, int index) {
        return AuthoredKeys::Child(pointer, static_cast<std::size_t>(index));
    }
    // Unknown keys are only reported. A misspelt optional key therefore leaves its default in
    // place, while a misspelt required one also fails as missing.
    void CheckKeys(const json& obj, std::initializer_list<std::string_view> known,
                   const std::string& pointer) const {
        AuthoredKeys::Report(obj, known, m_file, pointer);
    }

    void ReadParameter(const json& p, const std::string& pointer) {
        // Until the name is known, messages count by position; the size of the list is the index
        // this parameter will get.
        const std::string where = "parameter " + std::to_string(m_graph.m_parameters.size());
        if (!p.is_object()) Fail(where, "must be an object");
        AnimatorParameter param;
        param.name = String(p, "name", where);
        const std::string at = "parameter \"" + param.name + "\"";
        CheckKeys(p, {"name", "type", "default"}, pointer);
        // Tested before the parameter is added, or it would find itself. Lookups return the first
        // match, so a second one of the same name could never be reached.
        if (m_graph.FindParameter(param.name) >= 0) Fail(at, "is declared twice");
        const std::string type = String(p, "type", at);
        // Null stands for no default given, which the branches below read as false or 0.
        const json* value = p.contains("default") ? &p.at("default") : nullptr;
        if (type == "bool") {
            param.type = AnimatorParameterType::Bool;
            if (value && !value->is_boolean()) Fail(at, "\"default\" must be true or false");
            param.flag = value && value->get<bool>();
        } else if (type == "int") {
            param.type = AnimatorParameterType::Int;
            // The test goes by how the number is written: 3 is accepted, 3.0 is not.
            if (value && !value->is_number_integer()) Fail(at, "\"default\" must be a whole number");
            param.number = value ? static_cast<float>(value->get<int>()) : 0.0f;
        } else if (type == "float") {
            param.type = AnimatorParameterType::Float;
            param.number = value ? Number(*value, at, "default") : 0.0f;
        } else if (type == "trigger") {
            param.type = AnimatorParameterType::Trigger;
            // Refused even when it is false, since a trigger is an event and not a stored setting.
            if (value) Fail(at, "a trigger has no default");
        } else {
            Fail(at, "type \"" + type + "\" is not bool, int, float or trigger");
        }
        // The position in this list is the parameter's number from now on: conditions store it and
        // each animator lays out its values in the same order.
        m_graph.m_parameters.push_back(std::move(param));
    }

    void ReadState(const json& s, const std::string& pointer) {
        const std::string where = "state " + std::to_string(m_graph.m_states.size());
        if (!s.is_object()) Fail(where, "must be an object");
        AnimatorState state;
        state.name = String(s, "name", where);
        const std::string at = "state \"" + state.name + "\"";
        CheckKeys(s, {"name", "length", "loop", "curves", "events"}, pointer);
        if (m_graph.FindState(state.name) >= 0) Fail(at, "is declared twice");
        AnimationClip& clip = state.clip;
        // Read before curves and events, whose times are checked against it.
        clip.length = Number(Require(s, "length", at), at, "length");
        // A length of 0 would make the animator divide by zero when it turns seconds into
        // normalised time.
        if (!(clip.length > 0.0f)) Fail(at, "\"length\" must be above 0");
        if (s.contains("loop")) {
            if (!s.at("loop").is_boolean()) Fail(at, "\"loop\" must be true or false");
            clip.loop = s.at("loop").get<bool>();
        }
        int index = 0;
        for (const json& c : Array(s, "curves", at))
            clip.curves.push_back(ReadCurve(c, clip.length, at, Item(pointer + "/curves", index++)));
        index = 0;
        for (const json& e : Array(s, "events", at)) {
            // Has to precede CheckKeys and Require, which look up keys in an object.
            if (!e.is_object()) Fail(at, "an event must be an object");
            CheckKeys(e, {"time", "value"}, Item(pointer + "/events", index++));
            AnimationEvent event;
            event.time = Number(Require(e, "time", at + " event"), at + " event", "time");
            // Both ends are allowed: in a clip of 2 seconds, 0 and 2 pass and 2.1 fails.
            if (event.time < 0.0f || event.time > clip.length)
                Fail(at, "event time " + Text(event.time) + " is outside the clip");
            const json& value = Require(e, "value", at + " event");
            if (!value.is_number_integer()) Fail(at, "event \"value\" must be a whole number");
            event.value = value.get<int>();
            clip.events.push_back(event);
        }
        // The animator fires events in list order, so they are put in time order here. The stable
        // sort keeps events at the same time in the order they were written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        // Added only when complete, so a state's index is its place in the file and the duplicate
        // test sees only earlier states.
        m_graph.m_states.push_back(std::move(state));
    }

    AnimationCurve ReadCurve(const json& c, float length, const std::string& state,
                             const std::string& pointer) const {
        if (!c.is_object()) Fail(state, "a curve must be an object");
        AnimationCurve curve;
        const auto pathIt = c.find("path");
        if (pathIt != c.end() && !pathIt->is_string()) Fail(state, "a curve \"path\" must be a text");
        // A missing path and an empty one mean the same: the animator's own node.
        curve.path = pathIt != c.end() ? pathIt->get<std::string>() : std::string();
        const std::string at = state + " curve \"" + curve.path + "\"";
        CheckKeys(c, {"path", "property", "keys"}, pointer);
        const std::string property = String(c, "property", at);
        if (property == "position")
            curve.property = CurveProperty::Position;
        else if (property == "rotation")
            curve.property = CurveProperty::Rotation;
        else if (property == "scale")
            curve.property = CurveProperty::Scale;
        else if (property == "alpha")
            curve.property = CurveProperty::Alpha;
        else if (property == "color")
            curve.property = CurveProperty::Color;
        else if (property == "active")
            curve.property = CurveProperty::Active;
        else
            Fail(at,
                 "property \"" + property + "\" is not position, rotation, scale, alpha, color or active");
        // Alpha and the active flag are one number a key; the others three.
        const bool single = curve.property == CurveProperty::Alpha || curve.property == CurveProperty::Active;
        // The time counts as an element too: [0.5, 1] has 2 and [0.5, 1, 2, 3] has 4.
        const std::size_t keySize = single ? 2 : 4;
        const json& keys = Require(c, "keys", at);
        // Guarantees that a curve has something to sample at any time.
        if (!keys.is_array() || keys.empty()) Fail(at, "\"keys\" must list at least one key");
        for (const json& k : keys) {
            // The size is tested before the elements are, so the fixed indices below exist, and
            // FitsFloat also refuses anything that is not a number, so the conversions below
            // succeed.
            if (!k.is_array() || k.size() != keySize || !std::all_of(k.begin(), k.end(), FitsFloat))
                Fail(at, single ? "each key must be [time, value]" : "each key must be [time, x, y, z]");
            const float time = k[0].get<float>();
            if (time < 0.0f || time > length) Fail(at, "key time " + Text(time) + " is outside the clip");
            // Strictly rising: 0, 0.5, 0.5 is refused as well as 0.5, 0.2. Two keys at one time
            // would leave no span to interpolate over.
            if (!curve.times.empty() && time <= curve.times.back()) Fail(at, "key times must go up");
            // One-number keys go into x, where the animator looks for alpha and the active flag.
            const glm::vec3 v = single ? glm::vec3(k[1].get<float>(), 0.0f, 0.0f)
                                       : glm::vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
            curve.times.push_back(time);
            // Each curve fills one of the two lists, in step with times, so key i has its value at
            // index i. Rotations are written as angles and converted once here, so that playback
            // can work on quaternions.
            if (curve.property == CurveProperty::Rotation)
                curve.rotations.push_back(EulerToQuat(v));
            else
                curve.values.push_back(v);
        }
        return curve;
    }

    AnimatorTransition ReadTransition(const json& t, const std::string& where, const std::string& pointer) {
        if (!t.is_object()) Fail(where, "must be an object");
        CheckKeys(t, {"from", "to", "conditions", "exitTime", "duration"}, pointer);
        AnimatorTransition tr;
        const std::string from = String(t, "from", where);
        const std::string to = String(t, "to", where);
        const std::string at = "transition " + from + " -> " + to;
        // An index of -1 means any state, which is also what FindState returns for an unknown
        // name; the next check tells the two apart by the text. A state named "*" can therefore
        // not be used as a source.
        tr.from = from == "*" ? -1 : m_graph.FindState(from);
        if (from != "*" && tr.from < 0) Fail(at, "state \"" + from + "\" does not exist");
        tr.to = m_graph.FindState(to);
        // Unlike the source, the target has no wildcard, so -1 is always an error here.
        if (tr.to < 0) Fail(at, "state \"" + to + "\" does not exist");
        if (t.contains("exitTime")) {
            // In clip lengths, not seconds: 0.5 in a clip of 4 seconds is reached after 2. Values
            // above 1 are accepted and are met after that many lengths.
            tr.exitTime = Number(t.at("exitTime"), at, "exitTime");
            if (*tr.exitTime < 0.0f) Fail(at, "\"exitTime\" must not be negative");
        }
        if (t.contains("duration")) {
            // In seconds; 0 gives a cut instead of a fade.
            tr.duration = Number(t.at("duration"), at, "duration");
            if (tr.duration < 0.0f) Fail(at, "\"duration\" must not be negative");
        }
        int index = 0;
        // `tr` is passed along because a trigger condition also marks the transition itself.
        for (const json& c : Array(t, "conditions", at))
            tr.conditions.push_back(ReadCondition(c, at, tr, Item(pointer + "/conditions", index++)));
        // It would fire on every update.
        if (tr.conditions.empty() && !tr.exitTime) Fail(at, "needs conditions or an exit time");
        return tr;
    }

    AnimatorCondition ReadCondition(const json& c, const std::string& transition, AnimatorTransition& tr,
                                    const std::string& pointer) {
        if (!c.is_object()) Fail(transition, "a condition must be an object");
        CheckKeys(c, {"parameter", "mode", "value"}, pointer);
        AnimatorCondition cond;
        const std::string name = String(c, "parameter", transition);
        const std::string at = transition + " condition on \"" + name + "\"";
        // Stored as an index, so checking a condition at run time needs no search by name.
        cond.parameter = m_graph.FindParameter(name);
        if (cond.parameter < 0) Fail(at, "parameter does not exist");
        const AnimatorParameterType type =
            m_graph.m_parameters[static_cast<std::size_t>(cond.parameter)].type;
        // An empty mode stands for a missing key, as String refuses empty text. It passes for a
        // trigger and fails for the other types.
        const std::string mode = c.contains("mode") ? String(c, "mode", at) : std::string();
        const json* value = c.contains("value") ? &c.at("value") : nullptr;
        switch (type) {
        case AnimatorParameterType::Trigger:
            if (!mode.empty() && mode != "set") Fail(at, "a trigger condition has mode \"set\" or none");
            if (value) Fail(at, "a trigger condition has no value");
            cond.mode = ConditionMode::Set;
            // Lets a transition from any state restart the state it leads to: the trigger is used
            // up, so it cannot repeat on every update.
            tr.consumesTrigger = true;
            break;
        case AnimatorParameterType::Bool:
            // The mode has to be written out although bools have just this one.
            if (mode != "equals") Fail(at, "a bool condition has mode \"equals\"");
            if (!value || !value->is_boolean()) Fail(at, "a bool condition needs \"value\" true or false");
            cond.mode = ConditionMode::Equals;
            cond.flag = value->get<bool>();
            break;
        case AnimatorParameterType::Int:
            if (mode == "equals")
                cond.mode = ConditionMode::Equals;
            else if (mode == "greater")
                cond.mode = ConditionMode::Greater;
            else if (mode == "less")
                cond.mode = ConditionMode::Less;
            else
                Fail(at, "an int condition has mode \"equals\", \"greater\" or \"less\"");
            if (!value || !value->is_number_integer())
                Fail(at, "an int condition needs a whole-number \"value\"");
            // Converted just as Animator::SetInteger converts its argument, so equal whole numbers
            // stay equal when compared as floats.
            cond.number = static_cast<float>(value->get<int>());
            break;
        case AnimatorParameterType::Float:
            // Equality is not offered for floats, where a tiny rounding difference would keep it
            // from ever holding.
            if (mode == "greater")
                cond.mode = ConditionMode::Greater;
            else if (mode == "less")
                cond.mode = ConditionMode::Less;
            else
                Fail(at, "a float condition has mode \"greater\" or \"less\"");
            if (!value) Fail(at, "a float condition needs a \"value\"");
            cond.number = Number(*value, at, "value");
            break;
        }
        return cond;
    }

    AnimatorController& m_graph;
    std::string m_file;
};

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    // Animators that load the same path can share one graph, which works because what is playing
    // and the parameter values live in each Animator.
    return Cache().Get(path, [](const std::string& p) -> std::shared_ptr<AnimatorController> {
        const std::optional<std::string> text = Assets::ReadText(p, ".json");
        // The path is given without its extension. A text that cannot be read yields null, just
        // like a faulty graph.
        return text ? FromJson(*text, p) : nullptr;
    });
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 const std::string& path) {
    // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value
    // and gets its own message.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Log::Error("Animator graph \"" + path + "\": not valid JSON");
        return nullptr;
    }
    auto graph = std::make_shared<AnimatorController>();
    // Set before reading, since the animator puts it in its warnings about this graph.
    graph->path = path;
    try {
        AnimatorGraphReader(*graph, path + ".json").Read(root);
    } catch (const GraphError& e) {
        Log::Error("Animator graph \"" + path + "\": " + e.what());
        return nullptr;
    } catch (const json::exception& e) {
        // A number out of range for its type, and the like.
        Log::Error("Animator graph \"" + path + "\": " + e.what());
        return nullptr;
    }
    return graph;
}

// Exact, case-sensitive search from the front. The index stays good because states are only
// appended while reading. The reader also calls this on a partly filled graph to find duplicates.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works like FindState; the index serves both the graph's list and an animator's values.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
