#include "engine/audio/OggClip.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

// The declarations only: StbVorbis.c holds the decoder.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

// Longer than any clip of the game: a file that says more is not one of ours.
constexpr double kMaxSeconds = 600.0;
constexpr std::size_t kMaxArena = std::size_t{32} << 20;

std::uint32_t Le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The decoder trusts the lengths in the comment header (the second packet) and writes out of bounds on
// one that runs past its packet, so that packet is read here first: whole, and every length inside it.
bool CommentHeaderFits(std::string_view bytes) {
    std::string packet;
    int index = 0; // of the packet being read
    std::size_t pos = 0;
    while (index < 2) {
        if (pos + 27 > bytes.size() || bytes.substr(pos, 4) != "OggS") return false;
        const std::size_t segments = static_cast<unsigned char>(bytes[pos + 26]);
        std::size_t body = pos + 27 + segments;
        if (body > bytes.size()) return false;
        for (std::size_t k = 0; k < segments && index < 2; ++k) {
            const std::size_t lace = static_cast<unsigned char>(bytes[pos + 27 + k]);
            if (body + lace > bytes.size()) return false;
            if (index == 1) packet.append(bytes.substr(body, lace));
            body += lace;
            if (lace < 255) ++index;
        }
        pos = body;
    }
    const std::string_view p = packet;
    if (p.size() < 7 + 4 || p[0] != 3 || p.substr(1, 6) != "vorbis") return false;
    std::size_t at = 7;
    const std::uint32_t vendor = Le32(p, at);
    at += 4;
    if (vendor > p.size() - at || p.size() - at - vendor < 4) return false;
    at += vendor;
    const std::uint32_t comments = Le32(p, at);
    at += 4;
    for (std::uint32_t c = 0; c < comments; ++c) {
        if (p.size() - at < 4) return false;
        const std::uint32_t length = Le32(p, at);
        at += 4;
        if (length > p.size() - at) return false;
        at += length;
    }
    return true;
}

std::uint64_t Le64(std::string_view b, std::size_t at) {
    return static_cast<std::uint64_t>(Le32(b, at)) | static_cast<std::uint64_t>(Le32(b, at + 4)) << 32;
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The checks every clip passes before it is decoded or measured.
bool CheckFile(std::string_view bytes, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "file too large";
        return false;
    }
    if (!CommentHeaderFits(bytes)) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    return true;
}

} // namespace

bool ReadOggLength(std::string_view bytes, Pcm& out, std::string& error) {
    if (!CheckFile(bytes, error)) return false;
    // The identification header is the first page's only packet: "\x01vorbis", version, channels, rate.
    const std::size_t segments = static_cast<unsigned char>(bytes[26]);
    const std::size_t id = 27 + segments;
    if (id + 16 > bytes.size() || bytes[id] != 1 || bytes.substr(id + 1, 6) != "vorbis") {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const int channels = static_cast<unsigned char>(bytes[id + 11]);
    const std::uint32_t rate = Le32(bytes, id + 12);
    if (channels < 1 || channels > 2 || rate == 0 || rate > 192000) {
        error = "unsupported channel count or rate";
        return false;
    }
    // The granule position of the last page that ends a packet is the number of samples per channel.
    std::int64_t frames = -1;
    for (std::size_t at = bytes.size() >= 27 ? bytes.size() - 27 : 0;; --at) {
        if (bytes.compare(at, 4, "OggS") == 0) {
            const std::uint64_t granule = Le64(bytes, at + 6);
            if (granule != ~std::uint64_t{0}) {
                frames = static_cast<std::int64_t>(std::min<std::uint64_t>(granule, std::uint64_t{1} << 40));
                break;
            }
        }
        if (at == 0) break;
    }
    if (frames <= 0) {
        error = "no samples";
        return false;
    }
    if (static_cast<double>(frames) > kMaxSeconds * rate) {
        error = "longer than ten minutes";
        return false;
    }
    out.samples.clear();
    out.channels = channels;
    out.rate = static_cast<int>(rate);
    out.frames = frames;
    return true;
}

bool ReadOggLengthFile(const std::string& path, Pcm& out, std::string& error) {
    std::string bytes;
    return ReadFile(path, bytes, error) && ReadOggLength(bytes, out, error);
}

bool DecodeOgg(std::string_view bytes, Pcm& out, std::string& error) {
    if (!CheckFile(bytes, error)) return false;
    // The decoder takes all its memory from this arena, which goes with it whatever the file holds: on
    // some broken headers the decoder's own allocations would not all be freed.
    std::vector<char> arena(std::size_t{256} << 10);
    stb_vorbis* vorbis = nullptr;
    for (;;) {
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
        int code = 0;
        vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &code, &alloc);
        if (vorbis) break;
        if (code != VORBIS_outofmem || arena.size() >= kMaxArena) {
            error = code == VORBIS_outofmem ? "needs too much memory to decode" : "not an Ogg Vorbis file";
            return false;
        }
        arena.resize(arena.size() * 2);
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels;
    const int rate = static_cast<int>(info.sample_rate);
    if (channels < 1 || channels > 2 || rate <= 0) {
        stb_vorbis_close(vorbis);
        error = "unsupported channel count or rate";
        return false;
    }
    const std::size_t limit = static_cast<std::size_t>(kMaxSeconds * rate) * channels;
    std::vector<std::int16_t> samples;
    short chunk[4096];
    for (;;) {
        const int frames = stb_vorbis_get_samples_short_interleaved(vorbis, channels, chunk,
                                                                    static_cast<int>(std::size(chunk)));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk, chunk + static_cast<std::size_t>(frames) * channels);
        if (samples.size() > limit) {
            stb_vorbis_close(vorbis);
            error = "longer than ten minutes";
            return false;
        }
    }
    stb_vorbis_close(vorbis);
    if (samples.empty()) {
        error = "no samples";
        return false;
    }
    out.channels = channels;
    out.rate = rate;
    out.frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
    out.samples = std::move(samples);
    return true;
}

bool DecodeOggFile(const std::string& path, Pcm& out, std::string& error) {
    std::string bytes;
    return ReadFile(path, bytes, error) && DecodeOgg(bytes, out, error);
}

} // namespace engine
