/*
 * Writes a real PNG into a temporary asset folder and checks that a sprite loads by its path
 * without the extension, that a second load returns the same object, and that a missing or
 * undecodable file gives null.
 */
#include "engine/view/Sprite.h"
#include "engine/assets/Assets.h"
#include "support/TempAssets.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Sprite, LoadsAPngByResourcePathOnce) {
    const test::TempAssets assets;
    // Written first, it also makes the folder the PNG goes in.
    assets.WriteFile("Atlas/UI/broken.png", "not a png");
    std::vector<unsigned char> pixels(6 * 4 * 4, 0);
    pixels[0] = 255; // top-left red
    pixels[3] = 255;
    ASSERT_NE(stbi_write_png(assets.File("Atlas/UI/coin_47.png").c_str(), 6, 4, 4, pixels.data(), 6 * 4), 0);

    const auto coin = engine::Sprite::Load("Atlas/UI/coin_47");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Width(), 6);
    EXPECT_EQ(coin->Height(), 4);
    EXPECT_EQ(coin->path, "Atlas/UI/coin_47");
    EXPECT_EQ(coin->Pixels().rgba[0], 255);
    // Four bytes make a pixel, so index 4 is the red of the second one, left at zero.
    EXPECT_EQ(coin->Pixels().rgba[4], 0);
    EXPECT_EQ(engine::Sprite::Load("Atlas/UI/coin_47"), coin);
    EXPECT_EQ(engine::Sprite::Load("Atlas/UI/Diamond"), nullptr);
    EXPECT_EQ(engine::Sprite::Load("Atlas/UI/broken"), nullptr);
}

} // namespace
