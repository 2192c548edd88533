#pragma once

#include <string>

// `lanefire check-data [DIR]`: loads every table the game loads from `assetsDir`, logs each
// problem, prints one count line per table on stdout; 0 when nothing was wrong, else 1.
int RunCheckData(const std::string& assetsDir);
