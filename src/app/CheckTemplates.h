#pragma once

#include "engine/assets/TemplateRequires.h"

#include <string>
#include <vector>

namespace app {

// Every registered list, and one per window type: the template the game opens it from.
std::vector<engine::TemplateRequires> GameTemplateLists();

// Loads every template, material and animator graph under the resource folder and builds each template
// (inactive, so no game code runs), printing the loaders' own errors, then checks each list of what
// code looks up by name in a template. Returns the number of errors.
int CheckTemplates(const std::string& assetsDir,
                   const std::vector<engine::TemplateRequires>& lists = GameTemplateLists());

// `lanefire check-data [DIR]`: the tables, then everything CheckTemplates checks, whatever the tables
// gave, so one run reports every problem. 0 when nothing was wrong, else 1.
int CheckData(const std::string& assetsDir);

} // namespace app
