/*
 * Resolves clip names to sound files and shares one clip per name through a static map. A load
 * answers from the map first, then tries each folder in order and stores whatever it ends up with.
 * The map is not locked, so loading and clearing must not run at the same time.
 */
#include "engine/AudioClip.h"

#include <filesystem>
#include <map>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}
} // namespace

std::vector<std::string> AudioClip::SearchFolders() {
    std::vector<std::string> folders = {Application::assetsPath()};
#ifdef PELMORA_BUILD_ASSETS_DIR
    folders.emplace_back(PELMORA_BUILD_ASSETS_DIR);
#endif
    return folders;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second;
    }
    std::string path;
    // Clip names are our own scene data; still, a name that would leave the sounds folder
    // is not looked up.
    if (!name.empty() && name.find("..") == std::string::npos && name.find('/') == std::string::npos) {
        for (const auto& folder : SearchFolders()) {
            for (const char* ext : {".wav", ".ogg", ".mp3"}) {
                std::filesystem::path candidate = std::filesystem::path(folder) / "Sounds" / (name + ext);
                std::error_code ec;
                if (std::filesystem::is_regular_file(candidate, ec)) {
                    path = candidate.string();
                    break;
                }
            }
            // Folder order beats extension order: an .mp3 in the first folder wins over a .wav in
            // the second.
            if (!path.empty()) {
                break;
            }
        }
    }
    if (path.empty()) {
        Log::Warning(NotFoundMessage + name);
    }
    auto clip = std::make_shared<AudioClip>(name, path);
    // Clips without a file are stored too, which keeps the search and the warning from repeating
    // until the cache is cleared.
    cache[name] = clip;
    return clip;
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadedClips() {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (auto& [name, clip] : Cache()) {
        clips.push_back(clip);
    }
    return clips;
}

void AudioClip::ClearCache() { Cache().clear(); }

} // namespace engine
