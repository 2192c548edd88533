#pragma once

#include <string>

namespace app {

// Loads every template, material and animator graph under the resource folder and builds each template
// (inactive, so no game code runs), printing the loaders' own errors. Returns the number of errors.
int CheckTemplates(const std::string& assetsDir);

} // namespace app
