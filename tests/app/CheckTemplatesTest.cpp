/*
 * Runs the asset checks on the shipped assets, on damaged copies of them and on tiny folders
 * written by the tests, then compares the logged errors with the damage done. CheckTemplates
 * returns a number of errors, while CheckData also covers the tables and returns an exit code. A
 * LogCapture is created before the call it observes, and Errors picks the error texts out of it.
 * Tests on a tiny folder pass their own lookup list or an empty one, because the default list
 * expects templates that such a folder does not have.
 */
#include "app/CheckTemplates.h"
#include "app/AssetsCopy.h"
#include "engine/log/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

// Keeps the log order and any repeats, so callers can also count how often an error was said.
std::vector<std::string> Errors(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines)
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

// Without a second argument the default lookup list applies, so this also holds the shipped
// templates to what the code looks up in them.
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
    // A lower bound, since one bad file may log more than one error; the lines below pin down
    // which files are named.
    EXPECT_GE(app::CheckTemplates(dir.Path().string(), {}), 2);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "check-data: template Prefab/Enemy/Bad does not build"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "check-data: template Scene/Broken does not build"));
    EXPECT_FALSE(log.Has(engine::LogLevel::Error, "check-data: template Prefab/Good does not build"));
}

// One good template is checked against a series of needs, each row differing from what the
// template offers in at most one point.
TEST(AppCheckTemplates, ChecksWhatTheCodeLooksUpInEachTemplate) {
    test::TempDir dir;
    // Idle is both a parameter and a state, while Shoot is a state only. That lets a case below
    // ask for Shoot as a parameter and fail.
    dir.WriteFile("Anim/Probe.json", R"({"parameters": [{"name": "Idle", "type": "bool"}],
        "states": [{"name": "Idle", "length": 1}, {"name": "Shoot", "length": 1, "events": [{"time": 0.5, "value": 1}]}]})");
    // Hand is inactive and has no tag of its own: lookups must still find it, and its tag reads as
    // "Untagged".
    dir.WriteFile("Prefab/Probe.json", R"({"name": "Probe", "children": [
        {"name": "Body", "layer": "Zombie", "tag": "Zombie",
         "components": [{"type": "Animator", "controller": "Anim/Probe"}, {"type": "BoxCollider"}],
         "children": [{"name": "Hand", "active": false}]}]})");
    using Needs = engine::TemplateRequires;
    // Uses each kind of need once with values the template meets. Paths start at the template's
    // root, and "." is the root itself.
    const Needs all{
        .owner = "Probe",
        .templates = {"Prefab/Probe"},
        .children = {"Body/Hand", "."},
        .layers = {{"Body", "Zombie"}},
        .tags = {{"Body", "Zombie"}},
        .animators = {{.path = "Body", .states = {"Idle", "Shoot"}, .parameters = {"Idle"}, .events = {1}}}};
    // The first Probe is the file, the second the owner that the need belongs to.
    const std::string at = "check-data: Prefab/Probe.json: Probe ";
    struct Case {
        Needs needs;
        std::string error; // empty: none
    };
    // Rows with .component instead of .templates apply to the nodes that carry that component, and
    // their paths start at that node. BoxCollider sits on Body, so "Hand" is found there without
    // "Body/", and the error names the node.
    const Case cases[] = {
        {all, ""},
        {{.owner = "Probe", .templates = {"Prefab/Probe"}, .children = {"Body/Arm"}},
         at + "looks up the child \"Body/Arm\", which is not there"},
        {{.owner = "Probe", .templates = {"Prefab/Probe"}, .layers = {{"Body", "Car"}}},
         at + "needs \"Body\" on the layer \"Car\", not \"Zombie\""},
        {{.owner = "Probe", .templates = {"Prefab/Probe"}, .tags = {{"Body/Hand", "Ground"}}},
         at + "needs \"Body/Hand\" tagged \"Ground\", not \"Untagged\""},
        {{.owner = "Probe",
          .templates = {"Prefab/Probe"},
          .animators = {{.path = "Body", .states = {"Run"}}}},
         at + "plays the state \"Run\", which Anim/Probe does not have"},
        {{.owner = "Probe",
          .templates = {"Prefab/Probe"},
          .animators = {{.path = "Body", .parameters = {"Shoot"}}}},
         at + "sets the parameter \"Shoot\", which Anim/Probe does not have"},
        {{.owner = "Probe", .templates = {"Prefab/Probe"}, .animators = {{.path = "Body", .events = {2}}}},
         at + "handles the event 2, which no clip of Anim/Probe fires"},
        {{.owner = "Probe", .templates = {"Prefab/Probe"}, .animators = {{.path = ".", .states = {"Idle"}}}},
         at + "needs an animator with a graph on \".\""},
        {{.owner = "Probe", .templates = {"Prefab/Gone"}, .children = {"Body"}},
         "check-data: Probe loads the template Prefab/Gone, which does not exist"},
        {{.owner = "Probe", .component = "BoxCollider", .children = {"Hand"}}, ""},
        {{.owner = "Probe", .component = "BoxCollider", .children = {"Finger"}},
         "check-data: Prefab/Probe.json node \"Body\": Probe looks up the child \"Finger\", which is not "
         "there"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so an error from an earlier row cannot satisfy a later one.
        engine::LogCapture log;
        ::testing::internal::CaptureStdout();
        // Stdout is captured around the call to keep the report out of the test output. GoogleTest
        // allows one such capture at a time, so it has to be taken back before the next round.
        const int errors = app::CheckTemplates(dir.Path().string(), {c.needs});
        ::testing::internal::GetCapturedStdout();
        if (c.error.empty()) {
            EXPECT_EQ(errors, 0) << (log.lines.empty() ? "" : log.lines.back().text);
        } else {
            // Exactly one: a missing child, template or state must not set off further errors.
            EXPECT_EQ(errors, 1) << c.error;
            EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error))
                << (log.lines.empty() ? "no log" : log.lines.back().text);
        }
    }
}

TEST(AppCheckData, ACopyWithAMisspelledFieldARenamedChildAndAnUnknownLayerFailsNamingAllThree) {
    test::AssetsCopy assets;
    // If a replacement does not succeed the test stops here, since without the damage the expected
    // errors mean nothing.
    ASSERT_TRUE(assets.Replace("Prefab/Game/Road.json", R"("isTrigger": true)", R"("isTriger": true)"));
    ASSERT_TRUE(assets.Replace("Prefab/Particle/FxFly.json", R"("name": "imgIcon")", R"("name": "imgIkon")"));
    ASSERT_TRUE(assets.Replace("Prefab/Particle/FxFly.json", R"("name": "FxFly", "layer": "UI")",
                               R"("name": "FxFly", "layer": "Ui")"));
    engine::LogCapture log;
    ::testing::internal::CaptureStdout();
    const int exitCode = app::CheckData(assets.Path().string());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 1);
    // The match is exact but for order: three faults give three lines, with no follow-on errors,
    // and the first fault found does not end the check.
    EXPECT_THAT(Errors(log), ::testing::UnorderedElementsAre(
                                 "Prefab/Game/Road.json: /components/0/isTriger: unknown field",
                                 "check-data: Prefab/Particle/FxFly.json: FxCoinProxy looks up the child "
                                 "\"imgIcon\", which is not there",
                                 "Prefab/Particle/FxFly.json: /layer: unknown layer \"Ui\""));
}

TEST(AppCheckData, FailingTablesStillLeaveMaterialsGraphsAndTemplatesChecked) {
    test::AssetsCopy assets;
    assets.WriteFile("refdata/soldier.txt", "d\nSoldierID\tGunType\n1\tPistol\n1\tRifle\n");
    // Each of these three files has one misspelled field, in a material, a graph and a template,
    // so each later stage has something to report if it runs.
    assets.WriteFile("Materials/Odd.json", R"({"colour": "#FF0000"})");
    assets.WriteFile("Anim/Odd.json", R"({"states": [{"name": "A", "length": 1, "lopp": true}]})");
    assets.WriteFile("Prefab/Odd.json",
                     R"({"name": "Odd", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})");
    engine::LogCapture log;
    ::testing::internal::CaptureStdout();
    const int exitCode = app::CheckData(assets.Path().string());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 1);
    // A superset, because a soldier table cut down to one row may cause other errors too.
    EXPECT_THAT(
        Errors(log),
        IsSupersetOf({"An item with the same key has already been added. Key: 1 soldier : 键:1 , 行:4",
                      "Materials/Odd.json: /colour: unknown field",
                      "Anim/Odd.json: /states/0/lopp: unknown field",
                      "Prefab/Odd.json: /components/0/sise: unknown field"}));
    EXPECT_THAT(out, HasSubstr("refdata/soldier: 1 records\n"));
    // The graph stage must have reached its report line even though a table failed before it.
    EXPECT_THAT(out, HasSubstr("animator graphs: "));
}

TEST(AppCheckData, AFolderThatIsNotThereIsOneError) {
    engine::LogCapture log;
    EXPECT_EQ(app::CheckData("/nonexistent/lanefire-assets"), 1);
    // A missing folder ends the check at once; otherwise each absent resource would add its own
    // line.
    EXPECT_THAT(Errors(log),
                ::testing::ElementsAre("check-data: /nonexistent/lanefire-assets is not a folder"));
}

TEST(AppCheckTemplates, AWindowTemplateWithoutAControlItsWindowLooksUpIsAnError) {
    test::TempDir dir;
    dir.WriteFile("ui/Win_SettingWindow.json",
                  R"({"name": "w", "components": [{"type": "RectTransform"}, {"type": "SettingWindow"}]})");
    dir.WriteFile("ui/Win_ToastWindow.json", R"({"name": "w", "components": [{"type": "RectTransform"},
        {"type": "ToastWindow"}], "children": [{"name": "Root", "children": [{"name": "imgBG",
        "components": [{"type": "UiImage"}], "children": [{"name": "txtTitle", "components": [{"type": "Text"}]}]}]}]})");
    // Has no component that matches its file name, so there is no window to load.
    dir.WriteFile("ui/Win_Stray.json", R"({"name": "w", "components": [{"type": "RectTransform"}]})");
    engine::LogCapture log;
    // Only the windows: the lookup lists of other templates are not in this folder. The settings window
    // misses its three switches (a button and a label each).
    EXPECT_EQ(app::CheckTemplates(dir.Path().string(), {}), 10);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "SettingWindow: no Button at Root/Panel/Music/btnToggle"));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Error, "SettingWindow: no Text at Root/Panel/Vibrate/btnToggle/Text"));
    // The toast has its image and title but lacks an Animator and a Button, which makes two
    // errors. With six from the settings window and two from Stray that gives the ten expected
    // above.
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "ToastWindow: no Animator at Root/imgBG"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "ToastWindow: no Button at Root/btnClose"));
    // The message says that the prefab does not have the matching script attached. It names the
    // window without "ui/Win_".
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "预制上没有挂对应的脚本:Stray"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "check-data: window ui/Win_Stray does not load"));
    // Missing controls are errors, but the window itself still counts as loaded.
    EXPECT_FALSE(log.Has(engine::LogLevel::Error, "check-data: window ui/Win_SettingWindow does not load"));
}

// What stands where a resource should, and cannot be one: check-data names it once, and the folder fails.
TEST(AppCheckData, ALoopingLinkOrADirectoryInPlaceOfAFileIsOneErrorNamingIt) {
    // breakIt gets the root of a fresh copy of the assets and does the damage there; error is the
    // full text that must appear once.
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> breakIt;
        std::string error;
    };
    const Case cases[] = {
        {"a link to itself",
         [](const fs::path& root) { fs::create_symlink("Loop.json", root / "Prefab/Loop.json"); },
         "check-data: Prefab/Loop.json: Too many levels of symbolic links"},
        {"two links to each other",
         [](const fs::path& root) {
             // The targets are relative to Prefab, so a leads to b and b back to a without ever
             // reaching a file.
             fs::create_symlink("b", root / "Prefab/a");
             fs::create_symlink("a", root / "Prefab/b");
         },
         "check-data: Prefab/a: Too many levels of symbolic links"},
        {"a directory for a template the code loads",
         [](const fs::path& root) {
             // The file has to go first, as a directory cannot be made under a name that is taken.
             // Three views load this template, and one line names them together.
             fs::remove(root / "Prefab/Model/Car_1.json");
             fs::create_directory(root / "Prefab/Model/Car_1.json");
         },
         "check-data: CarView, LineView and MissileView load the template Prefab/Model/Car_1, which is a "
         "directory, not a file"},
        {"a directory for a nested template",
         [](const fs::path& root) {
             // Road is reached here as a template nested in others, so many parents could each
             // repeat the problem.
             fs::remove(root / "Prefab/Game/Road.json");
             fs::create_directory(root / "Prefab/Game/Road.json");
         },
         "Prefab/Game/Road.json is a directory, not a file"},
        {"a directory for a table",
         [](const fs::path& root) {
             fs::remove(root / "refdata/build.txt");
             fs::create_directory(root / "refdata/build.txt");
         },
         "refdata/build.txt is a directory, not a file"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage of one from adding errors to the next.
        test::AssetsCopy assets;
        c.breakIt(assets.Path());
        engine::LogCapture log;
        ::testing::internal::CaptureStdout();
        const int exitCode = app::CheckData(assets.Path().string());
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(exitCode, 1) << c.name;
        const std::vector<std::string> errors = Errors(log);
        // Counting rather than searching catches the same line being logged twice.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), c.error), 1)
            << c.name << ": " << ::testing::PrintToString(errors);
        // The problem is said where it is found, not again by each thing it breaks.
        const auto sayIt = std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
            return e.find("is a directory") != std::string::npos ||
                   e.find("symbolic links") != std::string::npos;
        });
        // Each of the two links is a loop of its own, so that case has two lines to say; the
        // others have one.
        EXPECT_EQ(sayIt, c.name == "two links to each other" ? 2 : 1) << c.name;
    }
}

// A resource path that leaves the assets folder is refused for sprites as for templates, even when a
// file is there.
TEST(AppCheckTemplates, ResourcePathsThatLeaveTheFolderAreRefused) {
    // The checked folder is the subfolder assets, so "../" leads to files that really exist in the
    // folder around it.
    test::TempDir outside;
    outside.WriteFile("Prefab/Far.json", R"({"name": "Far"})");
    // A real image is put there so that the refusal can only be due to the path, not to a missing
    // or unreadable picture.
    std::filesystem::copy(std::string(LANEFIRE_ASSETS_DIR) + "/Atlas/UI/pill_dark.png",
                          outside.File("far.png"));
    outside.WriteFile("assets/Prefab/Probe.json", R"({"name": "Probe", "children": [
        {"name": "Icon", "components": [{"type": "SpriteRenderer", "sprite": "../far"}]},
        {"template": "../Prefab/Far"}]})");
    engine::LogCapture log;
    ::testing::internal::CaptureStdout();
    // The returned number is not looked at; the two refusals are checked by their text.
    app::CheckTemplates(outside.File("assets"), {});
    ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(
        Errors(log),
        IsSupersetOf({"Template Prefab/Probe: node \"Icon\" field \"sprite\": resource \"../far\" leaves the "
                      "assets folder",
                      "Template Prefab/Probe: nested template \"../Prefab/Far\" leaves the assets folder"}));
}

// Each way a clip can be bad is named with its file; the others still pass.
TEST(AppCheckTemplates, ReportsEachClipThatIsMissingOrDoesNotDecode) {
    test::AssetsCopy assets;
    std::filesystem::remove(assets.File("Sound/coin.ogg"));
    // Starts with the four bytes that open an Ogg page, so a check of the file's signature alone
    // would let it through; it fails only when decoded.
    assets.WriteFile("Sound/merge.ogg", "OggS and then nothing");
    engine::LogCapture log;
    // The rest of the copy is complete, so the count is exactly one for each damaged clip.
    EXPECT_EQ(app::CheckTemplates(assets.Path().string()), 2);
    EXPECT_THAT(Errors(log),
                IsSupersetOf({std::string("check-data: sound Sound/coin.ogg is missing"),
                              std::string("check-data: sound Sound/merge.ogg does not decode: not "
                                          "an Ogg Vorbis file")}));
}

} // namespace
