// A script file of any bytes: parsed, and when it parses, played for a few frames on an empty scene.
#include "app/Script.h"
#include "engine/frame/Engine.h"
#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine* engine = [] {
        engine::Log::SetConsole(false);
        // "dump" prints the state on stdout.
        std::freopen("/dev/null", "w", stdout);
        return new engine::Engine();
    }();
    std::string error;
    auto script = app::Script::Parse("fuzz", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!script) return 0;
    // Each run the restart lines divide it into, one after the other on the same engine.
    for (app::Script& run : script->Runs()) {
        for (int frame = 0; frame < 32 && !run.Finished(); ++frame) {
            run.BeforeFrame();
            engine->Tick(1.0f / 60.0f);
        }
    }
    return 0;
}
