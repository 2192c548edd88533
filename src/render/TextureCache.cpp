/*
 * Uploads a sprite's pixels to a GL texture the first time it is asked for and returns the stored
 * texture name on later calls. Entries are found by the sprite's address and stay until the cache
 * is destroyed, which needs the GL context to be current. Pixels changed after the first upload
 * are not picked up.
 */
#include "render/TextureCache.h"

#include "engine/view/Sprite.h"
#include "render/GlState.h"

#include <vector>

namespace render {

TextureCache::~TextureCache() {
    for (auto& [key, e] : m_entries) glDeleteTextures(1, &e.texture);
}

GLuint TextureCache::Get(const std::shared_ptr<engine::Sprite>& sprite) {
    // 0 is GL's "no texture" name. Nothing is stored for such a sprite, so it is checked again on
    // the next call.
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return 0;
    if (auto it = m_entries.find(sprite.get()); it != m_entries.end()) return it->second.texture;
    const engine::Image& image = sprite->Pixels();
    // GL's first row is the bottom one; images store the top row first.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Row y lands at height - 1 - y: in an image 4 rows high, row 0 goes to row 3. The copy relies
    // on rgba holding width * height * 4 bytes.
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    flipped.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(image.height - 1 - y)));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // The upload and parameter calls below act on whichever texture is bound, so this comes first.
    m_state.BindTexture(texture);
    // Rows are packed without padding. Under an alignment of 8, a 3 pixel row of 12 bytes would be
    // read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    // Needs level 0 in place. The minifying filter below reads mipmaps, and without them the
    // texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_entries.emplace(sprite.get(), Entry{sprite, texture});
    return texture;
}

} // namespace render
