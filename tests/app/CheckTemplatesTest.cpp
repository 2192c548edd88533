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

} // namespace
