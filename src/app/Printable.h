#pragma once

#include <string>
#include <string_view>

namespace app {

// The text for a message: valid UTF-8 passes, control bytes and broken sequences become \xNN, so
// whatever a user typed or a file held stays one readable line.
std::string Printable(std::string_view text);

} // namespace app
