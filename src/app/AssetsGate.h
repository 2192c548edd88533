#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace app {

// A resource folder named on the command line is checked the way check-data checks it before anything
// touches the data folder, so a broken one never plays on a save. Nothing when the folder may be used;
// otherwise 1, the exit code to end with, after listing its first problems on `err`.
std::optional<int> RefuseBrokenAssets(const std::string& dir, std::ostream& err);

} // namespace app
