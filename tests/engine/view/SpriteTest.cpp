#include "engine/view/Sprite.h"
#include "engine/assets/Assets.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(Sprite, LoadsAPngByResourcePathOnce) {
    const fs::path dir = fs::temp_directory_path() / ("lanefire-sprites-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Atlas/UI");
    engine::Assets::SetRoot(dir.string());
    std::vector<unsigned char> pixels(6 * 4 * 4, 0);
    pixels[0] = 255; // top-left red
    pixels[3] = 255;
    ASSERT_NE(stbi_write_png((dir / "Atlas/UI/coin_47.png").c_str(), 6, 4, 4, pixels.data(), 6 * 4), 0);
    std::ofstream(dir / "Atlas/UI/broken.png") << "not a png";

    const auto coin = engine::Sprite::Load("Atlas/UI/coin_47");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Width(), 6);
    EXPECT_EQ(coin->Height(), 4);
    EXPECT_EQ(coin->path, "Atlas/UI/coin_47");
    EXPECT_EQ(coin->Pixels().rgba[0], 255);
    EXPECT_EQ(coin->Pixels().rgba[4], 0);
    EXPECT_EQ(engine::Sprite::Load("Atlas/UI/coin_47"), coin);
    EXPECT_EQ(engine::Sprite::Load("Atlas/UI/Diamond"), nullptr);
    EXPECT_EQ(engine::Sprite::Load("Atlas/UI/broken"), nullptr);

    engine::Assets::SetRoot(LANEFIRE_ASSETS_DIR);
    fs::remove_all(dir);
}

} // namespace
