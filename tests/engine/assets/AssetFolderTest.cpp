/*
 * Checks how asset lookups by name treat a directory, a link that leads back to itself, a good
 * file and an absent one in a temporary asset folder. The entries are laid down first; each bad
 * one is then probed by the existence check, two text reads and a template load while a log
 * capture is open. The captured errors are filtered and counted, so the tests pin both what is
 * returned and what is logged.
 */
#include "engine/assets/Assets.h"
#include "engine/frame/Engine.h"
#include "engine/log/LogCapture.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

std::vector<std::string> Errors(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines)
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

// What stands under a resource's name instead of a file: reading it gives nothing and one error naming
// it, however often it is asked for; it is never taken for an existing file.
TEST(AssetFolder, ADirectoryOrALoopingLinkInPlaceOfAFileIsOneErrorNamingIt) {
    test::TempAssets assets;
    std::filesystem::create_directories(assets.Path() / "Prefab/Car.json");
    // The link's target is its own name, resolved relative to Prefab, so following it reaches no
    // file.
    std::filesystem::create_symlink("Loop.json", assets.Path() / "Prefab/Loop.json");
    assets.WriteFile("Prefab/Good.json", R"({"name": "Good"})");
    engine::Engine engine;
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {"Prefab/Car", "Prefab/Car.json is a directory, not a file"},
        {"Prefab/Loop", "Prefab/Loop.json: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the errors of one out of the count of the next.
        engine::LogCapture log;
        EXPECT_FALSE(engine::Assets::Exists(c.path, ".json")) << c.path;
        EXPECT_FALSE(engine::Assets::ReadText(c.path, ".json")) << c.path;
        EXPECT_FALSE(engine::Assets::ReadText(c.path, ".json")) << c.path;
        EXPECT_EQ(engine::Assets::LoadTemplate(c.path), nullptr) << c.path;
        const std::vector<std::string> errors = Errors(log);
        // Two text reads and a template load have asked for the file by now, so a count of 1 means
        // the repeats stayed quiet.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), c.error), 1) << c.path;
    }
    engine::LogCapture log;
    EXPECT_TRUE(engine::Assets::ReadText("Prefab/Good", ".json"));
    EXPECT_FALSE(engine::Assets::ReadText("Prefab/Gone", ".json"));
    EXPECT_TRUE(Errors(log).empty()) << "a missing file is the caller's to report";
}

} // namespace
