#include "engine/view/Image.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the real program headless and looks at what it wrote.
class HeadlessLoop : public ::testing::Test {
protected:
    // The exit code; stdout goes to `output`, stderr to `errors`.
    int Run(const std::string& arguments) {
        const std::string command = "'" LANEFIRE_BINARY "' --headless " + arguments + " --data-dir '" +
                                    (dir / "data").string() + "' > '" + (dir / "out").string() + "' 2> '" +
                                    (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        output = Read(dir / "out");
        errors = Read(dir / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Script(const std::string& text) {
        temp.WriteFile("script.txt", text);
        return "--script '" + temp.File("script.txt") + "'";
    }

    test::TempDir temp;
    const fs::path dir = temp.Path();
    std::string output, errors;
};

// No display is needed: the frame is drawn offscreen at the size asked for.
TEST_F(HeadlessLoop, ScreenshotDrawsTheGameAtTheAskedSize) {
    const fs::path png = dir / "shot.png";
    ASSERT_EQ(Run("--frames 3 --width 300 --height 400 --screenshot '" + png.string() + "'"), 0) << errors;
    const auto image = engine::Image::Load(png.string());
    ASSERT_TRUE(image.has_value()) << errors;
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 400);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4)
        colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
    EXPECT_GT(colours.size(), 100u);
}

// At half scale the road and the bus are drawn at a quarter of the pixels and stretched up; the
// interface over them (the buy button, its text and its price) stays pixel for pixel as at full scale.
TEST_F(HeadlessLoop, RenderScaleKeepsTheInterfaceSharp) {
    const std::string button = "Main/UIRoot/NormalPanel/Win_BattleWindow/Root/Bottom/btnAdd";
    std::vector<std::uint8_t> pixels[2];
    nlohmann::json rect;
    for (int i = 0; i < 2; ++i) {
        fs::remove_all(dir / "data");
        const fs::path png = dir / "shot.png";
        ASSERT_EQ(Run(std::string("--frames 60 --dump-state --render-scale ") + (i == 0 ? "1" : "0.5") +
                      " --screenshot '" + png.string() + "'"),
                  0)
            << errors;
        const auto image = engine::Image::Load(png.string());
        ASSERT_TRUE(image.has_value()) << errors;
        ASSERT_EQ(image->width, 540);
        pixels[i] = image->rgba;
        const nlohmann::json state = nlohmann::json::parse(output);
        for (const nlohmann::json& ui : state["ui"])
            if (ui["path"] == button) rect = ui["screen"];
    }
    ASSERT_TRUE(rect.is_object()) << "no " << button << " on the screen";
    // Inside its rounded corners, which blend with what lies under them.
    const int x0 = rect["x"].get<int>() + 20, x1 = x0 + rect["width"].get<int>() - 40;
    const int y0 = rect["y"].get<int>() + 12, y1 = y0 + rect["height"].get<int>() - 24;
    const auto at = [](int x, int y) { return (static_cast<std::ptrdiff_t>(y) * 540 + x) * 4; };
    int uiChanged = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!std::equal(pixels[0].begin() + at(x, y), pixels[0].begin() + at(x, y) + 4,
                            pixels[1].begin() + at(x, y)))
                ++uiChanged;
    EXPECT_EQ(uiChanged, 0) << "of " << (x1 - x0) * (y1 - y0) << " pixels of the button";
    long long difference = 0;
    int changed = 0;
    for (std::size_t i = 0; i < pixels[0].size(); ++i) {
        const int d = std::abs(static_cast<int>(pixels[0][i]) - static_cast<int>(pixels[1][i]));
        difference += d;
        if (d > 0) ++changed;
    }
    EXPECT_GT(changed, 10000) << "the scene did not draw at half scale";
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(pixels[0].size()), 6.0)
        << "the scene at half scale is another picture";
}

TEST_F(HeadlessLoop, UnwritableScreenshotFails) {
    // A folder that is not there is refused before the run.
    EXPECT_EQ(Run("--frames 1 --screenshot '" + (dir / "no/such/dir/x.png").string() + "'"), 2);
    EXPECT_NE(errors.find("lanefire: --screenshot: no folder at '"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir / "data"));
    // A file that cannot be written fails at the end.
    fs::create_directories(dir / "shot.png");
    EXPECT_EQ(Run("--frames 1 --screenshot '" + (dir / "shot.png").string() + "'"), 1);
    EXPECT_NE(errors.find("lanefire: screenshot: cannot write"), std::string::npos) << errors;
}

// A resource folder the first scene cannot be built from is refused before the run, naming what is
// missing; the data folder is never made.
TEST_F(HeadlessLoop, AFolderWithoutTheFirstSceneFails) {
    fs::create_directories(dir / "empty");
    fs::copy(LANEFIRE_ASSETS_DIR, dir / "partial", fs::copy_options::recursive);
    // A first scene that names a template the folder lacks.
    fs::remove(dir / "partial/Prefab/Model/Car_1.json");
    {
        const fs::path scene = dir / "partial/Scene/Main.json";
        std::ifstream in(scene);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string root = R"({"name": "Main", "children": [)";
        ASSERT_EQ(text.rfind(root, 0), 0u);
        text.insert(root.size(), R"({"template": "Prefab/Model/Car_1"},)");
        std::ofstream(scene) << text;
    }
    struct Case {
        std::string folder, missing;
    };
    const Case cases[] = {{"empty", "refdata/shop"}, {"partial", "Prefab/Model/Car_1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Run("--dump-state --assets '" + (dir / c.folder).string() + "'"), 1) << c.folder;
        EXPECT_EQ(errors.rfind("lanefire: --assets: " + (dir / c.folder).string() + " cannot be used, ", 0),
                  0u)
            << errors;
        EXPECT_NE(errors.find(c.missing), std::string::npos) << errors;
        EXPECT_EQ(output, "") << c.folder;
        EXPECT_FALSE(fs::exists(dir / "data")) << c.folder;
    }
}

// --frames cuts a script short only by failing the run, so a scripted check never passes half done.
TEST_F(HeadlessLoop, AScriptCutShortByFramesFails) {
    EXPECT_EQ(Run("--frames 10 " + Script("frames 5\nwait 5\ndump\n")), 1);
    EXPECT_NE(errors.find("[error] script did not finish: " + temp.File("script.txt") + " stopped at line 2"),
              std::string::npos)
        << errors;
    EXPECT_EQ(output, "");
    EXPECT_EQ(Run("--frames 100 " + Script("frames 5\ndump\n")), 0) << errors;
    EXPECT_NE(output.find("\"gameState\""), std::string::npos) << output;
}

TEST_F(HeadlessLoop, BadScriptLinesAreRefusedBeforeTheRun) {
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"frames 1e10\n", ":1: 'frames' takes at most 5184000 frames, got '1e10'"},
        {"wait 1\n\x01\x02\n", ":2: unknown command '\\x01\\x02'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(Script(c.text)), 2) << c.text;
        EXPECT_NE(errors.find("lanefire: " + temp.File("script.txt") + c.message), std::string::npos)
            << errors;
        EXPECT_FALSE(fs::exists(dir / "data" / "save.db"));
    }
}

} // namespace
