#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/view/Image.h"
#include "platform/WindowLoop.h"
#include "support/TempDir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct Seen {
    bool down = false, up = false;
    glm::vec2 downAt{-1.0f}, upAt{-1.0f};
    float scroll = 0.0f;
    std::vector<bool> focus;
    bool quit = false;
};
Seen g_seen;

// Records what the engine's input showed in each frame.
class InputProbe : public engine::Component {
    ENGINE_COMPONENT(InputProbe)
public:
    void Update() override {
        if (engine::Input::GetMouseButtonDown(0)) {
            g_seen.down = true;
            g_seen.downAt = engine::Input::MousePosition();
        }
        if (engine::Input::GetMouseButtonUp(0)) {
            g_seen.up = true;
            g_seen.upAt = engine::Input::MousePosition();
        }
        g_seen.scroll += engine::Input::ScrollDelta();
    }
    void OnApplicationFocus(bool focused) override { g_seen.focus.push_back(focused); }
    void OnApplicationQuit() override { g_seen.quit = true; }
};

void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}

SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The mouse is the first finger, in pixels from the bottom-left; the wheel scrolls; focus reaches the
// components; the run ends after its frames with the quit callbacks.
TEST(WindowInput, MouseWheelAndFocusReachTheEngine) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const test::TempDir dir;
    g_seen = {};
    platform::Options options;
    options.frames = 6;
    options.dataDir = dir.File("data");
    int frame = 0;
    platform::GameHooks hooks;
    hooks.boot = [] { engine::Scene::Current().CreateNode("probe")->AddComponent<InputProbe>(); };
    hooks.beforeFrame = [&frame] {
        // Events pushed now are read at the start of the next frame.
        if (frame == 0) Push(Button(SDL_MOUSEBUTTONDOWN, 50, 900));
        if (frame == 1) {
            Push(Button(SDL_MOUSEBUTTONUP, 60, 100));
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.y = 1;
            wheel.wheel.preciseY = 1.0f;
            Push(wheel);
        }
        if (frame == 2) {
            SDL_Event focus{};
            focus.type = SDL_WINDOWEVENT;
            focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            Push(focus);
        }
        ++frame;
    };
    EXPECT_EQ(platform::RunWindow(options, hooks), 0);
    ::unsetenv("SDL_VIDEODRIVER");

    EXPECT_TRUE(g_seen.down);
    EXPECT_EQ(g_seen.downAt, glm::vec2(50, 959 - 900));
    EXPECT_TRUE(g_seen.up);
    EXPECT_EQ(g_seen.upAt, glm::vec2(60, 959 - 100));
    EXPECT_FLOAT_EQ(g_seen.scroll, 1.0f);
    ASSERT_FALSE(g_seen.focus.empty());
    EXPECT_FALSE(g_seen.focus.back());
    EXPECT_TRUE(g_seen.quit);
}

// F3 shows the overlay's panel in the top-left corner over the frame and hides it again; it is off at
// first. The scene has no camera, so all else is black.
TEST(WindowInput, F3TogglesTheFrameOverlay) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const int presses : {0, 1, 2}) {
        const test::TempDir dir;
        platform::Options options;
        options.frames = presses + 2;
        options.dataDir = dir.File("data");
        options.screenshot = dir.File("frame.png");
        int frame = 0;
        platform::GameHooks hooks;
        hooks.beforeFrame = [&] {
            if (frame++ < presses) {
                SDL_Event key{};
                key.type = SDL_KEYDOWN;
                key.key.keysym.sym = SDLK_F3;
                Push(key);
            }
        };
        ASSERT_EQ(platform::RunWindow(options, hooks), 0);
        const auto image = engine::Image::Load(options.screenshot);
        ASSERT_TRUE(image.has_value());
        const auto red = [&](int x, int y) {
            return image->rgba[(static_cast<std::size_t>(y) * 540 + x) * 4];
        };
        EXPECT_EQ(red(30, 30) > 10, presses == 1) << presses << " presses";
        EXPECT_EQ(red(400, 30), 0) << "the panel stays small";
    }
    ::unsetenv("SDL_VIDEODRIVER");
}

} // namespace
