/*
 * Sets up and tears down what a run needs around the engine, and drives it frame by frame. The
 * constructor creates the data directory first because the log and the save live in it. Store
 * changes are flushed after a frame that made them, on focus loss and on quit.
 */
#include "platform/Session.h"

#include "engine/anim/AnimComponents.h"
#include "engine/assets/Assets.h"
#include "engine/fx/FxComponents.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/store/Store.h"
#include "engine/ui/UiComponents.h"
#include "engine/util/Random.h"
#include "engine/view/ViewComponents.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string Session::DataDirFor(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lanefire";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/lanefire";
    return "lanefire-data";
}

Session::Session(const Options& options) : m_dataDir(DataDirFor(options)) {
    std::error_code ec;
    std::filesystem::create_directories(m_dataDir, ec);
    // Logged but not fatal, and reported before the log file is open.
    if (ec) engine::Log::Error("cannot create the data directory " + m_dataDir + ": " + ec.message());
    engine::Log::OpenFile(m_dataDir + "/lanefire.log");
    engine::Store::Instance().Open(m_dataDir + "/save.db");
    engine::Random::Seed(options.seed);
    RegisterEngineComponents();
    if (!options.assetsDir.empty()) engine::Assets::SetRoot(options.assetsDir);
}

void Session::RegisterEngineComponents() {
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimComponents();
    engine::RegisterViewComponents();
    engine::RegisterFxComponents();
    engine::RegisterUiComponents();
}

Session::~Session() {
    // Does nothing if the loop has already quit; otherwise the quit callbacks and the final flush
    // need the store still open.
    Quit();
    engine::Store::Instance().Close();
    engine::Log::OpenFile("");
}

void Session::Frame(float deltaTime) {
    m_engine.Tick(deltaTime);
    engine::Store& store = engine::Store::Instance();
    if (store.Dirty()) store.Flush();
}

void Session::Focus(bool focused) {
    m_engine.Focus(focused);
    if (!focused) engine::Store::Instance().Flush();
}

void Session::Quit() {
    if (m_quit) return;
    // Set before the callbacks, so a Quit called from one of them returns at once.
    m_quit = true;
    m_engine.Quit();
    engine::Store::Instance().Flush();
}

} // namespace platform
