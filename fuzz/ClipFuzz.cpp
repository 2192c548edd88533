// A sound clip of any bytes, decoded as the boot decodes each file under Sound/.
#include "engine/audio/OggClip.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Pcm pcm;
    std::string error;
    if (!engine::DecodeOgg(std::string_view(reinterpret_cast<const char*>(data), size), pcm, error)) return 0;
    // A decoded clip is whole: whole frames of one or two channels at a positive rate.
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 || pcm.samples.size() % pcm.channels != 0)
        __builtin_trap();
    return 0;
}
