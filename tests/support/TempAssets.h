#pragma once

#include "engine/assets/Assets.h"
#include "support/TempDir.h"

#include <optional>
#include <string>

namespace test {

// A temporary folder that is the resource root while it lives; the game's own resources are the root again
// after it.
class TempAssets : public TempDir {
public:
    TempAssets() { engine::Assets::SetRoot(Path().string()); }
    ~TempAssets() { engine::Assets::SetRoot(LANEFIRE_ASSETS_DIR); }
};

// For fixtures whose tests mostly read the game's own resources: the temporary root is made on the first
// call only.
class TempAssetsOnRequest {
public:
    std::string Dir() {
        if (!m_assets) m_assets.emplace();
        return m_assets->Path().string();
    }
    void WriteFile(const std::string& relativePath, const std::string& text) {
        Dir();
        m_assets->WriteFile(relativePath, text);
    }

private:
    std::optional<TempAssets> m_assets;
};

} // namespace test
