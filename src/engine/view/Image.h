#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels, 8-bit RGBA, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // PNG (or any format stb_image reads); nothing when the file is missing or undecodable.
    static std::optional<Image> Load(const std::string& file);
};

} // namespace engine
