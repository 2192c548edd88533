#pragma once

#include "engine/store/StoreValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using SlotValue = StoreValue;
using SlotValues = std::map<std::string, SlotValue, std::less<>>;

// Every value of a store kept whole in one of two files beside each other ("<path>.0", "<path>.1"),
// each with a sequence number and a checksum. A write goes to the file not holding the newest copy,
// so a write cut short (a closed tab, a killed process) leaves the copy before it readable.
class SlotFile {
public:
    explicit SlotFile(std::string path);

    struct Read {
        enum class Result {
            // No slot exists yet.
            Fresh,
            // The newest slot that passes its checksum; an older or broken one beside it is ignored.
            Loaded,
            // Slots exist, none passes its checksum.
            Broken,
            // A slot exists but could not be read (I/O error, permission).
            Unreadable,
        };
        Result result = Result::Fresh;
        SlotValues values;
        // Why a slot was not taken (Broken, Unreadable, or a broken slot beside the loaded one).
        std::string problem;
    };
    // Reads the newest valid slot; the next write goes to the other one.
    Read Load();
    // Writes every value into the slot after the newest. False with the system's words.
    bool Write(const SlotValues& values, std::string& error);
    // Moves both slots aside ("<slot>.broken-<stamp>"), so a fresh store starts. False with a message.
    bool MoveAside(const std::string& stamp, std::string& error);

    std::string SlotPath(int slot) const;
    std::uint64_t Sequence() const { return m_sequence; }

    // One slot's bytes; Decode takes back exactly what Encode wrote, and refuses anything else with a reason.
    static std::string Encode(const SlotValues& values, std::uint64_t sequence);
    // The CRC-32 a slot's header carries, of its header before the checksum and its payload.
    static std::uint32_t Checksum(std::string_view bytes);
    static bool Decode(std::string_view bytes, SlotValues& values, std::uint64_t& sequence,
                       std::string& reason);

private:
    std::string m_path;
    std::uint64_t m_sequence = 0; // of the newest slot written or read; 0 before any
    int m_newest = 1;             // the slot holding it, so the first write goes to slot 0
};

} // namespace engine
