/*
 * Parses colour texts, points picture addresses at the game server and loads pictures into images
 * or ahead of time into the cache. Both loading paths pass each address through FixURL just before
 * the load. The prefetch works through the static Urls list one entry at a time, each finished
 * load starting the next.
 */
#include "shell/ProjectExtensions.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <vector>

#include "engine/AspectFit.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RawImage.h"
#include "engine/Runtime.h"
#include "engine/TextureStore.h"
#include "Networking/ServerManager.h"
#include "shell/ImageAssetManager.h"

namespace {
// The list is static, so it has to be emptied explicitly when the statics are reset.
const engine::StaticReset resetStatics{[] { ProjectExtensions::Urls.clear(); }};

// Any dotted IPv4 address.
const std::regex& DottedAddress() {
    // Four groups of one to three digits; the range is not checked, so 999 matches too. Being
    // static, the pattern is compiled once.
    static const std::regex pattern(R"(\b(?:\d{1,3}\.){3}\d{1,3}\b)");
    return pattern;
}

// The next address of the list with the prefetch's own loader, until the list is empty.
void PrefetchNext(engine::Ref<ImageAssetManager> loader) {
    if (!loader) {
        return;
    }
    if (ProjectExtensions::Urls.empty()) {
        loader->DiscardActions();
        return;
    }
    // A copy, since the entry is erased while the callback still needs the text. It is the address
    // as listed, not the rewritten one, so that the search below finds it.
    const std::string address = ProjectExtensions::Urls.front();
    loader->load(ProjectExtensions::FixURL(address))
        .withEndAction([loader, address] {
            auto& urls = ProjectExtensions::Urls;
            // Searched by value because the list can change during the load. One entry goes per
            // load, so an address listed twice is loaded twice.
            if (auto it = std::find(urls.begin(), urls.end(), address); it != urls.end()) {
                urls.erase(it);
            }
            PrefetchNext(loader);
        })
        .setCached(true)
        .start();
}

template <class Target>
void ShowFromUrl(Target* target, const std::string& url, std::function<void()> onLoadCompleted) {
    // onLoadCompleted is not run in this case, so a caller must not wait for it.
    if (url.empty()) {
        return;
    }
    ImageAssetManager::get()
        ->load(ProjectExtensions::FixURL(url))
        .withLoadedAction([onLoadCompleted = std::move(onLoadCompleted)] {
            if (onLoadCompleted) {
                onLoadCompleted();
            }
        })
        .into(target)
        .setFadeTime(0)
        .setCached(true)
        .start();
}

// Gives 0 to 15, or -1 for a character that is no hex digit. The cast to unsigned char is needed
// because tolower is undefined for negative values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Keys must be lower case, as the lookup lowers its input first, and values must start with '#',
// or the lookup would call itself again with another name.
const std::map<std::string, std::string>& ColourNames() {
    static const std::map<std::string, std::string> names = {
        {"red", "#FF0000"},     {"cyan", "#00FFFF"},      {"blue", "#0000FF"},      {"darkblue", "#0000A0"},
        {"lightblue", "#ADD8E6"}, {"purple", "#800080"},  {"yellow", "#FFFF00"},    {"lime", "#00FF00"},
        {"fuchsia", "#FF00FF"}, {"white", "#FFFFFF"},     {"silver", "#C0C0C0"},    {"grey", "#808080"},
        {"gray", "#808080"},    {"black", "#000000"},     {"orange", "#FFA500"},    {"brown", "#A52A2A"},
        {"maroon", "#800000"},  {"green", "#008000"},     {"olive", "#808000"},     {"navy", "#000080"},
        {"teal", "#008080"},    {"aqua", "#00FFFF"},      {"magenta", "#FF00FF"},
    };
    return names;
}
} // namespace

// Names are turned into their '#' text and parsed by a second call, so both forms share the digit
// code below.
engine::Color ProjectExtensions::GetColorFromHex(const std::string& hex) {
    const engine::Color none{0, 0, 0, 0};
    if (hex.empty()) {
        return none;
    }
    if (hex[0] != '#') {
        std::string lower = hex;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        auto it = ColourNames().find(lower);
        return it == ColourNames().end() ? none : GetColorFromHex(it->second);
    }
    std::string digits = hex.substr(1);
    std::vector<int> values;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) {
            return none;
        }
        values.push_back(d);
    }
    // Alpha starts at 1, so the forms without alpha digits come out opaque.
    float channel[4] = {0, 0, 0, 1};
    if (values.size() == 3 || values.size() == 4) {
        for (size_t i = 0; i < values.size(); ++i) {
            // Times 17 doubles the digit: 8 becomes 136, which is hex 88, and F becomes 255.
            channel[i] = static_cast<float>(values[i] * 17) / 255.0f;
        }
    } else if (values.size() == 6 || values.size() == 8) {
        for (size_t i = 0; i < values.size() / 2; ++i) {
            // Two digits make one channel: A0 is 10 * 16 + 0 = 160, about 0.63. Six digits fill
            // three channels, eight fill alpha as well.
            channel[i] = static_cast<float>(values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
        }
    } else {
        // Other lengths, such as five digits or a lone '#', are not colours.
        return none;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

std::string ProjectExtensions::FixURL(const std::string& url) { return FixURL(url, ServerManager::ServerIP()); }

std::string ProjectExtensions::FixURL(const std::string& url, const std::string& serverIP) {
    if (serverIP.empty()) {
        return url;
    }
    // The address is put in as it is ('$' would otherwise start a back-reference).
    std::string replacement;
    for (char c : serverIP) {
        replacement += c;
        if (c == '$') {
            replacement += '$';
        }
    }
    // Only the matched numbers are replaced, so scheme, port and path stay; an address with a host
    // name comes back unchanged.
    return std::regex_replace(url, DottedAddress(), replacement);
}

void ProjectExtensions::SetSprite(engine::Image* image, const std::string& url, std::function<void()> onLoadCompleted) {
    ShowFromUrl(image, url, std::move(onLoadCompleted));
}

void ProjectExtensions::SetSprite(engine::RawImage* rawImage, const std::string& url,
                                  std::function<void()> onLoadCompleted) {
    ShowFromUrl(rawImage, url, std::move(onLoadCompleted));
}

void ProjectExtensions::AddToPendingToLoadURLs(const std::string& url) { Urls.push_back(url); }

// The chain discards its loader's actions when it ends, so it must not run on the shared loader
// that ShowFromUrl uses.
void ProjectExtensions::StartLoadAndStoreSpriteFromURL() { PrefetchNext(ImageAssetManager::getNew()); }

void ProjectExtensions::KeepAspectRatio(engine::RawImage* rawImage) {
    if (!rawImage) {
        return;
    }
    auto* fitter = rawImage->gameObject().GetComponent<engine::AspectFit>();
    auto texture = engine::TextureStore::Find(rawImage->texture);
    // The height check prevents a division by zero, and the casts keep the fraction: 1920 x 1080
    // gives about 1.78, not 1.
    if (fitter && texture && texture->height > 0) {
        fitter->aspectRatio = static_cast<float>(texture->width) / static_cast<float>(texture->height);
    }
}
