/*
 * Builds a timeline by writing items into the sequence's pooled slot; the playing is done by
 * TweenRunner. Tweens go through Place and callbacks through PlaceCallback, which store an item
 * with its time and move two cursors. The slot's duration is the end of everything so far, where
 * Append puts things; lastInsert is the start of the newest item, where Join puts them. Items stay
 * in call order here and are sorted by time when the sequence starts.
 */
#include "engine/tween/Sequence.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// The sequence, if items can still be added to it.
TweenSlot* Open(Tween handle, const char* what) {
    TweenSlot* seq = TweenRunner::Instance().Get(handle);
    if (!seq) return nullptr;
    if (seq->started) {
        Log::Error(std::string("Sequence: ") + what + " after the sequence started is ignored");
        return nullptr;
    }
    return seq;
}

// Searches the tree of nested tweens below `seq`. Place uses it to refuse a cycle: if A already
// holds B, putting A into B would make advancing or killing either one recurse without end.
bool Contains(TweenRunner& runner, const TweenSlot& seq, std::uint32_t index) {
    if (seq.index == index) return true;
    for (const SequenceItem& item : seq.items)
        if (!item.callback && Contains(runner, runner.At(item.tween), index)) return true;
    return false;
}

} // namespace

Sequence Sequence::Create() {
    TweenRunner& runner = TweenRunner::Instance();
    const Tween handle = runner.Create(TweenKind::Sequence, 0.0f);
    return Sequence(handle);
}

void Sequence::Place(double time, Tween tween, const char* what) {
    TweenRunner& runner = TweenRunner::Instance();
    TweenSlot* seq = Open(*this, what);
    if (!seq) return;
    TweenSlot* child = runner.Get(tween);
    if (!child) {
        Log::Error(std::string("Sequence: ") + what + " of a dead tween is ignored");
        return;
    }
    if (child->nested || child->started) {
        Log::Error(std::string("Sequence: ") + what +
                   " of a tween that is already running or nested is ignored");
        return;
    }
    // TotalTime counts an endless tween as a single loop, so its end on the timeline would be
    // wrong.
    if (child->loops < 0) {
        Log::Error(std::string("Sequence: ") + what + " of a tween that loops forever is ignored");
        return;
    }
    if (Contains(runner, *child, seq->index)) {
        Log::Error(std::string("Sequence: ") + what + " of a sequence into itself is ignored");
        return;
    }
    // From here Tick skips the child and drops it from the active list; the sequence alone
    // advances it.
    child->nested = true;
    seq->items.push_back({std::max(0.0, time), child->index, nullptr});
    seq->lastInsert = std::max(0.0, time);
    // The end only moves outwards. A child at 1.5 with delay 0.5 and two loops of 1 s ends at 4,
    // so a duration of 2 becomes 4.
    seq->duration =
        static_cast<float>(std::max<double>(seq->duration, seq->lastInsert + TweenRunner::TotalTime(*child)));
}

void Sequence::PlaceCallback(double time, std::function<void()> callback, const char* what) {
    TweenSlot* seq = Open(*this, what);
    if (!seq) return;
    if (!callback) {
        Log::Error(std::string("Sequence: ") + what + " without a callback is ignored");
        return;
    }
    // Index 0 is also a valid slot, so a callback item is recognised by its callback being set,
    // not by its index.
    seq->items.push_back({std::max(0.0, time), 0, std::move(callback)});
    seq->lastInsert = std::max(0.0, time);
    seq->duration = static_cast<float>(std::max<double>(seq->duration, seq->lastInsert));
}

Sequence& Sequence::Append(Tween tween) {
    if (const TweenSlot* seq = TweenRunner::Instance().Get(*this)) Place(seq->duration, tween, "Append");
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (const TweenSlot* seq = TweenRunner::Instance().Get(*this)) Place(seq->lastInsert, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    Place(time, tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (const TweenSlot* seq = TweenRunner::Instance().Get(*this))
        PlaceCallback(seq->duration, std::move(callback), "AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    PlaceCallback(time, std::move(callback), "InsertCallback");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSlot* seq = Open(*this, "AppendInterval")) {
        // The gap counts as the newest item. After a 2 s tween and an interval of 1, Join places
        // at 2 and Append at 3.
        seq->lastInsert = seq->duration;
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

} // namespace engine
