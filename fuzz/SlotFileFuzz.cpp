// A browser save slot of any bytes. The harness writes the length and checksum the bytes would need, so
// the fuzzer reaches the values themselves instead of stopping at the checksum: what decodes encodes back
// to bytes that decode to the same values, and the slot read from a file loads as decoded.
#include "engine/log/Log.h"
#include "engine/store/web/SlotFile.h"
#include "support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Magic, format, sequence, payload length, checksum: the slot's header.
constexpr std::size_t kHeaderSize = 8 + 4 + 8 + 4 + 4;
constexpr std::size_t kLengthAt = 20, kChecksumAt = 24;

void PutAt(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The bytes with the magic, the format, the payload's length and the checksum a slot writer would put.
std::string FixUp(std::string bytes) {
    if (bytes.size() < kHeaderSize) return bytes;
    std::memcpy(bytes.data(), "LnFrSlot", 8);
    PutAt(bytes, 8, 1);
    PutAt(bytes, kLengthAt, static_cast<std::uint32_t>(bytes.size() - kHeaderSize));
    PutAt(bytes, kChecksumAt,
          engine::SlotFile::Checksum(bytes.substr(0, kChecksumAt) + bytes.substr(kHeaderSize)));
    return bytes;
}

bool SameValues(const engine::SlotValues& a, const engine::SlotValues& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.index() != j->second.index()) return false;
        if (const float* f = std::get_if<float>(&i->second)) {
            const float g = std::get<float>(j->second);
            if (std::memcmp(f, &g, sizeof g) != 0) return false;
        } else if (i->second != j->second) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static test::TempDir* dir = [] {
        engine::Log::SetConsole(false);
        return new test::TempDir();
    }();
    const std::string bytes = FixUp(std::string(reinterpret_cast<const char*>(data), size));
    engine::SlotValues values;
    std::uint64_t sequence = 0;
    std::string reason;
    const bool decoded = engine::SlotFile::Decode(bytes, values, sequence, reason);
    if (decoded) {
        engine::SlotValues again;
        std::uint64_t againSequence = 0;
        if (!engine::SlotFile::Decode(engine::SlotFile::Encode(values, sequence), again, againSequence,
                                      reason) ||
            againSequence != sequence || !SameValues(values, again))
            std::abort();
    } else if (reason.empty()) {
        std::abort();
    }

    for (const auto& entry : std::filesystem::directory_iterator(dir->Path())) std::filesystem::remove(entry);
    engine::SlotFile file(dir->File("save.db"));
    dir->WriteFile("save.db.0", bytes);
    const engine::SlotFile::Read read = file.Load();
    const bool loaded = read.result == engine::SlotFile::Read::Result::Loaded;
    if (loaded != decoded || (loaded && !SameValues(read.values, values))) std::abort();
    return 0;
}
