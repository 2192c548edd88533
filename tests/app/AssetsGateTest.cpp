#include "app/AssetsGate.h"
#include "app/AssetsCopy.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A sprite that is no PNG breaks every template that shows it: the refusal names the broken file first
// and what it breaks once, not a screen of the same "not found" that hides the cause.
TEST(AppAssetsGate, EachDistinctProblemShowsOnceTheBrokenFileFirst) {
    test::AssetsCopy assets;
    assets.WriteFile("Atlas/UI/pill_dark.png", "not a png");
    std::ostringstream err;
    EXPECT_EQ(app::RefuseBrokenAssets(assets.Path().string(), err), 1);
    const std::vector<std::string> lines = Lines(err.str());
    ASSERT_EQ(lines.size(), 3u) << err.str();
    EXPECT_THAT(lines[0], ::testing::HasSubstr(" cannot be used, 2 problems "));
    EXPECT_EQ(lines[1], "  check-data: image Atlas/UI/pill_dark.png is not a PNG that can be read");
    EXPECT_THAT(lines[2],
                ::testing::MatchesRegex(
                    R"(  Template .*: resource "Atlas/UI/pill_dark" not found \(and [0-9]+ more like it\))"));
}

TEST(AppAssetsGate, TheShippedFolderMayBeUsed) {
    std::ostringstream err;
    EXPECT_EQ(app::RefuseBrokenAssets(LANEFIRE_ASSETS_DIR, err), std::nullopt) << err.str();
}

} // namespace
