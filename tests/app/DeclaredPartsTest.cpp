#include "app/AssetsCopy.h"
#include "app/CheckTemplates.h"
#include "battle/BattleFixture.h"
#include "engine/assets/Parts.h"
#include "engine/log/LogCapture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

std::vector<std::string> Errors(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines)
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

int CheckDataQuietly(const std::string& dir) {
    ::testing::internal::CaptureStdout();
    const int code = app::CheckData(dir);
    ::testing::internal::GetCapturedStdout();
    return code;
}

// One way to break a copy of the shipped resources: a node renamed in a file, or a file deleted.
struct Break {
    std::string file;
    std::string from; // empty: delete the file
    std::string to;
};

void Apply(const test::AssetsCopy& assets, const Break& b) {
    if (b.from.empty()) {
        ASSERT_TRUE(fs::remove(assets.Path() / b.file)) << b.file;
        return;
    }
    ASSERT_TRUE(assets.Replace(b.file, b.from, b.to)) << b.file << ": no " << b.from;
}

std::string Renamed(const std::string& name) {
    return R"("name": ")" + name + "\"";
}

// One break per kind of lookup: a part of the bus, of a lane, of a launcher, of the stage, of a road
// piece, of a building and its panel, of a zombie, of an upgrade card and a prop button, and the
// templates the code builds from patterns or loads by name.
struct Case {
    Break broken;
    std::string error; // what check-data says
};
const Case kCases[] = {
    {{"Prefab/Model/Car_1.json", Renamed("SpawnPoint"), Renamed("SpawnPt")},
     "check-data: Prefab/Model/Car_1.json: CarView looks up the child \"Car/SpawnPoint\", which is not "
     "there"},
    {{"Prefab/Model/Car_3.json", Renamed("Foot"), Renamed("Feet")},
     "LineView looks up the child \"Root/Foot\""},
    {{"Prefab/Model/Car_2.json", Renamed("missile"), Renamed("rocket")},
     "MissileView looks up the child \"missile\""},
    {{"Prefab/Game/Stage.json", Renamed("Zombies"), Renamed("Undead")},
     "check-data: Prefab/Game/Stage.json: GameView looks up the child \"Zombies\", which is not there"},
    {{"Prefab/Game/Road.json", Renamed("rail"), Renamed("rails")}, "GroundView looks up the child \"rail\""},
    {{"Prefab/Game/Road.json", Renamed("Obs"), Renamed("Obstacles")},
     "GroundView looks up the child \"Obs\""},
    {{"Prefab/Model/Map.json", Renamed("Center"), Renamed("Middle")},
     "BuildView looks up the child \"Center\""},
    {{"Prefab/Model/Map.json", Renamed("lock"), Renamed("locked")},
     "BuildUI looks up the child \"Canvas/lock\""},
    {{"Prefab/Zombie/Zombie_5.json", Renamed("Fx_Speed"), Renamed("Fx_Fast")},
     "BossZombieView looks up the child \"Fx_Speed\""},
    {{"ui/Win_UpgradeWindow.json", Renamed("But_upgrade"), Renamed("btnUpgrade")},
     "UpgradeCard looks up the child \"But_upgrade"},
    {{"ui/Win_BattleWindow.json", Renamed("ButAD"), Renamed("btnAd")},
     "BtnPropView looks up the child \"ButAD\""},
    {{"Prefab/Game/Stage.json", "", ""},
     "check-data: GameView loads the template Prefab/Game/Stage, which does not exist"},
    {{"Prefab/Model/Car_1.json", "", ""}, "load the template Prefab/Model/Car_1, which does not exist"},
    {{"Prefab/Soldier/Lv 2.json", "", ""},
     "check-data: CarView loads the template Prefab/Soldier/Lv 2, which does not exist"},
    {{"Prefab/Zombie/Zombie_7.json", "", ""},
     "check-data: GameView loads the template Prefab/Zombie/Zombie_7, which does not exist"},
    {{"ui/Win_MainWindow.json", "", ""},
     "check-data: WindowMgr loads the template ui/Win_MainWindow, which does not exist"},
};

TEST(DeclaredParts, ACopyMissingAnyKindOfPartOrTemplateFailsCheckDataNamingIt) {
    for (const Case& c : kCases) {
        test::AssetsCopy assets;
        Apply(assets, c.broken);
        engine::LogCapture log;
        EXPECT_EQ(CheckDataQuietly(assets.Path().string()), 1) << c.broken.file << " " << c.broken.from;
        EXPECT_THAT(Errors(log), Contains(HasSubstr(c.error))) << c.broken.file << " " << c.broken.from;
    }
}

struct RunCase {
    const char* name;
    Break broken;
    std::string error; // the error the game logs for it
    int times = 1;     // once per copy of the template: the road has six pieces
};
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

const RunCase kRunCases[] = {
    {"BusSpawnPoint",
     {"Prefab/Model/Car_1.json", Renamed("SpawnPoint"), Renamed("SpawnPt")},
     "CarView: Prefab/Model/Car_1 has no \"Car/SpawnPoint\"; CarView is off"},
    {"LaneEffect",
     {"Prefab/Model/Car_1.json", Renamed("Fx_queue"), Renamed("Fx_line")},
     "LineView: Prefab/Model/Car_1 node \"Car/StandLine/"},
    {"StageGround",
     {"Prefab/Game/Stage.json", Renamed("Ground"), Renamed("Floor")},
     "GameView: Prefab/Game/Stage has no \"Ground\"; GameView is off"},
    {"RoadRail",
     {"Prefab/Game/Road.json", Renamed("rail"), Renamed("rails")},
     "has no \"rail\"; GroundView is off",
     6},
    {"StageDeleted", {"Prefab/Game/Stage.json", "", ""}, "Prefab/Game/Stage"},
    {"BusDeleted", {"Prefab/Model/Car_1.json", "", ""}, "Prefab/Model/Car_1"},
    {"BuildingCenter",
     {"Prefab/Model/Map.json", Renamed("Center"), Renamed("Middle")},
     "BuildView: Prefab/Model/Map node \"Build/Build_0_House\" has no \"Center\"; BuildView is off"},
};

// The game booted in-process on a broken copy, as a returning player, and played into a battle (the
// windows stay closed here: their lookups run as check-data loads each window).
class BrokenPartsGame : public BattleFixture, public ::testing::WithParamInterface<RunCase> {
protected:
    ~BrokenPartsGame() override { engine::Assets::SetRoot(LANEFIRE_ASSETS_DIR); }

    void PlayOn(const test::AssetsCopy& assets) {
        engine::Assets::SetRoot(assets.Path().string());
        LocalSave::SetInt("GameCount", 3);
        platform::Session::RegisterEngineComponents();
        app::RegisterGameComponents();
        app::WireGame();
        const engine::Template* scene = engine::Assets::LoadTemplate("Scene/Main");
        ASSERT_NE(scene, nullptr);
        engine::Assets::Instantiate(*scene, nullptr);
        Tick();
        Start();
        Tick(300);
    }
};

// A part missing at run time turns that one piece off with one error naming the template and the part;
// nothing holds a missing part, and the game plays on.
TEST_P(BrokenPartsGame, APartMissingAtRunTimeIsOneErrorAndTheGamePlaysOn) {
    const RunCase& c = GetParam();
    test::AssetsCopy assets;
    Apply(assets, c.broken);
    PlayOn(assets);
    const std::vector<std::string> errors = Errors(log);
    const auto named = std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.find(c.error) != std::string::npos;
    });
    EXPECT_EQ(named, c.times) << ::testing::PrintToString(errors);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
}

INSTANTIATE_TEST_SUITE_P(DeclaredParts, BrokenPartsGame, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& c) { return c.param.name; });

// Every list the code declares holds in every template it names: what check-data passes, the lookups
// at run time find. Each declared child renamed in turn is missed by the lookup, naming it.
TEST(DeclaredParts, EveryDeclaredChildOfTheShippedTemplatesIsFoundAndEachMissingOneIsNamed) {
    engine::Engine engine;
    platform::Session::RegisterEngineComponents();
    app::RegisterGameComponents();
    engine::Node* holder = engine.GetScene().CreateNode("holder");
    holder->SetActive(false);
    int checked = 0;
    for (const engine::TemplateRequires& list : app::GameTemplateLists()) {
        for (const std::string& path : list.templates) {
            const engine::Template* t = engine::Assets::LoadTemplate(path);
            ASSERT_NE(t, nullptr) << path;
            engine::Node* root = engine::Assets::Instantiate(*t, holder);
            ASSERT_NE(root, nullptr) << path;
            // The places the list holds at: "*" steps stand for every child.
            std::vector<engine::Node*> at{root};
            std::istringstream steps(list.at);
            for (std::string step; std::getline(steps, step, '/');) {
                std::vector<engine::Node*> next;
                for (engine::Node* n : at)
                    if (step == "*")
                        next.insert(next.end(), n->Children().begin(), n->Children().end());
                    else if (engine::Node* child = n->Find(step))
                        next.push_back(child);
                at = next;
            }
            EXPECT_FALSE(at.empty()) << list.owner << " in " << path << " at " << list.at;
            for (engine::Node* node : at) {
                engine::LogCapture log;
                EXPECT_TRUE(engine::Parts(list, *node).Complete()) << list.owner << " in " << path;
                std::set<std::string> paths(list.children.begin(), list.children.end());
                for (const auto& [child, type] : list.components) paths.insert(child);
                paths.erase(".");
                for (const std::string& child : paths) {
                    engine::Node* part = node->Find(child);
                    const std::string name = part->Name();
                    part->SetName(name + "~");
                    EXPECT_FALSE(engine::Parts(list, *node).Complete()) << list.owner << " " << child;
                    EXPECT_THAT(Errors(log), Contains(HasSubstr("\"" + child + "\""))) << list.owner;
                    part->SetName(name);
                    ++checked;
                }
            }
            root->Destroy();
        }
    }
    EXPECT_GT(checked, 100);
}

// The code finds children by path only through a declared list; what is left finds nodes the scene
// names, or the controls a window looks up as it loads (check-data loads every window).
TEST(DeclaredParts, OnlyDeclaredListsFindChildrenByPath) {
    const std::set<std::string> allowed = {
        "src/ui/BaseWindow.h",        // Control and ChildNode, run as each window loads
        "src/units/GainCoinCtrl.cpp", // scene paths and the top bar's window by the name WindowMgr gives it
    };
    const std::regex find(R"((->|\.)Find\()");
    std::vector<std::string> found;
    for (const char* folder : {"battle", "city", "ui", "units", "camera"}) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(LANEFIRE_SOURCE_DIR) / "src" / folder)) {
            const std::string file = fs::relative(entry.path(), LANEFIRE_SOURCE_DIR).generic_string();
            if (allowed.count(file)) continue;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (std::regex_search(line, find) && line.find("cacheMap.Find(") == std::string::npos)
                    found.push_back(file + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    EXPECT_THAT(found, ::testing::IsEmpty()) << "declare these in a TemplateRequires list and look them up "
                                                "through engine::Parts";
}

} // namespace
