#pragma once

#include "engine/frame/Engine.h"
#include "platform/Options.h"

#include <string>

namespace platform {

// One run of the program, whatever loop drives it: the data directory, the log file, the store,
// the seeded generator, the resource root and the engine.
class Session {
public:
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One frame of the engine, then a flush when the frame wrote to the store.
    void Frame(float deltaTime);
    void Focus(bool focused);
    // The application quits: quit callbacks, then a final flush.
    void Quit();

    engine::Engine& GetEngine() { return m_engine; }
    const std::string& DataDir() const { return m_dataDir; }

    // --data-dir, else $XDG_DATA_HOME/lanefire, else ~/.local/share/lanefire.
    static std::string DataDirFor(const Options& options);
    // The store's own file (the save, its journals or its lock) that writing to `output` would replace,
    // or empty: a screenshot or a dump never goes there.
    static std::string StoreFileAt(const Options& options, const std::string& output);
    // The same for an open file (the standard output sent to a file).
    static std::string StoreFileOn(const Options& options, int fd);
    // Every engine component type and frame system, so templates can name them.
    static void RegisterEngineComponents();

private:
    std::string m_dataDir;
    engine::Engine m_engine;
    bool m_quit = false;
};

} // namespace platform
