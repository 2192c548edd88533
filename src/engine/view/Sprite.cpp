#include "engine/view/Sprite.h"

#include "engine/assets/Assets.h"

#include <map>

namespace engine {

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::optional<Image> image = Image::Load(Assets::FullPath(path, ".png"));
    if (!image) return nullptr;
    std::shared_ptr<Sprite> sprite = FromImage(path, std::move(*image));
    cache.emplace(path, sprite);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromImage(std::string path, Image image) {
    auto sprite = std::make_shared<Sprite>();
    sprite->path = std::move(path);
    sprite->m_image = std::move(image);
    return sprite;
}

} // namespace engine
