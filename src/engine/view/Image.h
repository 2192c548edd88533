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

    // A PNG; nothing when the file is missing, undecodable, larger than 8192 on a side, or has a chunk
    // that claims more bytes than the file holds.
    static std::optional<Image> Load(const std::string& file);
};

} // namespace engine
