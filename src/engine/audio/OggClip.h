#pragma once

#include "engine/audio/AudioBackend.h"

#include <string>
#include <string_view>

namespace engine {

// Decodes an Ogg Vorbis file (mono or stereo) into `out`; on failure `error` says why.
bool DecodeOggFile(const std::string& path, Pcm& out, std::string& error);
bool DecodeOgg(std::string_view bytes, Pcm& out, std::string& error);
// Channels, rate and length from the file's headers and its last page, without decoding: `out` gets
// no samples. The length is the one decoding gives.
bool ReadOggLengthFile(const std::string& path, Pcm& out, std::string& error);
bool ReadOggLength(std::string_view bytes, Pcm& out, std::string& error);

} // namespace engine
