#pragma once

#include <memory>
#include <string>

namespace platform {

// The renderer on a hidden window of SDL's offscreen video driver, so a headless run can still write
// its last frame as a picture.
class OffscreenFrame {
public:
    OffscreenFrame();
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    // False with a message when there is no GL context or the renderer cannot start.
    bool Open(int width, int height, float renderScale, std::string& error);
    // Draws the current scene and writes it as PNG. False with a message.
    bool Capture(const std::string& path, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
