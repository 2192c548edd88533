/*
 * Decodes an image file and copies its pixels into a vector, so the decoder's buffer can be freed
 * at once.
 */
#include "engine/view/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine {

std::optional<Image> Image::Load(const std::string& file) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb_image convert to RGBA whatever the file holds, hence width *
    // height * 4 bytes.
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace engine
