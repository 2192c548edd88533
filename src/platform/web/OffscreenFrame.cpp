// The browser build draws only into its page's canvas: a headless run there takes no picture.
#include "platform/OffscreenFrame.h"

namespace platform {

struct OffscreenFrame::Impl {};

OffscreenFrame::OffscreenFrame() = default;
OffscreenFrame::~OffscreenFrame() = default;

bool OffscreenFrame::Open(int, int, float, std::string& error) {
    error = "the browser build takes no screenshots (the page's canvas is the picture)";
    return false;
}

bool OffscreenFrame::Capture(const std::string&, std::string& error) {
    error = "the browser build takes no screenshots";
    return false;
}

} // namespace platform
