#include "app/Showcase.h"
#include "engine/assets/Assets.h"
#include "engine/view/Image.h"
#include "engine/view/Material.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Runs the real program in a window on the offscreen video driver and looks at what it wrote.
class WindowLoop : public ::testing::Test {
protected:
    // The exit code; the program's output goes to `output`.
    int Run(const std::string& environment, const std::string& arguments) {
        const std::string command = environment + " '" LANEFIRE_BINARY "' " + arguments + " --data-dir '" +
                                    (dir / "data").string() + "' > '" + (dir / "log").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream log(dir / "log");
        output.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int DistinctColours(const engine::Image& image) {
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
            colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
        return static_cast<int>(colours.size());
    }

    test::TempDir temp;
    const fs::path dir = temp.Path();
    std::string output;
};

const std::string kOffscreen = "SDL_VIDEODRIVER=offscreen";

TEST_F(WindowLoop, ShowcaseScreenshotShowsTheSceneAndTheInterface) {
    const fs::path png = dir / "out.png";
    ASSERT_EQ(Run(kOffscreen, "--showcase --frames 30 --screenshot '" + png.string() + "'"), 0) << output;
    const auto image = engine::Image::Load(png.string());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    EXPECT_GT(DistinctColours(*image), 200);
    // The button, under the known probe point (image rows run from the top).
    const std::size_t row = static_cast<std::size_t>(959 - app::kShowcaseProbeY);
    const std::uint8_t* p = &image->rgba[(row * 540 + app::kShowcaseProbeX) * 4];
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], app::kShowcaseButtonRgb[static_cast<std::size_t>(c)], 3) << c;
}

TEST_F(WindowLoop, WindowSizeComesFromTheOptions) {
    const fs::path png = dir / "small.png";
    ASSERT_EQ(
        Run(kOffscreen, "--showcase --frames 2 --width 300 --height 400 --screenshot '" + png.string() + "'"),
        0)
        << output;
    const auto image = engine::Image::Load(png.string());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 400);
}

// The game's own boot shows its first scene: the road stretching ahead of the bus, seen by the game camera.
// Few frames: the window loop steps by the wall clock (at most 0.1 s a frame), and a slow machine's frames
// would reach the tutorial's dimmed screen, a few seconds in.
TEST_F(WindowLoop, GameBootScreenshot) {
    const fs::path png = dir / "game.png";
    ASSERT_EQ(Run(kOffscreen, "--frames 8 --screenshot '" + png.string() + "'"), 0) << output;
    // Every template and material of the scene loaded.
    EXPECT_EQ(output.find("[error] Template "), std::string::npos) << output;
    EXPECT_EQ(output.find("[error] Material "), std::string::npos) << output;
    const auto image = engine::Image::Load(png.string());
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    EXPECT_GT(DistinctColours(*image), 200);

    // Ahead of the bus, in the middle third of a tenth of the screen between the top bar and the bus (the
    // battle window's buttons cover the bottom), the screen is mostly asphalt.
    engine::Assets::SetRoot(LANEFIRE_ASSETS_DIR);
    const auto asphalt = engine::Material::Load("Materials/Asphalt");
    ASSERT_NE(asphalt, nullptr);
    const glm::vec4 expected = asphalt->color * 255.0f;
    int road = 0, total = 0;
    for (int y = 300; y < 396; ++y) {
        for (int x = 180; x < 360; ++x, ++total) {
            const std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(y) * 540 + x) * 4];
            bool near = true;
            for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - expected[c]) <= 12.0f;
            road += near;
        }
    }
    EXPECT_GT(road, total / 2) << road << " of " << total << " pixels are road";
}

TEST_F(WindowLoop, MissingDisplayIsAClearErrorAndTouchesNoSave) {
    EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--showcase --frames 1"), 1);
    EXPECT_NE(output.find("lanefire: no display found"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir / "data" / "save.db"));
}

TEST_F(WindowLoop, UnwritableScreenshotFails) {
    // A folder that is not there is refused before the window opens; a file that cannot be written fails
    // at the end.
    EXPECT_EQ(
        Run(kOffscreen, "--showcase --frames 1 --screenshot '" + (dir / "no/such/dir/x.png").string() + "'"),
        2);
    EXPECT_NE(output.find("lanefire: --screenshot: no folder at '"), std::string::npos) << output;
    fs::create_directories(dir / "shot.png");
    EXPECT_EQ(Run(kOffscreen, "--showcase --frames 1 --screenshot '" + (dir / "shot.png").string() + "'"), 1);
    EXPECT_NE(output.find("lanefire: screenshot: cannot write"), std::string::npos) << output;
}

} // namespace
