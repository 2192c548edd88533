#include "engine/view/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// A header claiming more is refused before its pixels are allocated (gigabytes, for a broken file).
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

// Every chunk of the file fits in what is left of it. The decoder makes room for a chunk's claimed
// length before reading it: a cut or broken file claiming gigabytes would have them allocated.
bool ChunksFit(std::string_view bytes) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (!bytes.starts_with(kSignature)) return false;
    std::size_t at = kSignature.size();
    while (bytes.size() - at >= 12) {
        std::uint64_t length = 0;
        for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<std::uint8_t>(bytes[at + i]);
        if (length > bytes.size() - at - 12) return false;
        const std::string_view type = bytes.substr(at + 4, 4);
        at += 12 + length;
        if (type == "IEND") return true;
    }
    return false;
}

} // namespace

std::optional<Image> Image::Load(const std::string& file) {
    // A folder opens as a stream whose first read throws.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!ChunksFit(bytes)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace engine
