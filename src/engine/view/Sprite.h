#pragma once

#include "engine/scene/Fields.h"
#include "engine/view/Image.h"

#include <memory>
#include <string>

namespace engine {

// A picture for images and world sprites: "Atlas/UI/coin_47" is the PNG at
// "assets/Atlas/UI/coin_47.png". Loaded once and cached; the pixels stay in memory for the renderer.
class Sprite : public Asset {
public:
    // Null when the file is missing or is not a readable PNG (callers report it).
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // A sprite made in code (generated art, tests).
    static std::shared_ptr<Sprite> FromImage(std::string path, Image image);

    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }
    const Image& Pixels() const { return m_image; }

    // World size of a pixel in sprite renderers: 1 / pixelsPerUnit.
    float pixelsPerUnit = 100.0f;

private:
    Image m_image;
};

} // namespace engine
