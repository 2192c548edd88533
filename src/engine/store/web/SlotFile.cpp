/*
 * Turns the values into one self-checking block of bytes and keeps such blocks in two files
 * written in turn. Load decodes both slots, takes the one with the higher sequence and remembers
 * its slot and number; Write encodes under the next number and overwrites the other slot. Load has
 * to run before the first Write on an existing save, since without it numbering starts at 1 in
 * slot 0, whatever that slot holds. MoveAside renames the slots and puts the counters back to that
 * start.
 */
#include "engine/store/web/SlotFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kMagic = "LnFrSlot";
// Decode refuses every other number, so a change to the byte layout needs a new one here.
constexpr std::uint32_t kFormat = 1;
// Magic, format, sequence, payload length, checksum.
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 8 + 4 + 4;

// std::bit_cast, which the browser toolchain's library lacks.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// These numbers stand in the files: changing one would make older slots decode as another type
// while their checksum still passes.
enum Kind : std::uint8_t { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

// Built once, on the first call. Each entry is the remainder of one byte value after eight shifts:
// 128 shifts down to 1 in seven steps, and the eighth gives 0xEDB88320.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// Little-endian, whatever the host.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A cursor over the bytes. `at` never passes the end, so the subtraction giving the bytes left
// cannot wrap; a Take that fails moves nothing.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;

    bool Take(int count, std::uint64_t& value) {
        if (bytes.size() - at < static_cast<std::size_t>(count)) return false;
        value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
        at += static_cast<std::size_t>(count);
        return true;
    }
    bool Text(std::string& out) {
        std::uint64_t length = 0;
        // The length is checked against the bytes left before anything is copied, so a huge length
        // in a short slot fails instead of allocating.
        if (!Take(4, length) || bytes.size() - at < length) return false;
        // Within the bytes, so it fits a size on any target.
        const auto count = static_cast<std::size_t>(length);
        out.assign(bytes.substr(at, count));
        at += count;
        return true;
    }
};

// The whole file, or false with the system's words (an absent file is `missing`).
bool ReadFile(const std::string& path, std::string& bytes, bool& missing, std::string& error) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only an absent file counts as missing. Other errors, such as a denied permission, must
        // not look like a fresh save.
        missing = errno == ENOENT;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace

// The usual CRC-32, starting from all ones and inverted at the end: "123456789" gives 0xCBF43926.
std::uint32_t SlotFile::Checksum(std::string_view bytes) {
    const auto& table = CrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

SlotFile::SlotFile(std::string path) : m_path(std::move(path)) {}

std::string SlotFile::SlotPath(int slot) const {
    return m_path + "." + std::to_string(slot);
}

// A store with only the int 5 under "hp" has a payload of 4 (count) + 1 (kind) + 4 (key length) +
// 2 (key) + 4 (value) = 15 bytes; with the 28 of the header the slot is 43 bytes long.
std::string SlotFile::Encode(const SlotValues& values, std::uint64_t sequence) {
    std::string payload;
    Put(payload, values.size(), 4);
    for (const auto& [key, value] : values) {
        payload += static_cast<char>(value.index() == 0   ? kKindInt
                                     : value.index() == 1 ? kKindFloat
                                                          : kKindString);
        Put(payload, key.size(), 4);
        payload += key;
        if (const int* i = std::get_if<int>(&value))
            Put(payload, static_cast<std::uint32_t>(*i), 4);
        else if (const float* f = std::get_if<float>(&value))
            Put(payload, Bits(*f), 4);
        else {
            const std::string& text = std::get<std::string>(value);
            Put(payload, text.size(), 4);
            payload += text;
        }
    }
    std::string out(kMagic);
    Put(out, kFormat, 4);
    Put(out, sequence, 8);
    Put(out, payload.size(), 4);
    // The checksum covers the header before it too, so no changed byte goes unseen.
    const std::uint32_t checksum = Checksum(out + payload);
    Put(out, checksum, 4);
    return out + payload;
}

// `values` changes only on success, but `sequence` is set as soon as the header is read, so a
// caller must ignore it after a refusal.
bool SlotFile::Decode(std::string_view bytes, SlotValues& values, std::uint64_t& sequence,
                      std::string& reason) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) {
        reason = "not a save slot";
        return false;
    }
    // The results of these reads can be ignored: the size check above guarantees the 8 + 4 + 8 + 4
    // + 4 bytes.
    Reader header{bytes, kMagic.size()};
    std::uint64_t format = 0, length = 0, checksum = 0;
    header.Take(4, format);
    header.Take(8, sequence);
    header.Take(4, length);
    header.Take(4, checksum);
    // Tested before length and checksum, so a slot of another format is reported as that and not
    // as damage.
    if (format != kFormat) {
        reason = "slot format " + std::to_string(format);
        return false;
    }
    const std::string_view payload = bytes.substr(kHeaderSize);
    // Extra bytes are refused as well as lost ones. A 43-byte slot cut to 30 reports 2 of 15
    // bytes.
    if (payload.size() != length) {
        reason = "cut short (" + std::to_string(payload.size()) + " of " + std::to_string(length) + " bytes)";
        return false;
    }
    if (Checksum(std::string(bytes.substr(0, kHeaderSize - 4)).append(payload)) != checksum) {
        reason = "checksum mismatch";
        return false;
    }
    Reader in{payload};
    std::uint64_t count = 0;
    SlotValues read;
    bool ok = in.Take(4, count);
    // A count larger than the entries present ends at the first read that fails.
    for (std::uint64_t i = 0; ok && i < count; ++i) {
        std::uint64_t kind = 0, number = 0;
        std::string key;
        ok = in.Take(1, kind) && in.Text(key);
        if (!ok) break;
        // A known kind whose value cannot be read falls through the other tests to the last
        // branch, as an unknown kind does.
        if (kind == kKindInt && in.Take(4, number))
            read.insert_or_assign(std::move(key), static_cast<int>(static_cast<std::uint32_t>(number)));
        else if (kind == kKindFloat && in.Take(4, number))
            read.insert_or_assign(std::move(key), FromBits(static_cast<std::uint32_t>(number)));
        else if (std::string text; kind == kKindString && in.Text(text))
            read.insert_or_assign(std::move(key), std::move(text));
        else
            ok = false;
    }
    if (!ok || in.at != payload.size()) {
        reason = "malformed values";
        return false;
    }
    values = std::move(read);
    return true;
}

// With sequence 7 in slot 0 and 8 in slot 1, slot 1 is loaded and the next Write puts 9 into slot
// 0.
SlotFile::Read SlotFile::Load() {
    Read out;
    std::uint64_t best = 0;
    int found = 0;
    for (int slot = 0; slot < 2; ++slot) {
        std::string bytes, error;
        bool missing = false;
        if (!ReadFile(SlotPath(slot), bytes, missing, error)) {
            if (missing) continue;
            ++found;
            // The unread slot may hold the newer copy. Falling back to the other one would make
            // the next Write overwrite it.
            out.result = Read::Result::Unreadable;
            out.problem = error;
            return out;
        }
        ++found;
        SlotValues values;
        std::uint64_t sequence = 0;
        std::string reason;
        if (!Decode(bytes, values, sequence, reason)) {
            if (!out.problem.empty()) out.problem += "; ";
            out.problem += SlotPath(slot) + ": " + reason;
            continue;
        }
        // The first valid slot is taken whatever its number; on equal numbers slot 0 stays.
        if (out.result != Read::Result::Loaded || sequence > best) {
            out.result = Read::Result::Loaded;
            out.values = std::move(values);
            best = sequence;
            m_newest = slot;
        }
    }
    if (out.result == Read::Result::Loaded)
        m_sequence = best;
    else if (found > 0)
        out.result = Read::Result::Broken;
    return out;
}

bool SlotFile::Write(const SlotValues& values, std::string& error) {
    const int slot = 1 - m_newest;
    const std::string path = SlotPath(slot);
    const std::string bytes = Encode(values, m_sequence + 1);
    // Opening already empties the old copy in this slot, so until the write is complete only the
    // other slot holds a whole one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // One call may take only part of the bytes, so the loop goes on from where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so a full disk is reported in its place.
            error = path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The fsync error is kept before close can overwrite errno, and the descriptor is closed
    // either way.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0 || closed != 0) {
        error = path + ": " + std::strerror(synced != 0 ? synced : closed);
        return false;
    }
    // Advanced only after a complete write: a failed one is tried again on the same slot with the
    // same number, and the newest copy stays untouched.
    ++m_sequence;
    m_newest = slot;
    return true;
}

// Stops at the first rename that fails; slot 0 may then be moved already while slot 1 is still in
// place, and the counters keep their values.
bool SlotFile::MoveAside(const std::string& stamp, std::string& error) {
    for (int slot = 0; slot < 2; ++slot) {
        const std::string path = SlotPath(slot);
        if (::access(path.c_str(), F_OK) != 0) continue;
        const std::string aside = path + ".broken-" + stamp;
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            error = "cannot move " + path + " aside: " + std::strerror(errno);
            return false;
        }
    }
    m_sequence = 0;
    m_newest = 1;
    return true;
}

} // namespace engine
