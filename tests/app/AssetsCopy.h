#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

// A copy of the shipped resources that a test breaks on purpose.
class AssetsCopy : public TempDir {
public:
    AssetsCopy() {
        std::filesystem::copy(LANEFIRE_ASSETS_DIR, Path(), std::filesystem::copy_options::recursive);
    }
    // Replaces the first `from` in the file; false when the file has none.
    bool Replace(const std::string& relativePath, const std::string& from, const std::string& to) const {
        std::ifstream in(File(relativePath), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        const std::size_t at = text.find(from);
        if (at == std::string::npos) return false;
        WriteFile(relativePath, text.replace(at, from.size(), to));
        return true;
    }
};

} // namespace test
