/*
 * Checks that a cache keyed by path runs its loader once for a success, again after each failure,
 * and afresh once everything is cleared or the asset root changes. The caches are driven with
 * small loader lambdas, while the template test goes through the asset functions and real files in
 * temporary folders.
 */
#include "engine/assets/ResourceCache.h"
#include "engine/assets/Assets.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using engine::ResourceCache;

TEST(EngineResourceCache, LoadsOncePerPathAndKeepsNoFailure) {
    ResourceCache<std::string> cache;
    int loads = 0;
    auto load = [&loads](const std::string& path) -> std::shared_ptr<std::string> {
        ++loads;
        return path == "Missing" ? nullptr : std::make_shared<std::string>("text of " + path);
    };
    const auto a = cache.Get("A", load);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, "text of A");
    // Shared pointers compare by address, so this asks for the very same object and not just equal
    // text.
    EXPECT_EQ(cache.Get("A", load), a);
    EXPECT_EQ(cache.Get("Missing", load), nullptr);
    EXPECT_EQ(cache.Get("Missing", load), nullptr);
    EXPECT_EQ(loads, 3); // A once, the failing path on each request
    // Only A is stored: the null result for Missing takes no entry.
    EXPECT_EQ(cache.Count(), 1u);
}

TEST(EngineResourceCache, ClearAllEmptiesEveryKindAndHoldersKeepTheirCopy) {
    ResourceCache<std::string> texts;
    ResourceCache<int> numbers;
    auto text = [](const std::string& path) { return std::make_shared<std::string>(path); };
    auto number = [](const std::string& path) {
        return std::make_shared<int>(static_cast<int>(path.size()));
    };
    const auto held = texts.Get("A", text);
    numbers.Get("BB", number);
    // One static call reaches both caches although they hold different value types.
    engine::ResourceCacheBase::ClearAll();
    EXPECT_EQ(texts.Count(), 0u);
    EXPECT_EQ(numbers.Count(), 0u);
    EXPECT_EQ(*held, "A");
    // The old string is still owned by held, so its address cannot be reused and the inequality is
    // a reliable sign of a new load.
    EXPECT_NE(texts.Get("A", text), held); // loaded afresh
}

// A template read under one resource root is not served once another root is set.
TEST(EngineResourceCache, ANewRootReloadsTemplates) {
    test::TempAssets first;
    first.WriteFile("Prefab/Thing.json", R"({"name": "First"})");
    const engine::Template* before = engine::Assets::LoadTemplate("Prefab/Thing");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ((*before->root)["name"], "First");
    // Constructing this sets the new root while the first folder still stands, so the same path
    // now has two candidate files.
    test::TempAssets second;
    second.WriteFile("Prefab/Thing.json", R"({"name": "Second"})");
    const engine::Template* after = engine::Assets::LoadTemplate("Prefab/Thing");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ((*after->root)["name"], "Second");
}

} // namespace
