/*
 * Covers materials from JSON file to renderer: loading and caching, error reports, sharing and
 * per-renderer copies, templates that name materials, and a tween on a property. Tests write small
 * files through the fixture into a temporary asset folder, load them by path without the extension
 * and read the properties back. A LogCapture must exist before the call whose messages it should
 * hold. Loaded materials are cached and shared, so a change through one pointer reaches the other
 * holders; a cleared cache or a renderer's own copy gives a separate object.
 */
#include "engine/view/Material.h"
#include "engine/assets/Assets.h"
#include "engine/frame/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Node.h"
#include "engine/view/MaterialTweens.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ViewComponents.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;
using engine::Material;
using engine::MeshRenderer;

class MaterialTest : public ::testing::Test {
protected:
    // Templates name components as text, such as "MeshRenderer", so the types are registered
    // before a test loads one.
    void SetUp() override { engine::RegisterViewComponents(); }
    // Adds the extension here, so tests use the same path for writing and loading.
    void Write(const std::string& path, const std::string& text) { assets.WriteFile(path + ".json", text); }

    engine::Engine engine;
    test::TempAssets assets;
};

TEST_F(MaterialTest, LoadsPropertiesOnceAndSharesTheResult) {
    Write("Materials/Bus", R"({"color": "#FF8000", "floats": {"_OutlineWidth": 0.05},
        "colors": {"_OutlineColor": [0, 0, 0, 1]}, "textureScales": {"_MainTex": [2, 3]}})");
    const auto m = Material::Load("Materials/Bus");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->path, "Materials/Bus");
    EXPECT_NEAR(m->color.g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth"), 0.05f);
    EXPECT_EQ(m->GetColor("_OutlineColor"), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), glm::vec2(2, 3));
    // Compares pointers, not contents: the second load must return the cached object.
    EXPECT_EQ(Material::Load("Materials/Bus"), m);
    // Unset properties read as neutral values and are not reported as present.
    EXPECT_FALSE(m->HasProperty("_YRange"));
    EXPECT_FLOAT_EQ(m->GetFloat("_YRange"), 0.0f);
    EXPECT_EQ(m->GetTextureScale("_Noise"), glm::vec2(1, 1));
    // Names and ids address the same property.
    m->SetFloat(Material::PropertyId("_YRange"), 2.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_YRange"), 2.5f);
}

TEST_F(MaterialTest, MissingOrMalformedFilesGiveNull) {
    engine::LogCapture log;
    EXPECT_EQ(Material::Load("Materials/Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0); // the caller reports a missing resource
    // Each file breaks in a different way: the syntax, a value's type and a colour with too few
    // digits. One bad value rejects the whole material.
    Write("Materials/Broken", "{ not json");
    Write("Materials/BadFloat", R"({"floats": {"_OutlineWidth": "wide"}})");
    Write("Materials/BadColor", R"({"color": "#12"})");
    EXPECT_EQ(Material::Load("Materials/Broken"), nullptr);
    EXPECT_EQ(Material::Load("Materials/BadFloat"), nullptr);
    EXPECT_EQ(Material::Load("Materials/BadColor"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Material Materials/Broken: not valid JSON"));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Material Materials/BadFloat: float \"_OutlineWidth\" must be a number"));
    EXPECT_TRUE(log.Has(
        LogLevel::Error,
        "Material Materials/BadColor: \"color\" must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]"));
}

TEST_F(MaterialTest, UnknownKeysAreReportedAndTheRestLoads) {
    Write("Materials/Typo", R"({"//": "bus body", "colour": "#FF0000", "floats": {"_OutlineWidth": 0.5},
                              "textureScale": {"_MainTex": [2, 2]}})");
    engine::LogCapture log;
    const auto m = Material::Load("Materials/Typo");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth"), 0.5f);
    // The count is exact: colour and textureScale are the two errors, and the "//" key, used for a
    // note, adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Materials/Typo.json: /colour: unknown field"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Materials/Typo.json: /textureScale: unknown field"));
}

// Every resource cache empties with a new root, materials too: nothing of the old folder is served.
TEST_F(MaterialTest, ANewRootOrAClearedCacheReloadsTheFile) {
    Write("Materials/Bus", R"({"floats": {"_OutlineWidth": 0.05}})");
    const auto first = Material::Load("Materials/Bus");
    ASSERT_NE(first, nullptr);
    // Changes the cached object, not the file, so reading 0.05 after ClearCache proves a fresh
    // load.
    first->SetFloat("_OutlineWidth", 9.0f);
    engine::Assets::ClearCache();
    const auto reloaded = Material::Load("Materials/Bus");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_FLOAT_EQ(reloaded->GetFloat("_OutlineWidth"), 0.05f);

    // Creating a second TempAssets moves the asset root. No ClearCache call follows, so 0.5
    // instead of 0.05 shows that the change of root empties the cache by itself.
    test::TempAssets other;
    other.WriteFile("Materials/Bus.json", R"({"floats": {"_OutlineWidth": 0.5}})");
    const auto fromOther = Material::Load("Materials/Bus");
    ASSERT_NE(fromOther, nullptr);
    EXPECT_FLOAT_EQ(fromOther->GetFloat("_OutlineWidth"), 0.5f);
}

// Gives two renderers the same material, body, in slot 0 and keeps gold unassigned for swapping.
// The fixture's own shared pointers keep both materials alive, so comparisons with them stay valid
// after a renderer lets go.
class SharedMaterials : public MaterialTest {
protected:
    void SetUp() override {
        MaterialTest::SetUp();
        body = std::make_shared<Material>();
        gold = std::make_shared<Material>();
        for (MeshRenderer*& r : renderers) {
            r = engine.GetScene().CreateNode("r")->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(body);
        }
    }
    std::shared_ptr<Material> body, gold;
    MeshRenderer* renderers[2] = {nullptr, nullptr};
};

TEST_F(SharedMaterials, ChangingASharedMaterialChangesEveryUser) {
    renderers[0]->SharedMaterial()->SetFloat("_OutlineWidth", 0.1f);
    EXPECT_FLOAT_EQ(renderers[1]->SharedMaterial()->GetFloat("_OutlineWidth"), 0.1f);
    // Swapping one renderer's shared material leaves the other on the old one.
    renderers[0]->SetSharedMaterial(gold);
    EXPECT_EQ(renderers[0]->SharedMaterial(), gold);
    EXPECT_EQ(renderers[1]->SharedMaterial(), body);
    renderers[0]->SetSharedMaterial(body);
    EXPECT_EQ(renderers[0]->SharedMaterial(), body);
}

TEST_F(SharedMaterials, AnInstanceIsTheRenderersOwnCopy) {
    body->SetFloat("_YRange", 1.0f);
    // The first request copies the shared material, and the renderer uses that copy from then on,
    // so writing 4.0 to it leaves body at 1.0.
    Material* own = renderers[0]->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, body.get());
    EXPECT_EQ(own->path, body->path + " (Instance)");
    EXPECT_FLOAT_EQ(own->GetFloat("_YRange"), 1.0f);
    EXPECT_EQ(renderers[0]->GetMaterial(), own); // made once
    own->SetFloat("_YRange", 4.0f);
    EXPECT_FLOAT_EQ(body->GetFloat("_YRange"), 1.0f);
    EXPECT_EQ(renderers[1]->SharedMaterial(), body);
    // A new shared material replaces the instance; the next request copies the new one.
    gold->SetFloat("_OutlineWidth", 0.3f);
    renderers[0]->SetSharedMaterial(gold);
    EXPECT_EQ(renderers[0]->SharedMaterial(), gold);
    Material* again = renderers[0]->GetMaterial();
    EXPECT_NE(again, gold.get());
    EXPECT_FLOAT_EQ(again->GetFloat("_OutlineWidth"), 0.3f);
    // gold never set _YRange, so 0 shows that the old instance's 4.0 was not carried over.
    EXPECT_FLOAT_EQ(again->GetFloat("_YRange"), 0.0f);
}

TEST_F(SharedMaterials, SecondSlotIsSeparateAndBadSlotsAreReported) {
    engine::LogCapture log;
    EXPECT_EQ(renderers[0]->MaterialCount(), 1);
    // Slots are counted from 0, and filling slot 1 raises the count to 2.
    renderers[0]->SetSharedMaterial(gold, 1);
    EXPECT_EQ(renderers[0]->MaterialCount(), 2);
    EXPECT_NE(renderers[0]->GetMaterial(1), gold.get());
    EXPECT_EQ(renderers[0]->SharedMaterial(0), body);
    EXPECT_EQ(renderers[0]->GetMaterial(2), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "MeshRenderer has material slots 0 and 1, not 2"));
}

TEST_F(MaterialTest, TemplatesNameTheMeshAndBothMaterials) {
    Write("Materials/Env", R"({"color": [0.2, 0.4, 0.6]})");
    Write("Materials/Rise", R"({"floats": {"_YRange": 0}})");
    Write("Prefab/Building", R"({"name": "Building", "children": [{"name": "Env", "components": [
        {"type": "MeshRenderer", "mesh": "Cylinder", "material": "Materials/Env", "secondMaterial": "Materials/Rise"}]}]})");
    const engine::Template* t = engine::Assets::LoadTemplate("Prefab/Building");
    ASSERT_NE(t, nullptr);
    engine::Node* root = engine::Assets::Instantiate(*t, nullptr);
    ASSERT_NE(root, nullptr);
    auto* r = root->Find("Env")->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, engine::MeshKind::Cylinder);
    // Loading by path returns the cached object, so equality means the template went through the
    // same cache.
    EXPECT_EQ(r->SharedMaterial(0), Material::Load("Materials/Env"));
    // The file stores 0, which an unset property would also read as, so presence is what tells
    // them apart.
    EXPECT_TRUE(r->SharedMaterial(1)->HasProperty("_YRange"));
    // Copies share the template's materials.
    engine::Node* copy = engine::Assets::Instantiate(*t, nullptr);
    EXPECT_EQ(copy->Find("Env")->GetComponent<MeshRenderer>()->SharedMaterial(1), r->SharedMaterial(1));
}

TEST_F(MaterialTest, UnknownMeshNameIsReported) {
    // Opened before both calls, so the message is caught whether loading or instantiating reports
    // it.
    engine::LogCapture log;
    Write("Prefab/Odd", R"({"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]})");
    engine::Assets::Instantiate(*engine::Assets::LoadTemplate("Prefab/Odd"), nullptr);
    EXPECT_TRUE(
        log.Has(LogLevel::Error,
                "MeshRenderer mesh must be Box, Sphere, Cylinder, Capsule, Quad or Plane, not \"Teapot\""));
}

TEST_F(MaterialTest, DoFloatTweensAPropertyFromItsCurrentValue) {
    // The tween writes into m on later ticks, so m has to live until the tween has ended.
    Material m;
    m.SetFloat("_OutlineWidth", 0.0f);
    engine::Tween t = engine::DoFloat(m, "_OutlineWidth", 0.1f, 0.5f).SetEase(engine::Ease::Linear);
    // 15 ticks are 0.25 s, half of 0.5 s, so 0 to 0.1 has reached 0.05. With the next 20 the total
    // is about 0.58 s, past the end.
    for (int i = 0; i < 15; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_NEAR(m.GetFloat("_OutlineWidth"), 0.05f, 1e-4f);
    for (int i = 0; i < 20; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0.1f);
    EXPECT_FALSE(t.IsActive());
}

} // namespace
