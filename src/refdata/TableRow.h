#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// One parsed table row: field name -> trimmed cell text.
using TableRow = std::map<std::string, std::string>;
// The rows of one table in file order, each under its first cell exactly as written.
using TableRows = std::vector<std::pair<std::string, TableRow>>;
