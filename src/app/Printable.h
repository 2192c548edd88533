#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// The text for a message: valid UTF-8 passes, control bytes and broken sequences become \xNN, so
// whatever a user typed or a file held stays one readable line.
std::string Printable(std::string_view text);
// The Printable text of at most the first `longest` bytes (cut at a character), "..." where cut: a
// huge line or argument quoted in a message stays short.
std::string Excerpt(std::string_view text, std::size_t longest = 60);

} // namespace app
