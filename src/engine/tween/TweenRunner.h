#pragma once

#include "engine/frame/Engine.h"
#include "engine/scene/NodeRef.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace engine {

// What a pooled tween drives.
enum class TweenKind : std::uint8_t {
    Value,
    Move,
    LocalMove,
    MoveAxis,
    LocalMoveAxis,
    Jump,
    LocalJump,
    Path,
    Rotate,
    LocalRotate,
    Scale,
    ShakePosition,
    ShakeScale,
    Sequence,
};

template <class T>
struct TweenAccess {
    std::function<T()> get;
    std::function<void(T)> set;
};

// One entry of a sequence: a nested tween or a callback at a time.
struct SequenceItem {
    double time = 0.0;
    std::uint32_t tween = 0; // slot index; unused for a callback
    std::function<void()> callback;
};

// The state of one tween. Slots are reused: a kill bumps the generation so old handles go dead, and the
// slot goes back to the free list once no update is running, so a callback never sees its slot reused.
struct TweenSlot {
    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    bool alive = false;
    bool started = false;
    bool paused = false;
    bool nested = false;
    bool unscaled = false;
    bool hasFrom = false;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    double elapsed =
        -1.0; // time since the tween was placed, delay included; negative before its first update

    glm::dvec4 from{0.0};
    glm::dvec4 to{0.0};
    glm::quat fromRotation{1, 0, 0, 0};
    glm::quat toRotation{1, 0, 0, 0};
    std::variant<std::monostate, TweenAccess<float>, TweenAccess<double>, TweenAccess<glm::vec2>,
                 TweenAccess<glm::vec3>, TweenAccess<glm::vec4>>
        access;

    NodeRef node;  // the node a transform tween moves
    NodeRef bound; // BindTo: the life the whole tween belongs to
    int axis = 0;
    float jumpPower = 0.0f;
    int jumpCount = 1;
    std::vector<glm::vec3> pathPoints;
    TweenPath path;
    float lookAhead = 0.0f;
    glm::vec3 shakeStrength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    std::vector<glm::vec3> shakeOffsets;

    std::vector<SequenceItem> items;
    double lastInsert = 0.0;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

// Owns the tween pool and advances the top-level tweens in Phase::Tweens, in creation order. A tween
// created during an update is first advanced in the next frame's tween phase.
class TweenRunner final : public FrameSystem {
public:
    static TweenRunner& Instance();

    Tween Create(TweenKind kind, float duration);
    TweenSlot* Get(Tween handle);
    TweenSlot& At(std::uint32_t index) { return *m_slots[index]; }
    void Kill(TweenSlot& slot, bool complete);
    // Moves a nested tween to the local time `elapsed` of its sequence.
    void Goto(TweenSlot& slot, double elapsed);
    // One loop of a tween with its delay and finite loops (infinite loops count as one).
    static double TotalTime(const TweenSlot& slot);

    void Tick() override;
    void Reset() override;

private:
    TweenRunner();

    void Begin(TweenSlot& slot);
    void Render(TweenSlot& slot, double position);
    void AdvanceSequence(TweenSlot& seq, double from, double to);
    void Segment(TweenSlot& seq, double a, double b);
    void Pass(TweenSlot& seq, double a, double b);
    // Runs a callback of `slot`; false when the slot died or its node's life ended inside it.
    bool Call(TweenSlot& slot, const std::function<void()>& callback);
    // Alive, and the lives of its node and binding still last.
    static bool Acting(const TweenSlot& slot);
    void Release();
    void Free(TweenSlot& slot);

    std::vector<std::unique_ptr<TweenSlot>> m_slots;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_dying; // killed while an update ran: freed when it returns
    std::vector<Tween> m_active;        // top-level tweens in creation order
    int m_depth = 0;
};

} // namespace engine
