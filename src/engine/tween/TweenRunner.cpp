/*
 * Moves a pool of tweens forward in time and writes the resulting values to nodes and setters.
 * Tick adds the frame's time to the top-level tweens and hands each to Goto, which takes the start
 * value through Begin on the first step past the delay, then draws through Render and detects
 * completion. A sequence goes through AdvanceSequence, Segment and Pass instead, which call Goto
 * again for its children. Callbacks may kill or create tweens at nearly any point, so Goto and the
 * sequence steps check Acting after running one. The shared m_depth counter keeps killed slots out
 * of the free list until the outermost update has returned.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Before the first update of a sequence pass: callbacks at time 0 still lie ahead.
constexpr double kBefore = -1.0;

// Values of different types are widened to a dvec4 with the unused components at zero, so a slot
// needs one from/to pair and one Mix for them all. Single-axis tweens use x, whichever axis they
// move.
glm::dvec4 ToD(float v) {
    return {v, 0, 0, 0};
}
glm::dvec4 ToD(double v) {
    return {v, 0, 0, 0};
}
glm::dvec4 ToD(const glm::vec2& v) {
    return {v.x, v.y, 0, 0};
}
glm::dvec4 ToD(const glm::vec3& v) {
    return {v.x, v.y, v.z, 0};
}
glm::dvec4 ToD(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

// T appears only in the return type, so callers have to name it, as in FromD<T>(...).
template <class T>
T FromD(const glm::dvec4& v);
template <>
float FromD(const glm::dvec4& v) {
    return static_cast<float>(v.x);
}
template <>
double FromD(const glm::dvec4& v) {
    return v.x;
}
template <>
glm::vec2 FromD(const glm::dvec4& v) {
    return glm::vec2(v);
}
template <>
glm::vec3 FromD(const glm::dvec4& v) {
    return glm::vec3(v);
}
template <>
glm::vec4 FromD(const glm::dvec4& v) {
    return glm::vec4(v);
}

// a(1-t) + bt gives a at 0 and b at 1 exactly.
glm::dvec4 Mix(const glm::dvec4& a, const glm::dvec4& b, double t) {
    return a * (1.0 - t) + b * t;
}

glm::vec3 Vec3(const glm::dvec4& v) {
    return glm::vec3(v);
}

// Turns `v` by a random angle up to `degrees` about a random axis across it.
glm::vec3 Deviate(const glm::vec3& v, float degrees) {
    // The cross product is perpendicular to v but vanishes when the random direction is parallel
    // to it. The y axis is tried next, and if v lies along y as well, x is perpendicular to it.
    // Without these fallbacks normalize would divide by zero.
    glm::vec3 axis = glm::cross(v, Random::OnUnitSphere());
    if (glm::length(axis) < 1e-4f) axis = glm::cross(v, glm::vec3(0, 1, 0));
    if (glm::length(axis) < 1e-4f) axis = glm::vec3(1, 0, 0);
    return glm::angleAxis(glm::radians(Random::Range(0.0f, degrees)), glm::normalize(axis)) * v;
}

// Offsets of a shake: out to one side and the other, `vibrato` times, then back to exactly zero.
void BuildShake(TweenSlot& s) {
    // With vibrato 10 there are 20 extremes and, with the zero at each end, 22 offsets. Fading
    // then runs from 1 - 1/21 (about 0.95) at the first extreme to 1/21 (about 0.05) at the last.
    const int extremes = 2 * std::max(1, s.vibrato);
    s.shakeOffsets.clear();
    s.shakeOffsets.emplace_back(0.0f);
    glm::vec3 direction = Random::OnUnitSphere();
    for (int i = 1; i <= extremes; ++i) {
        if (i > 1) direction = Deviate(-direction, s.randomness);
        const float amplitude =
            s.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(extremes + 1) : 1.0f;
        s.shakeOffsets.push_back(direction * s.shakeStrength * amplitude);
    }
    s.shakeOffsets.emplace_back(0.0f);
}

glm::vec3 ShakeOffset(const TweenSlot& s, double u) {
    // Offsets are spread evenly over u and joined by straight lines. With 22 offsets there are 21
    // segments, so u = 0.5 gives x = 10.5, halfway between offsets 10 and 11. An empty list gives
    // -1 segments and no offset.
    const int segments = static_cast<int>(s.shakeOffsets.size()) - 1;
    if (segments <= 0 || u >= 1.0) return glm::vec3(0.0f);
    const double x = std::max(0.0, u) * segments;
    // The cap keeps k + 1 inside the list even if x rounds up to the segment count.
    const int k = std::min(static_cast<int>(x), segments - 1);
    const float f = static_cast<float>(x - k);
    const glm::vec3& a = s.shakeOffsets[static_cast<std::size_t>(k)];
    const glm::vec3& b = s.shakeOffsets[static_cast<std::size_t>(k + 1)];
    return a * (1.0f - f) + b * f;
}

// One arc per jump: 0 at each landing, 1 at the peak.
double JumpArc(double u, int jumps) {
    // For 2 jumps, u = 0.25 gives x = 0.5 and the peak value 1, while u = 0.5 gives x = 1, whose
    // fraction 0 is a landing. At u = 1 the fraction is 0 too, so the arc adds nothing at the end.
    const double x = std::clamp(u, 0.0, 1.0) * std::max(1, jumps);
    const double f = x - std::floor(x);
    return 4.0 * f * (1.0 - f);
}

bool IsOdd(long long i) {
    return (i & 1) != 0;
}

// The zero-based loop a time falls in. The position is already mirrored for a backward yoyo loop.
struct Position {
    long long iteration;
    double position; // within one loop, [0, duration]
};

// Here t excludes the delay. With duration 2 and 3 loops, t = 3.5 is loop 1 at 1.5, or at 0.5 for
// a yoyo. From t = 6 on it stays at the end of loop 2 instead of wrapping to 0. A yoyo with an
// even loop count therefore finishes at position 0.
Position PositionAt(const TweenSlot& s, double t) {
    const double length = s.duration;
    if (length <= 0.0) return {0, 0.0};
    long long i = 0;
    double p = 0.0;
    if (s.loops >= 0 && t >= length * s.loops) {
        i = std::max(0, s.loops - 1);
        p = length;
    } else {
        // A time just short of a loop boundary counts as the next loop. The subtraction below can
        // then come out slightly negative, hence its clamp to 0.
        i = static_cast<long long>(std::floor((t + Time::kReachTolerance) / length));
        p = std::max(0.0, t - static_cast<double>(i) * length);
    }
    if (s.loopType == LoopType::Yoyo && IsOdd(i)) p = length - p;
    return {i, p};
}

} // namespace

TweenRunner& TweenRunner::Instance() {
    static TweenRunner runner;
    return runner;
}

TweenRunner::TweenRunner() {
    Engine::RegisterSystem(Phase::Tweens, this);
}

Tween TweenRunner::Create(TweenKind kind, float duration) {
    if (m_free.empty()) {
        // Slots are held by pointer so that their addresses survive growth of m_slots. Goto and
        // its helpers keep TweenSlot references while callbacks may create more tweens.
        m_slots.push_back(std::make_unique<TweenSlot>());
        m_slots.back()->index = static_cast<std::uint32_t>(m_slots.size() - 1);
        // Room for a shake of the default vibrato, so that the first one in a reused slot allocates nothing.
        m_slots.back()->shakeOffsets.reserve(2 * TweenSlot{}.vibrato + 2);
        m_free.push_back(m_slots.back()->index);
    }
    const std::uint32_t index = m_free.back();
    m_free.pop_back();
    TweenSlot& s = *m_slots[index];
    s.alive = true;
    s.kind = kind;
    s.duration = std::max(0.0f, duration);
    // A shake already fades its amplitude; easing its time would bunch the vibrations up.
    const bool linear =
        kind == TweenKind::Sequence || kind == TweenKind::ShakePosition || kind == TweenKind::ShakeScale;
    s.ease = linear ? Ease::Linear : Ease::OutQuad;
    const Tween handle(index, s.generation);
    // Every new tween enters the active list. Tick drops it from there once it has become nested
    // in a sequence.
    m_active.push_back(handle);
    return handle;
}

TweenSlot* TweenRunner::Get(Tween handle) {
    // A handle matches a slot only while the generations agree, so one kept from an earlier use of
    // the slot finds nothing. Generation 0 belongs to the default-constructed handle.
    if (handle.m_generation == 0 || handle.m_index >= m_slots.size()) return nullptr;
    TweenSlot& s = *m_slots[handle.m_index];
    return s.alive && s.generation == handle.m_generation ? &s : nullptr;
}

double TweenRunner::TotalTime(const TweenSlot& s) {
    // A delay of 1, a duration of 2 and 3 loops give 7. The delay is counted once, not per loop.
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

bool TweenRunner::Acting(const TweenSlot& s) {
    return s.alive && !s.node.Dead() && !s.bound.Dead();
}

bool TweenRunner::Call(TweenSlot& slot, const std::function<void()>& callback) {
    if (callback) {
        // While the depth is raised, a kill inside the callback only queues the slot. Freeing it
        // at once would destroy the std::function that is still running.
        ++m_depth;
        callback();
        --m_depth;
    }
    return Acting(slot);
}

// Runs once per tween, before OnStart. Goto has checked Acting by then, and reading the start
// value this late lets tweens placed one after another continue from where the previous one left
// the node.
void TweenRunner::Begin(TweenSlot& s) {
    Node* n = s.node.Get();
    switch (s.kind) {
    case TweenKind::Value:
        if (!s.hasFrom)
            std::visit(
                [&s](auto& a) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                        if (a.get) s.from = ToD(a.get());
                },
                s.access);
        break;
    case TweenKind::Move:
    case TweenKind::Jump:
        if (!s.hasFrom) s.from = ToD(n->Position());
        break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
        if (!s.hasFrom) s.from = ToD(n->LocalPosition());
        break;
    case TweenKind::MoveAxis:
        if (!s.hasFrom) s.from.x = n->Position()[s.axis];
        break;
    case TweenKind::LocalMoveAxis:
        if (!s.hasFrom) s.from.x = n->LocalPosition()[s.axis];
        break;
    case TweenKind::Path:
        // The curve can't be built earlier because its first point is the start position, known
        // only now.
        s.path.Build(s.hasFrom ? Vec3(s.from) : n->Position(), s.pathPoints);
        break;
    case TweenKind::Rotate:
        if (!s.hasFrom) s.fromRotation = n->Rotation();
        break;
    case TweenKind::LocalRotate:
        if (!s.hasFrom) s.fromRotation = n->LocalRotation();
        break;
    case TweenKind::Scale:
        if (!s.hasFrom) s.from = ToD(n->LocalScale());
        break;
    case TweenKind::ShakePosition:
        if (!s.hasFrom) s.from = ToD(n->LocalPosition());
        // The swings are drawn once here, so all loops of a shake repeat the same offsets.
        BuildShake(s);
        break;
    case TweenKind::ShakeScale:
        if (!s.hasFrom) s.from = ToD(n->LocalScale());
        BuildShake(s);
        break;
    case TweenKind::Sequence:
        // The sort is stable so that items at the same time keep the order in which they were
        // added. Pass relies on this order. The duration below can only grow: a child at 1 with
        // delay 0.5 and duration 2 stretches it to at least 3.5.
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.time < b.time; });
        // A nested tween may have been given a delay or loops after it was added.
        for (const SequenceItem& item : s.items)
            if (!item.callback)
                s.duration =
                    static_cast<float>(std::max<double>(s.duration, item.time + TotalTime(At(item.tween))));
        break;
    }
}

void TweenRunner::Render(TweenSlot& s, double position) {
    // A tween without duration goes straight to its end value, which also avoids dividing by zero.
    const double u = s.duration > 0.0f ? position / s.duration : 1.0;
    const double e = EaseValue(s.ease, static_cast<float>(u));
    Node* n = s.node.Get();
    switch (s.kind) {
    case TweenKind::Value:
        std::visit(
            [&](auto& a) {
                using A = std::decay_t<decltype(a)>;
                // The empty alternative has no getter or setter, so its branch must be dropped at
                // compile time.
                if constexpr (!std::is_same_v<A, std::monostate>) {
                    using T = std::decay_t<decltype(a.get())>;
                    if (a.set) a.set(FromD<T>(Mix(s.from, s.to, e)));
                }
            },
            s.access);
        break;
    case TweenKind::Move:
        n->SetPosition(Vec3(Mix(s.from, s.to, e)));
        break;
    case TweenKind::LocalMove:
        n->SetLocalPosition(Vec3(Mix(s.from, s.to, e)));
        break;
    case TweenKind::MoveAxis: {
        // The position is read afresh on each update and just one component replaced, so tweens of
        // different axes can run on one node together.
        glm::vec3 p = n->Position();
        p[s.axis] = static_cast<float>(Mix(s.from, s.to, e).x);
        n->SetPosition(p);
        break;
    }
    case TweenKind::LocalMoveAxis: {
        glm::vec3 p = n->LocalPosition();
        p[s.axis] = static_cast<float>(Mix(s.from, s.to, e).x);
        n->SetLocalPosition(p);
        break;
    }
    case TweenKind::Jump:
    case TweenKind::LocalJump: {
        glm::dvec4 p = Mix(s.from, s.to, e);
        // The arc follows time, not the ease, so every jump keeps its shape; it is 0 on landing.
        p.y += s.jumpPower * JumpArc(u, s.jumpCount);
        if (s.kind == TweenKind::Jump)
            n->SetPosition(Vec3(p));
        else
            n->SetLocalPosition(Vec3(p));
        break;
    }
    case TweenKind::Path: {
        const float at = static_cast<float>(e);
        n->SetPosition(s.path.At(at));
        if (s.lookAhead > 0.0f) {
            // Back and Elastic can leave [0, 1], hence the clamp. With lookAhead 0.1, progress 0.5
            // looks from 0.5 to 0.6, while 0.95 caps b at 1 and pulls a back to 0.9, so the
            // direction doesn't shrink to nothing at the end. A near-zero direction leaves the
            // rotation as it was.
            float a = std::clamp(at, 0.0f, 1.0f);
            const float b = std::min(a + s.lookAhead, 1.0f);
            a = std::max(0.0f, b - s.lookAhead);
            const glm::vec3 direction = s.path.At(b) - s.path.At(a);
            if (glm::length(direction) > 1e-6f) n->SetRotation(LookRotation(direction));
        }
        break;
    }
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
        // slerp takes the shorter arc, so a turn never unwinds through full circles.
        const glm::quat q = e >= 1.0   ? s.toRotation
                            : e <= 0.0 ? s.fromRotation
                                       : glm::slerp(s.fromRotation, s.toRotation, static_cast<float>(e));
        if (s.kind == TweenKind::Rotate)
            n->SetRotation(q);
        else
            n->SetLocalRotation(q);
        break;
    }
    case TweenKind::Scale:
        n->SetLocalScale(Vec3(Mix(s.from, s.to, e)));
        break;
    case TweenKind::ShakePosition:
        n->SetLocalPosition(Vec3(s.from) + ShakeOffset(s, e));
        break;
    case TweenKind::ShakeScale:
        n->SetLocalScale(Vec3(s.from) + ShakeOffset(s, e));
        break;
    case TweenKind::Sequence:
        break;
    }
}

// Here elapsed includes the delay. The order matters: store the time, begin, run OnStart, draw,
// run OnUpdate, then complete, leaving as soon as a callback ends the tween.
void TweenRunner::Goto(TweenSlot& s, double elapsed) {
    if (!Acting(s)) {
        // Its node went to a new owner: end without touching it or running a callback. A nested tween
        // just stands still; its sequence goes on and frees it.
        if (!s.nested) Kill(s, false);
        return;
    }
    const double previous = s.elapsed;
    // A step that lands a hair before the end is taken as the end, so completion doesn't wait
    // another frame for a rounding error.
    if (const double end = TotalTime(s); elapsed < end && elapsed >= end - Time::kReachTolerance)
        elapsed = end;
    // A sequence may send a child to the same time repeatedly, for example to its end. Returning
    // here keeps OnUpdate from running again. A tween not yet started still goes on, even with a
    // zero step.
    if (s.started && elapsed == previous) return;
    s.elapsed = elapsed;
    if (elapsed < s.delay - Time::kReachTolerance) {
        // A sequence rewound a started tween to before its start: show the start value.
        if (s.started && s.kind != TweenKind::Sequence) Render(s, 0.0);
        return;
    }
    if (!s.started) {
        s.started = true;
        Begin(s);
        if (!Call(s, s.onStart)) return;
    }
    const double t = std::max(0.0, elapsed - s.delay);
    // A previous time before the delay becomes kBefore rather than 0. A zero-length tween depends
    // on it: its total is 0, and -1 < 0 lets OnComplete run, where 0 < 0 would not.
    const double tPrevious =
        previous < s.delay - Time::kReachTolerance ? kBefore : std::max(0.0, previous - s.delay);
    if (s.kind == TweenKind::Sequence)
        AdvanceSequence(s, tPrevious, t);
    else
        Render(s, PositionAt(s, t).position);
    if (!Acting(s)) return;
    if (!Call(s, s.onUpdate)) return;
    // Read again because Begin may have lengthened a sequence. The test against tPrevious makes
    // OnComplete run on the step that crosses the end and not on later ones. Nested tweens stay
    // alive afterwards, since their sequence may loop and play them again.
    const double total = TotalTime(s) - s.delay;
    if (s.loops >= 0 && t >= total && tPrevious < total) {
        Call(s, s.onComplete);
        // Also when the callback recycled the node: the tween is over either way.
        if (s.alive && !s.nested) Kill(s, false);
    }
}

void TweenRunner::AdvanceSequence(TweenSlot& seq, double from, double to) {
    if (to < from) {
        // Rewound by an enclosing sequence: place every child, fire nothing.
        const double p = PositionAt(seq, to).position;
        // Going from last to first means that, where two children drive the same property, the
        // earlier one writes last.
        for (std::size_t i = seq.items.size(); i-- > 0;) {
            const SequenceItem& item = seq.items[i];
            if (item.callback) continue;
            TweenSlot& child = *m_slots[item.tween];
            Goto(child, std::clamp(p - item.time, 0.0, TotalTime(child)));
        }
        return;
    }
    const double length = seq.duration;
    const bool yoyo = seq.loopType == LoopType::Yoyo;
    // A restarting loop begins at kBefore so that callbacks at time 0 fire in each loop. A yoyo
    // loop begins where the last one turned: with length 3 the loops run 0 to 3, 3 to 0, 0 to 3.
    auto loopStart = [&](long long i) { return yoyo ? (IsOdd(i) ? length : 0.0) : kBefore; };
    auto loopEnd = [&](long long i) { return yoyo && IsOdd(i) ? 0.0 : length; };
    const Position end = PositionAt(seq, to);
    // All loops of an empty timeline collapse into one point. Only the first step comes from
    // kBefore, so callbacks at 0 fire once.
    if (length <= 0.0) {
        Segment(seq, from < 0.0 ? kBefore : 0.0, 0.0);
        return;
    }
    const Position start = from < 0.0 ? Position{0, kBefore} : PositionAt(seq, from);
    if (start.iteration == end.iteration) {
        Segment(seq, start.position, end.position);
        return;
    }
    // One step may span several loops. With length 2 and restarting loops, going from 1 to 5.5
    // runs 1 to 2, then -1 to 2, then -1 to 1.5.
    Segment(seq, start.position, loopEnd(start.iteration));
    for (long long i = start.iteration + 1; i < end.iteration && Acting(seq); ++i) {
        Segment(seq, loopStart(i), loopEnd(i));
    }
    if (Acting(seq)) Segment(seq, loopStart(end.iteration), end.position);
}

void TweenRunner::Segment(TweenSlot& seq, double a, double b) {
    // Split the stretch at every item boundary in it, so that one long step still runs the items'
    // starts, ends and callbacks in time order.
    const bool forward = b >= a;
    // For a callback at 1 and a child lasting from 1 to 3, a step from 0 to 4 becomes passes 0 to
    // 1, 1 to 3 and 3 to 4. The strict comparisons make each pass advance, and next equals b
    // exactly once no boundary is left between.
    double at = a;
    while (Acting(seq)) {
        double next = b;
        for (const SequenceItem& item : seq.items) {
            const double end = item.callback ? item.time : item.time + TotalTime(At(item.tween));
            for (const double c : {item.time, end})
                if (forward ? (at < c && c < next) : (next < c && c < at)) next = c;
        }
        Pass(seq, at, next);
        if (next == b) break;
        at = next;
    }
}

void TweenRunner::Pass(TweenSlot& seq, double a, double b) {
    // Items are sorted by time: forward passes run them in order, backward (yoyo) passes in reverse.
    const bool forward = b >= a;
    const std::size_t count = seq.items.size();
    for (std::size_t k = 0; k < count && Acting(seq); ++k) {
        const SequenceItem& item = seq.items[forward ? k : count - 1 - k];
        // The one-sided comparisons also make a callback at a yoyo's turning point fire once: the
        // forward pass reaches it, and the backward pass starting there doesn't count it as ahead.
        if (item.callback) {
            // Shifted by the tolerance, so a callback reached within it fires once, not again next step.
            const bool passed =
                forward ? (a < item.time - Time::kReachTolerance && item.time - Time::kReachTolerance <= b)
                        : (b <= item.time + Time::kReachTolerance && item.time + Time::kReachTolerance < a);
            if (passed && !Call(seq, item.callback)) return;
            continue;
        }
        TweenSlot& child = *m_slots[item.tween];
        const double total = TotalTime(child);
        // The child's window [time, time + total] meets the stretch passed now.
        if (std::max(a, b) < item.time - Time::kReachTolerance || std::min(a, b) > item.time + total)
            continue;
        // The clamp puts the child exactly on its start or end when the pass goes beyond it.
        Goto(child, std::clamp(b - item.time, 0.0, total));
    }
}

void TweenRunner::Kill(TweenSlot& s, bool complete) {
    // A second kill must not queue the slot again, or it would enter the free list twice and be
    // given to two tweens.
    if (!s.alive) return;
    if (complete) {
        ++m_depth;
        if (s.loops < 0) {
            // Forever: finish the loop now running.
            const double t = std::max(0.0, s.elapsed - s.delay);
            const double length = TotalTime(s) - s.delay;
            // With a loop length of 2 and 5 seconds played, floor(2.5) + 1 makes 3 loops, so the
            // jump ends at 6.
            s.loops = length > 0.0 ? static_cast<int>(std::floor(t / length)) + 1 : 1;
        }
        const bool nested = s.nested;
        s.nested = true; // completes in place; the kill below frees it
        Goto(s, TotalTime(s));
        s.nested = nested;
        --m_depth;
        // A callback during the jump may have killed this tween already. Its slot is queued, but
        // the raised depth held the release back, so it is done here.
        if (!s.alive) {
            Release();
            return;
        }
    }
    s.alive = false;
    // Old handles stop matching from here on. Zero is skipped on wrap-around because it marks the
    // empty handle.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    if (s.kind == TweenKind::Sequence)
        for (const SequenceItem& item : s.items)
            if (!item.callback) Kill(*m_slots[item.tween], false);
    // Queued only after the children are killed: each of those kills may release the queue, and
    // freeing this slot then would clear the item list being walked.
    m_dying.push_back(s.index);
    Release();
}

void TweenRunner::Release() {
    if (m_depth > 0) return;
    for (std::uint32_t index : m_dying) Free(*m_slots[index]);
    m_dying.clear();
}

void TweenRunner::Free(TweenSlot& s) {
    // Keep the vectors' storage for the next tween; drop what the callbacks captured.
    s.onStart = nullptr;
    // The generation is kept, since resetting it could revive old handles. Kind, ease and duration
    // are kept too, because Create sets them.
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    s.access = std::monostate{};
    s.items.clear();
    s.pathPoints.clear();
    s.path.Clear();
    s.shakeOffsets.clear();
    s.started = s.paused = s.nested = s.unscaled = s.hasFrom = false;
    s.delay = 0.0f;
    s.loops = 1;
    s.loopType = LoopType::Restart;
    // A negative time marks a tween that has had no update, which Goto and Tick rely on.
    s.elapsed = -1.0;
    s.node = {};
    s.bound = {};
    s.from = s.to = glm::dvec4(0.0);
    s.lastInsert = 0.0;
    m_free.push_back(s.index);
}

void TweenRunner::Tick() {
    ++m_depth;
    // The count is fixed up front so that tweens created by callbacks wait for the next Tick.
    // Access is by index because such additions can reallocate the list, and dead entries are
    // erased only after the loop.
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenSlot* s = Get(m_active[i]);
        if (!s || s->nested || s->paused) continue;
        const double dt = s->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // The first update lifts -1 to 0 before adding the step, so a new tween advances by one
        // full frame.
        Goto(*s, std::max(0.0, s->elapsed) + dt);
    }
    --m_depth;
    std::erase_if(m_active, [this](Tween h) {
        const TweenSlot* s = Get(h);
        return !s || s->nested;
    });
    Release();
}

void TweenRunner::Reset() {
    // Killing a sequence also kills its children, so later slots in this walk may already be dead.
    // OnComplete doesn't run, and the slots stay in the pool for reuse.
    for (const auto& s : m_slots)
        if (s->alive) Kill(*s, false);
    m_active.clear();
    Release();
}

} // namespace engine
