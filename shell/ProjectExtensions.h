#pragma once
#include <functional>
#include <string>

#include "engine/Image.h"
#include "engine/Math.h"

// Helpers shared by the shell's features.
class ProjectExtensions {
public:
    // The colour of an HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour
    // name ("red", "white", ...). Text that does not parse gives (0, 0, 0, 0).
    static engine::Color GetColorFromHex(const std::string& hex);

    // Stand-ins until the remote image loader lands.
    static std::string FixURL(const std::string& url) { return url; }
    static void SetSprite(engine::Image*, const std::string&, std::function<void()>) {}
    static void AddToPendingToLoadURLs(const std::string&) {}
    static void StartLoadAndStoreSpriteFromURL() {}
};
