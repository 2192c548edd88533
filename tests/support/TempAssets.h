#pragma once

#include "engine/assets/Assets.h"
#include "support/TempDir.h"

namespace test {

// A temporary folder that is the resource root while it lives; the game's own resources are the root again
// after it.
class TempAssets : public TempDir {
public:
    TempAssets() { engine::Assets::SetRoot(Path().string()); }
    ~TempAssets() { engine::Assets::SetRoot(LANEFIRE_ASSETS_DIR); }
};

} // namespace test
