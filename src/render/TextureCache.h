#pragma once

#include "render/Gl.h"

#include <memory>
#include <unordered_map>

namespace engine {
class Sprite;
}

namespace render {

class GlState;

// GPU textures of the sprites drawn so far, uploaded on first use. It keeps each sprite alive so a
// pointer is never reused for another sprite.
class TextureCache {
public:
    explicit TextureCache(GlState& state) : m_state(state) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint Get(const std::shared_ptr<engine::Sprite>& sprite);

private:
    struct Entry {
        std::shared_ptr<engine::Sprite> sprite;
        GLuint texture = 0;
    };
    GlState& m_state;
    std::unordered_map<const engine::Sprite*, Entry> m_entries;
};

} // namespace render
