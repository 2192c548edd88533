#include "app/CheckTemplates.h"
#include "engine/log/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(AppCheckTemplates, TheShippedResourcesBuildWithoutErrors) {
    EXPECT_EQ(app::CheckTemplates(LANEFIRE_ASSETS_DIR), 0);
}

TEST(AppCheckTemplates, ReportsEachResourceThatDoesNotBuild) {
    test::TempDir dir;
    dir.WriteFile("Materials/Good.json", R"({"color": "#484C56"})");
    dir.WriteFile("Prefab/Good.json", R"({"name": "ok", "components": [{"type": "BoxCollider"}]})");
    dir.WriteFile("Prefab/Enemy/Bad.json", R"({"name": "bad", "components": [{"type": "Nope"}]})");
    dir.WriteFile("Scene/Broken.json", "{ not json");
    engine::LogCapture log;
    EXPECT_GE(app::CheckTemplates(dir.Path().string()), 2);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "check-data: template Prefab/Enemy/Bad does not build"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "check-data: template Scene/Broken does not build"));
    EXPECT_FALSE(log.Has(engine::LogLevel::Error, "check-data: template Prefab/Good does not build"));
}

TEST(AppCheckTemplates, AWindowTemplateWithoutAControlItsWindowLooksUpIsAnError) {
    test::TempDir dir;
    dir.WriteFile("ui/Win_SettingWindow.json",
                  R"({"name": "w", "components": [{"type": "RectTransform"}, {"type": "SettingWindow"}]})");
    dir.WriteFile("ui/Win_KovaMsgTipWindow.json", R"({"name": "w", "components": [{"type": "RectTransform"},
        {"type": "KovaMsgTipWindow"}], "children": [{"name": "Root", "children": [{"name": "imgBG",
        "components": [{"type": "UiImage"}], "children": [{"name": "txtTitle", "components": [{"type": "Text"}]}]}]}]})");
    dir.WriteFile("ui/Win_Stray.json", R"({"name": "w", "components": [{"type": "RectTransform"}]})");
    engine::LogCapture log;
    EXPECT_EQ(app::CheckTemplates(dir.Path().string()), 4);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "KovaMsgTipWindow: no Animator at Root/imgBG"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "KovaMsgTipWindow: no Button at Root/btnClose"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "预制上没有挂对应的脚本:Stray"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "check-data: window ui/Win_Stray does not load"));
    EXPECT_FALSE(log.Has(engine::LogLevel::Error, "check-data: window ui/Win_SettingWindow does not load"));
}

} // namespace
