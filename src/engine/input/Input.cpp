#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : s_touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void Input::PointerDown(int fingerId, glm::vec2 position) {
    if (Touch* t = FindTouch(fingerId)) {
        t->deltaPosition += position - t->position;
        t->position = position;
        t->phase = TouchPhase::Moved;
    } else {
        s_touches.push_back({fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
    }
    if (fingerId == s_touches.front().fingerId) {
        s_mouse = position;
        s_down = true;
        s_held = true;
    }
}

void Input::PointerMove(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) {
        if (s_touches.empty() || fingerId == 0) s_mouse = position;
        return;
    }
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (t == &s_touches.front()) s_mouse = position;
}

void Input::PointerUp(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
    if (t == &s_touches.front()) {
        s_mouse = position;
        s_up = true;
        s_held = false;
    }
}

void Input::EndFrame() {
    s_touches.erase(std::remove_if(s_touches.begin(), s_touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s_touches.end());
    for (Touch& t : s_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    s_down = s_up = false;
    s_scroll = 0.0f;
}

void Input::Reset() {
    s_touches.clear();
    s_mouse = {0.0f, 0.0f};
    s_down = s_held = s_up = false;
    s_scroll = 0.0f;
}

} // namespace engine
