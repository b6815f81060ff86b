#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Image;
class RawImage;
} // namespace engine

// Helpers shared by the shell's features.
class ProjectExtensions {
public:
    // The colour of an HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour
    // name ("red", "white", ...). Text that does not parse gives (0, 0, 0, 0).
    static engine::Color GetColorFromHex(const std::string& hex);

    // Addresses waiting to be prefetched into the image cache, in order.
    static inline std::vector<std::string> Urls;

    // The address with every dotted IPv4 address in it replaced by the game server's address, when
    // that is known; else the address unchanged.
    static std::string FixURL(const std::string& url);
    // The same with the server's address given (empty: unchanged).
    static std::string FixURL(const std::string& url, const std::string& serverIP);
    // Shows the picture at `url` (rewritten by FixURL) in the image, from the cache or downloaded
    // into it; `onLoadCompleted` runs once it shows. An empty address does nothing.
    static void SetSprite(engine::Image* image, const std::string& url, std::function<void()> onLoadCompleted = {});
    static void SetSprite(engine::RawImage* rawImage, const std::string& url,
                          std::function<void()> onLoadCompleted = {});
    static void AddToPendingToLoadURLs(const std::string& url);
    // Downloads (or finds) every address of `Urls` into the cache, one after the other, with a loader
    // of its own; each address leaves the list once its load has ended, whether it succeeded or not.
    static void StartLoadAndStoreSpriteFromURL();
    // Sets the raw image's aspect-ratio fitter, if it has one, to its texture's width / height.
    static void KeepAspectRatio(engine::RawImage* rawImage);
};
