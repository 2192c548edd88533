/*
 * Checks how LocalAssetMgr turns short asset names into paths under the assets root, and what a
 * caller gets when a load fails. One test works in a folder that holds nothing but a broken sound,
 * the other writes a resource for each loader it calls. Load_RefData hands its result to a
 * callback while the other loaders return theirs, so the tests look in both places. Errors are
 * read from the fixture's captured log.
 */
#include "core/LocalAssetMgr.h"

#include "RefDataFixture.h"
#include "support/FileBytes.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LocalAssetMgrLoad = RefDataFixture;

TEST_F(LocalAssetMgrLoad, MissingResourcesLogTheirPathAndGiveNothing) {
    // Called for its effect: the assets root becomes this test's own folder, so the lookups below
    // cannot find the game's resources.
    AssetsDir();
    bool called = false;
    LocalAssetMgr::Load_RefData("build", [&](const TextAsset* text) {
        called = true;
        EXPECT_EQ(text, nullptr);
    });
    // The callback must run on failure too. Without the flag, the null check inside a callback
    // that never ran would pass unnoticed.
    EXPECT_TRUE(called);
    EXPECT_EQ(LocalAssetMgr::Load_Prefab("Game/Stage"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Load_UIPrefab("WindowMask"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Load_UI("BattleWindow"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Load_UISprite("UI", "Upgrade/gun_3"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Load_Music("click"), engine::NoClip);
    // The file is found and starts with the Ogg signature, so this failure comes from decoding;
    // its log line gains a reason after the path.
    WriteAsset("Sound/broken.ogg", "OggS but nothing else");
    EXPECT_EQ(LocalAssetMgr::Load_Music("broken"), engine::NoClip);
    // ElementsAre checks order and count as well, so each failing call above logs exactly one
    // error.
    EXPECT_THAT(Errors(), ElementsAre("Failed Load_RefData from refdata/build",
                                      "Failed Load_UIPrefab from Prefab/Game/Stage",
                                      "Failed Load_UIPrefab from ui/Prefab/WindowMask",
                                      "Failed UIPrb_Local from ui/Win_BattleWindow",
                                      "Load_UISprite: sprite = Atlas/UI/Upgrade/gun_3, failed!",
                                      "Failed Load_Music from Sound/click",
                                      "Failed Load_Music from Sound/broken: not an Ogg Vorbis file"));
}

TEST_F(LocalAssetMgrLoad, FoundResources) {
    WriteAsset("refdata/build.txt", "desc\nBuildId\n0\n");
    WriteAsset("Prefab/Game/Stage.json", R"({"name": "Stage"})");
    WriteAsset("ui/Prefab/WindowMask.json", R"({"name": "WindowMask"})");
    WriteAsset("ui/Win_BattleWindow.json", R"({"name": "BattleWindow"})");
    WriteAsset("Atlas/UI/Upgrade/gun_3.png", "png");
    WriteAsset("Sound/click.ogg", test::ReadFile(LANEFIRE_SOURCE_DIR "/tests/engine/audio/tone.ogg"));

    std::string name, text;
    LocalAssetMgr::Load_RefData("build", [&](const TextAsset* asset) {
        // On failure ASSERT_NE leaves only the lambda; name and text then stay empty and the
        // checks after the call fail.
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
    const engine::ClipId click = LocalAssetMgr::Load_Music("click");
    EXPECT_NE(click, engine::NoClip);
    EXPECT_EQ(engine::Audio::ClipName(click), "click");
    EXPECT_THAT(Errors(), IsEmpty());
}
