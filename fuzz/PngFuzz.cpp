// An image file of any bytes where the game reads a PNG (a sprite, an atlas): either refused or decoded
// to pixels of the size it says.
#include "engine/log/Log.h"
#include "engine/view/Image.h"
#include "support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static test::TempDir* dir = [] {
        engine::Log::SetConsole(false);
        return new test::TempDir();
    }();
    dir->WriteFile("image.png", std::string(reinterpret_cast<const char*>(data), size));
    const std::optional<engine::Image> image = engine::Image::Load(dir->File("image.png"));
    if (image && (image->width <= 0 || image->height <= 0 ||
                  image->rgba.size() !=
                      static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4))
        std::abort();
    return 0;
}
