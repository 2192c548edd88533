/*
 * Checks how LocalAssetMgr turns short names into resource paths, and what each loader gives back
 * when the resource is absent or present. Both tests work in a private resource folder: the first
 * leaves it empty and compares the logged paths, the second puts one file at each expected path.
 */
#include "core/LocalAssetMgr.h"

#include "RefDataFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LocalAssetMgrLoad = RefDataFixture;

TEST_F(LocalAssetMgrLoad, MissingResourcesLogTheirPathAndGiveNothing) {
    // Called for its effect: the assets root becomes an empty folder. With the game's own
    // resources still in place, refdata/build would be found.
    AssetsDir();
    // The flag proves that the callback runs even when there is no text to hand over.
    bool called = false;
    LocalAssetMgr::Load_RefData("build", [&](const TextAsset* text) {
        called = true;
        EXPECT_EQ(text, nullptr);
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(LocalAssetMgr::Load_Prefab("Game/Stage"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Load_UIPrefab("WindowMask"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Load_UI("BattleWindow"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Load_UISprite("UI", "Upgrade/gun_3"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Load_Music("click"), std::nullopt);
    EXPECT_THAT(Errors(), ElementsAre("Failed Load_RefData from refdata/build",
                                      "Failed Load_UIPrefab from Prefab/Game/Stage",
                                      "Failed Load_UIPrefab from ui/Prefab/WindowMask",
                                      "Failed UIPrb_Local from ui/Win_BattleWindow",
                                      "Load_UISprite: sprite = Atlas/UI/Upgrade/gun_3, failed!",
                                      "Failed Load_Music from Sound/click"));
}

TEST_F(LocalAssetMgrLoad, FoundResources) {
    WriteAsset("refdata/build.txt", "desc\nBuildId\n0\n");
    WriteAsset("Prefab/Game/Stage.json", R"({"name": "Stage"})");
    WriteAsset("ui/Prefab/WindowMask.json", R"({"name": "WindowMask"})");
    WriteAsset("ui/Win_BattleWindow.json", R"({"name": "BattleWindow"})");
    WriteAsset("Atlas/UI/Upgrade/gun_3.png", "png");
    WriteAsset("Sound/click.wav", "wav");

    std::string name, text;
    LocalAssetMgr::Load_RefData("build", [&](const TextAsset* asset) {
        // A failed ASSERT leaves only the lambda. The test then goes on, and the name and text
        // checks below fail on empty strings.
        ASSERT_NE(asset, nullptr);
        name = asset->name;
        text = asset->text;
    });
    EXPECT_EQ(name, "build");
    EXPECT_EQ(text, "desc\nBuildId\n0\n");
    EXPECT_NE(LocalAssetMgr::Load_Prefab("Game/Stage"), nullptr);
    EXPECT_NE(LocalAssetMgr::Load_UIPrefab("WindowMask"), nullptr);
    EXPECT_NE(LocalAssetMgr::Load_UI("BattleWindow"), nullptr);
    const std::string* sprite = LocalAssetMgr::Load_UISprite("UI", "Upgrade/gun_3");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(*sprite, "Atlas/UI/Upgrade/gun_3");
    // For music the result is the resource path without its extension, not the file's content.
    EXPECT_EQ(LocalAssetMgr::Load_Music("click"), "Sound/click");
    EXPECT_THAT(Errors(), IsEmpty());
}
