#pragma once

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left, y up
    glm::vec2 deltaPosition{0.0f}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Touches and the mouse for the current frame. The platform loop or a script feeds pointer events
// before the frame; the mouse acts as the first touch (finger 0).
// Primary pointer (mouse button 0): the first touch. Pressed this frame = that touch began, released
// = it ended, held = it is down; the pointer position follows it. When the first touch ends while
// others stay, the next one becomes the primary pointer and counts as pressed on the following frame.
// Touch phases: Began on the frame of the press, Moved on a frame its position changed, else
// Stationary, Ended on the frame of the release (it is gone the frame after).
class Input {
public:
    static int TouchCount() { return static_cast<int>(s_touches.size()); }
    static const Touch& GetTouch(int index) { return s_touches[static_cast<std::size_t>(index)]; }
    static glm::vec2 MousePosition() { return s_mouse; }
    static bool GetMouseButtonDown(int button) { return button == 0 && s_down; }
    static bool GetMouseButton(int button) { return button == 0 && s_held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && s_up; }
    // Wheel steps this frame (positive = away from the user); desktop stands in for a pinch with it.
    static float ScrollDelta() { return s_scroll; }
    // How much the first two touches moved apart this frame, in pixels (negative = pinched together);
    // 0 on the frame either of them began. With fewer than two touches, the wheel stands in for it:
    // WheelPinchPixels per step.
    static float PinchDelta();
    static constexpr float WheelPinchPixels = 20.0f;

    // Feeding, in screen pixels with the origin at the bottom-left.
    static void PointerDown(int fingerId, glm::vec2 position);
    static void PointerMove(int fingerId, glm::vec2 position);
    static void PointerUp(int fingerId, glm::vec2 position);
    static void Scroll(float steps) { s_scroll += steps; }

    // Called by the engine after each frame: ended touches leave, the rest become stationary.
    static void EndFrame();
    static void Reset();

private:
    static Touch* FindTouch(int fingerId);

    static inline std::vector<Touch> s_touches;
    static inline glm::vec2 s_mouse{0.0f};
    static inline bool s_down = false, s_held = false, s_up = false;
    static inline float s_scroll = 0.0f;
};

// How far in from each edge of the screen the controls must stay (pixels): a notch, a rounded corner or
// a home bar covers what is outside.
struct SafeInsets {
    int top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeInsets&) const = default;
};

// The screen (window) size in pixels.
class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static void SetSize(int width, int height) {
        s_width = width;
        s_height = height;
    }
    // The display's refresh rate in Hz, as the platform reports it (a desktop window says 60).
    static int RefreshRate() { return s_refreshRate; }
    static void SetRefreshRate(int hz) { s_refreshRate = hz; }
    // The frame rate the game asks the platform loop for.
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    // The platform's insets, or the ones the command line asked for; none by default.
    static SafeInsets SafeArea() { return s_safeArea; }
    static void SetSafeArea(SafeInsets insets) { s_safeArea = insets; }
    static void Reset() {
        SetSize(DefaultWidth, DefaultHeight);
        s_safeArea = {};
        s_refreshRate = s_targetFrameRate = DefaultFrameRate;
    }

private:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;
    static constexpr int DefaultFrameRate = 60;
    static inline int s_width = DefaultWidth;
    static inline int s_height = DefaultHeight;
    static inline int s_refreshRate = DefaultFrameRate;
    static inline int s_targetFrameRate = DefaultFrameRate;
    static inline SafeInsets s_safeArea;
};

} // namespace engine
