// A sound clip of any bytes, decoded as a boot with a device decodes each file under Sound/, and
// measured as a silent run measures it.
#include "engine/audio/OggClip.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::Pcm measured;
    std::string error;
    // A measured clip has one or two channels at a positive rate and some length.
    if (engine::ReadOggLength(bytes, measured, error) &&
        (measured.channels < 1 || measured.channels > 2 || measured.rate <= 0 || measured.frames <= 0))
        __builtin_trap();
    engine::Pcm pcm;
    if (!engine::DecodeOgg(bytes, pcm, error)) return 0;
    // A decoded clip is whole: whole frames of one or two channels at a positive rate.
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 || pcm.samples.size() % pcm.channels != 0 ||
        pcm.frames * pcm.channels != static_cast<std::int64_t>(pcm.samples.size()))
        __builtin_trap();
    return 0;
}
