#include "engine/audio/OggClip.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

// The declarations only: StbVorbis.c holds the decoder.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

bool DecodeOgg(std::string_view bytes, Pcm& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "file too large";
        return false;
    }
    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || !samples) {
        std::free(samples);
        error = "not an Ogg Vorbis file";
        return false;
    }
    if (channels < 1 || channels > 2 || rate <= 0 || frames == 0) {
        std::free(samples);
        error = frames == 0 ? "no samples" : "unsupported channel count or rate";
        return false;
    }
    out.channels = channels;
    out.rate = rate;
    out.samples.assign(samples, samples + static_cast<std::size_t>(frames) * channels);
    std::free(samples);
    return true;
}

bool DecodeOggFile(const std::string& path, Pcm& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeOgg(bytes, out, error);
}

} // namespace engine
