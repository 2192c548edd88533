// A material file of any bytes, loaded from a temporary resource folder, then copied and read back.
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/view/Material.h"
#include "support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static test::TempDir* root = [] {
        engine::Log::SetConsole(false);
        auto* dir = new test::TempDir();
        engine::Assets::SetRoot(dir->Path().string());
        return dir;
    }();
    // A new path each time: the material cache keeps what it loaded under its path.
    static unsigned counter = 0;
    const std::string path = "Materials/Fuzz" + std::to_string(counter++ % 1000);
    root->WriteFile(path + ".json", std::string(reinterpret_cast<const char*>(data), size));
    const auto material = engine::Material::Load(path);
    if (!material) return 0;
    const auto copy = material->Instantiate();
    copy->GetFloat("_OutlineWidth");
    copy->GetColor("_OutlineColor");
    copy->GetTextureScale("_MainTex");
    return 0;
}
