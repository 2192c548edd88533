/*
 * Loads sprites from PNG files through one cache shared by every call, and wraps images in
 * sprites.
 */
#include "engine/view/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ResourceCache.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    static ResourceCache<Sprite> cache;
    return cache.Get(path, [](const std::string& p) -> std::shared_ptr<Sprite> {
        // Checked before the full path is built, so a path outside the root never reaches the
        // image loader.
        if (!Assets::InsideRoot(p)) return nullptr;
        std::optional<Image> image = Image::Load(Assets::FullPath(p, ".png"));
        return image ? FromImage(p, std::move(*image)) : nullptr;
    });
}

std::shared_ptr<Sprite> Sprite::FromImage(std::string path, Image image) {
    auto sprite = std::make_shared<Sprite>();
    sprite->path = std::move(path);
    sprite->m_image = std::move(image);
    return sprite;
}

} // namespace engine
