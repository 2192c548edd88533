#pragma once

#include <string>

// A loaded text resource: its name (the last part of the path) and its whole text.
struct TextAsset {
    std::string name;
    std::string text;
};
