#pragma once
#include <string>

#include "engine/Math.h"

// Helpers shared by the shell's features.
class ProjectExtensions {
public:
    // The colour of an HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour
    // name ("red", "white", ...). Text that does not parse gives (0, 0, 0, 0).
    static engine::Color GetColorFromHex(const std::string& hex);
};
