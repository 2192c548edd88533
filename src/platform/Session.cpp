/*
 * Ties the process-wide log, store, random generator and asset root to the lifetime of one run.
 * The constructor opens them, Frame ticks the engine and flushes what it wrote, and Quit runs once
 * before the store closes. The static helpers work out where the save lives, and whether an output
 * path or descriptor would hit one of its files.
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

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

std::string Session::DataDirFor(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    // A variable set to nothing counts as unset; with neither variable usable, the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lanefire";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/lanefire";
    return "lanefire-data";
}

namespace {

// The files the store keeps in the data folder.
std::vector<std::filesystem::path> StoreFiles(const Options& options) {
    const std::filesystem::path save = std::filesystem::path(Session::DataDirFor(options)) / "save.db";
    std::vector<std::filesystem::path> files;
    // The first suffix is empty and gives save.db itself.
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"})
        files.push_back(save.string() + suffix);
    return files;
}

} // namespace

std::string Session::StoreFileAt(const Options& options, const std::string& output) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(output, ec);
    for (const fs::path& file : StoreFiles(options)) {
        std::error_code same;
        // Finds links to a store file, but only when both paths exist; the canonical comparison
        // below also matches a file not created yet, such as save.db-wal.
        if (fs::equivalent(output, file, same) && !same) return file.string();
        std::error_code where;
        if (!ec && fs::weakly_canonical(file, where) == target && !where) return file.string();
    }
    return {};
}

std::string Session::StoreFileOn(const Options& options, int fd) {
    struct stat out {};
    // A terminal or a pipe is no regular file and matches nothing.
    if (::fstat(fd, &out) != 0 || !S_ISREG(out.st_mode)) return {};
    for (const std::filesystem::path& file : StoreFiles(options)) {
        struct stat st {};
        // Device and inode together identify a file whatever name it was opened by.
        if (::stat(file.c_str(), &st) == 0 && st.st_dev == out.st_dev && st.st_ino == out.st_ino)
            return file.string();
    }
    return {};
}

Session::Session(const Options& options) : m_dataDir(DataDirFor(options)) {
    std::error_code ec;
    std::filesystem::create_directories(m_dataDir, ec);
    // A failure is only logged, and the run goes on.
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
    // Does nothing after an explicit Quit. It has to precede Close, because quit callbacks may
    // still write to the store, and m_engine itself is destroyed only after this body.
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
    // Flushed after the engine's focus callbacks, so what they store is included.
    if (!focused) engine::Store::Instance().Flush();
}

void Session::Quit() {
    if (m_quit) return;
    // Set before the callbacks run, so a Quit called from one of them returns at once.
    m_quit = true;
    m_engine.Quit();
    engine::Store::Instance().Flush();
}

} // namespace platform
