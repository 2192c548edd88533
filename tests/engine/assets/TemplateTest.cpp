/*
 * Writes JSON templates to a temporary root, loads them through Assets, and checks the node trees
 * that Instantiate and Clone build from them, or the errors that end up in the log. Holder is the
 * probe component: its Reflect declares the fields a template may set, and its Awake records what
 * was set by then. The fixture registers Holder and defines the layer and tag before a test loads
 * anything, since the templates refer to all three by name.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/frame/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tags.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

namespace {

// Shared by all Holder instances, because the engine creates them and a test sees just the total.
// SetUp resets it for each test.
int g_awakes = 0;

class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder)
public:
    float speed = 5.0f;
    std::string label;
    glm::vec3 offset{0, 1, 0};
    glm::vec4 tint{1, 1, 1, 1};
    engine::Node* weapon = nullptr;
    std::vector<engine::Node*> spots;
    Holder* peer = nullptr;
    // Left out of Reflect, so no template can set it: it holds what speed was when Awake ran.
    float speedAtAwake = 0;
    enum class Mode { Walk, Run, Crawl } mode = Mode::Walk;
    // The names given here are the keys a template may use for a Holder. A key that is not among
    // them, such as "sped", is logged as an unknown field. A new member needs a line here to be
    // read from JSON or carried over to a clone.
    void Reflect(engine::Fields& f) override {
        f.Enum("mode", mode);
        f.Field("speed", speed);
        f.Field("label", label);
        f.Field("offset", offset);
        f.Field("tint", tint);
        f.Field("weapon", weapon);
        f.Field("spots", spots);
        // Names a component, not a node: the template gives a node path and the pointer ends up at
        // the Holder on that node.
        f.Ref("peer", peer);
    }
    void Awake() override {
        ++g_awakes;
        speedAtAwake = speed;
    }
};

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::Register<Holder>();
        engine::Layers::Define(7, "Zombie");
        engine::Tags::Define("Zombie");
        g_awakes = 0;
    }
    void Write(const std::string& path, const std::string& text) { assets.WriteFile(path + ".json", text); }

    engine::Engine engine;
    test::TempAssets assets;
};

// The references sit on the root's Holder and are node paths from there: "Body/Hand" goes two
// levels down and "." is the root itself. The tint's last two hex digits, 80, are its alpha: 128 /
// 255. Holders are on the root and on Body but not on Hand, so one copy of this tree means two
// Awake calls.
constexpr const char* kZombie = R"({
  "name": "Zombie_1", "layer": "Zombie", "tag": "Zombie", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [{"type": "Holder", "speed": 2.5, "label": "z", "mode": 1, "tint": "#FF000080",
                  "weapon": "Body/Hand", "spots": ["Body", "."], "peer": "Body"}],
  "children": [
    {"name": "Body", "components": [{"type": "Holder", "speed": 1}],
     "children": [{"name": "Hand", "active": false}]}
  ]
})";

TEST_F(Templates, InstantiateBuildsTheTreeWithFieldsAndRemappedReferences) {
    Write("Prefab/Zombie_1", kZombie);
    const engine::Template* t = engine::Assets::LoadTemplate("Prefab/Zombie_1");
    ASSERT_NE(t, nullptr);
    engine::Node* parent = engine.GetScene().CreateNode("Pool");
    // Moves the parent off the origin so that local and world positions differ: with x 1 in the
    // template, the local x must stay 1 while the world x would be 101.
    parent->SetPosition({100, 0, 0});
    engine::Node* z = engine::Assets::Instantiate(*t, parent);
    ASSERT_NE(z, nullptr);

    EXPECT_EQ(z->Parent(), parent);
    EXPECT_FLOAT_EQ(z->LocalPosition().x, 1.0f); // template values become local values
    EXPECT_NEAR(z->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(z->Layer(), 7);
    EXPECT_TRUE(z->CompareTag("Zombie"));
    Holder* h = z->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->speedAtAwake, 2.5f); // fields are set before Awake
    EXPECT_EQ(h->label, "z");
    // The template stores the mode as a number: 1 is the second enumerator.
    EXPECT_EQ(h->mode, Holder::Mode::Run);
    EXPECT_EQ(h->offset, glm::vec3(0, 1, 0)); // unset fields keep their defaults
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(h->weapon, z->Find("Body/Hand"));
    ASSERT_EQ(h->spots.size(), 2u);
    EXPECT_EQ(h->spots[1], z);
    EXPECT_EQ(h->peer, z->Find("Body")->GetComponent<Holder>());
    EXPECT_FALSE(z->Find("Body/Hand")->ActiveSelf());
    EXPECT_EQ(g_awakes, 2);
}

TEST_F(Templates, CloneOfALiveInactiveNodeRemapsInsideReferencesAndKeepsOutsideOnes) {
    Write("Prefab/Zombie_1", kZombie);
    engine::Node* src =
        engine::Assets::Instantiate(*engine::Assets::LoadTemplate("Prefab/Zombie_1"), nullptr);
    engine::Node* outside = engine.GetScene().CreateNode("outside");
    // Becomes the third entry, after the two from the template. It points outside the cloned tree,
    // so there is no copy of it to remap to.
    src->GetComponent<Holder>()->spots.push_back(outside);
    src->GetComponent<Holder>()->speed = 9.0f;
    src->GetComponent<Holder>()->mode = Holder::Mode::Crawl;
    src->SetActive(false);
    // Building the source has already awakened its two Holders; start again from zero so that the
    // counts below belong to the copy.
    g_awakes = 0;

    engine::Node* copy = engine::Assets::Clone(*src, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(g_awakes, 0); // an inactive copy awakes on activation
    copy->SetActive(true);
    EXPECT_EQ(g_awakes, 2);
    Holder* h = copy->GetComponent<Holder>();
    // The template says 2.5 and mode 1, so 9 and Crawl can only come from the live source node.
    EXPECT_FLOAT_EQ(h->speed, 9.0f);
    EXPECT_EQ(h->mode, Holder::Mode::Crawl);
    EXPECT_EQ(h->weapon, copy->Find("Body/Hand"));
    EXPECT_EQ(h->peer, copy->Find("Body")->GetComponent<Holder>());
    ASSERT_EQ(h->spots.size(), 3u);
    EXPECT_EQ(h->spots[2], outside);
}

TEST_F(Templates, NestedTemplatesAreExpandedWithOverrides) {
    Write("Prefab/Zombie_1", kZombie);
    // Keys beside "template" replace those of the nested root: the name Zombie_1 becomes Lead and
    // the position's z goes from 3 to 9.
    Write("Prefab/Horde", R"({"name": "Horde", "children": [
        {"template": "Prefab/Zombie_1", "name": "Lead", "position": [0, 0, 9]}]})");
    engine::Node* horde = engine::Assets::Instantiate(*engine::Assets::LoadTemplate("Prefab/Horde"), nullptr);
    ASSERT_NE(horde, nullptr);
    engine::Node* lead = horde->Find("Lead");
    ASSERT_NE(lead, nullptr);
    EXPECT_FLOAT_EQ(lead->LocalPosition().z, 9.0f);
    // Nested references still resolve from the nested root: seen from Horde, the same node would
    // be "Lead/Body/Hand".
    EXPECT_EQ(lead->GetComponent<Holder>()->weapon, lead->Find("Body/Hand"));
}

TEST_F(Templates, BadTemplatesAreReportedAndBuildNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The layer case uses 7 on purpose: SetUp defines that index, yet a template must give the
    // name, so the number is refused all the same.
    const Case cases[] = {
        {"{ not json", "Template Prefab/Bad: not valid JSON"},
        {R"({"name": "x", "components": [{"type": "Nope"}]})",
         "Template Prefab/Bad: \"x\" uses the unknown component type \"Nope\""},
        {R"({"name": "x", "layer": 7})", "Template Prefab/Bad: \"x\" layer must be a layer name"},
        {R"({"name": "x", "components": [{"type": "Holder", "speed": "fast"}]})",
         "Template Prefab/Bad: node \"x\" field \"speed\" must be a value of the field's type"},
        {R"({"name": "x", "position": [1, 2]})", "Template Prefab/Bad: \"x\" position must be [x, y, z]"},
    };
    for (const Case& c : cases) {
        // Every case reuses one path, so without this a template cached by an earlier case could
        // be served instead of the new text.
        engine::Assets::ClearCache();
        Write("Prefab/Bad", c.text);
        engine::LogCapture log;
        const engine::Template* t = engine::Assets::LoadTemplate("Prefab/Bad");
        // A fault may show up while loading, which gives null, or not until the tree is built.
        // Either is accepted, as long as no node comes back and the error is logged.
        if (t) {
            EXPECT_EQ(engine::Assets::Instantiate(*t, nullptr), nullptr) << c.text;
        }
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error)) << c.text;
    }
    // Checked once for all the cases, after a full frame: a partly built tree left behind by one
    // of them would still be a root here.
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(engine.GetScene().Roots().empty());
    EXPECT_EQ(engine::Assets::LoadTemplate("Prefab/Missing"), nullptr);
}

// What a build would drop without a word is one error naming the file and the JSON path; the rest builds.
TEST_F(Templates, UnknownKeysLayersAndTagsAreReportedWithFileAndPath) {
    struct Case {
        const char* path;
        const char* text;
        const char* error;
    };
    // The paths are JSON Pointers: array elements appear by index, and within a key "/" is written
    // ~1 and "~" is written ~0, so "a/b~c" becomes a~1b~0c. For a nested template, a bad override
    // is reported against the file that contains it, not the file it nests.
    const Case cases[] = {
        {"Prefab/Bad", R"({"name": "x", "postion": [1, 2, 3]})", "Prefab/Bad.json: /postion: unknown field"},
        {"Prefab/Bad",
         R"({"name": "x", "components": [{"type": "Holder", "speed": 2}, {"type": "Holder", "sped": 2}]})",
         "Prefab/Bad.json: /components/1/sped: unknown field"},
        {"Prefab/Bad",
         R"({"name": "x", "children": [{"name": "a"}, {"name": "b", "components": [{"type": "Holder", "lable": "z"}]}]})",
         "Prefab/Bad.json: /children/1/components/0/lable: unknown field"},
        {"Prefab/Bad", R"({"name": "x", "children": [{"template": "Prefab/Zombie_1", "actve": false}]})",
         "Prefab/Bad.json: /children/0/actve: unknown field"},
        {"Prefab/Bad", R"({"name": "x", "a/b~c": 1})", "Prefab/Bad.json: /a~1b~0c: unknown field"},
        {"Prefab/Bad", R"({"name": "x", "children": [{"name": "c", "layer": "Nowhere"}]})",
         "Prefab/Bad.json: /children/0/layer: unknown layer \"Nowhere\""},
        {"Prefab/Bad", R"({"name": "x", "tag": "Zombi"})", "Prefab/Bad.json: /tag: unknown tag \"Zombi\""},
        {"Scene/Bad",
         R"({"name": "Main", "children": [{"name": "Cam", "components": [{"type": "Holder", "fieldOfVeiw": 30}]}]})",
         "Scene/Bad.json: /children/0/components/0/fieldOfVeiw: unknown field"},
    };
    // Needed by the case that nests it. Written once, as ClearCache in the loop drops loaded
    // templates and not the files.
    Write("Prefab/Zombie_1", kZombie);
    for (const Case& c : cases) {
        engine::Assets::ClearCache();
        Write(c.path, c.text);
        engine::LogCapture log;
        const engine::Template* t = engine::Assets::LoadTemplate(c.path);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_NE(engine::Assets::Instantiate(*t, nullptr), nullptr) << c.text;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error)) << c.text;
        // Exactly one error over both loading and building, so the same key must not be reported
        // again by the second step.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.text;
    }
}

TEST_F(Templates, KnownKeysCommentsAndDeclaredNamesRaiseNothingAndAFileIsCheckedOnce) {
    Write("Prefab/Zombie_1", kZombie);
    Write("Prefab/Typo", R"({"//": "a note", "name": "t", "colour": "#FF0000"})");
    // Typo is nested twice here and Horde is built twice below, so its bad key is met four times
    // but must be logged once. The "//" key in Typo counts as a note and raises nothing.
    Write("Prefab/Horde", R"({"name": "Horde", "children": [
        {"template": "Prefab/Zombie_1", "name": "Lead", "position": [0, 0, 9], "active": true, "scale": 2},
        {"template": "Prefab/Typo"}, {"template": "Prefab/Typo"}]})");
    engine::LogCapture log;
    engine::Node* horde = engine::Assets::Instantiate(*engine::Assets::LoadTemplate("Prefab/Horde"), nullptr);
    ASSERT_NE(horde, nullptr);
    engine::Assets::Instantiate(*engine::Assets::LoadTemplate("Prefab/Horde"), nullptr);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Prefab/Typo.json: /colour: unknown field"));
}

} // namespace
