/*
 * Works out which folders may hold a save file and looks for a named file in them.
 * PersistentDataPaths builds the list once, the app's own folder first, then at most one folder of
 * the old application and one shared storage folder. FindFile walks that list in order, so the
 * first folder with the file wins. The cache and both overrides are shared statics, and whoever
 * changes an override must drop the cache.
 */
#include "state/SavePathUtility.h"

#include <filesystem>
#include <system_error>

#include "engine/Application.h"
#include "engine/Runtime.h"

#ifndef PELMORA_OLD_APPLICATION_ID
#define PELMORA_OLD_APPLICATION_ID ""
#endif

namespace fs = std::filesystem;

namespace {
// An optional, so that an empty result counts as cached too. A folder that appears later goes
// unnoticed until a reset.
std::optional<std::vector<std::string>> cachedPaths;
std::optional<std::string> applicationIdOverride;
std::string rootOverride;

// Puts a separator before each part, so the parts "data", "data" under a root "/tmp/x" give
// "/tmp/x/data/data".
std::string Joined(const std::vector<std::string>& parts) {
    std::string path = rootOverride;
    for (const auto& part : parts) {
        path += fs::path::preferred_separator;
        path += part;
    }
    return path;
}

// An existing folder; any error while looking makes the candidate unusable.
bool IsUsable(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error) && !error;
}

// Adds at most one path. Finding a usable folder that is already listed also ends the search,
// without trying the later choices.
void AddFirstUsable(std::vector<std::string>& paths, const std::vector<std::vector<std::string>>& choices) {
    for (const auto& parts : choices) {
        std::string path = Joined(parts);
        if (IsUsable(path)) {
            for (const auto& known : paths) {
                if (known == path) {
                    return;
                }
            }
            paths.push_back(path);
            return;
        }
    }
}
} // namespace

std::string SavePathUtility::OldApplicationId() {
    return applicationIdOverride ? *applicationIdOverride : std::string(PELMORA_OLD_APPLICATION_ID);
}

const std::vector<std::string>& SavePathUtility::PersistentDataPaths() {
    if (cachedPaths) {
        return *cachedPaths;
    }
    std::vector<std::string> paths;
    std::string persistent = engine::Application::persistentDataPath();
    if (IsUsable(persistent)) {
        paths.push_back(persistent);
    }
    std::string id = OldApplicationId();
    if (!id.empty()) {
        AddFirstUsable(paths, {{"storage", "emulated", "0", "Android", "data", id, "files"},
                               {"data", "data", id, "files"}});
        AddFirstUsable(paths, {{"storage", "sdcard0"}, {"storage", "sdcard1"}, {"mnt", "sdcard"}});
    }
    // The reference points into the cache and is valid until SetForTests or Reset clears it.
    return cachedPaths.emplace(std::move(paths));
}

std::optional<std::string> SavePathUtility::FindFile(const std::string& fileName) {
    const auto& paths = PersistentDataPaths();
    if (paths.empty()) {
        return std::nullopt;
    }
    for (const auto& folder : paths) {
        std::error_code error;
        fs::path candidate = fs::path(folder) / fileName;
        if (fs::is_regular_file(candidate, error) && !error) {
            return candidate.string();
        }
    }
    // Found nowhere: the answer is where the file would be in the preferred folder, so callers
    // must still test that it exists.
    return (fs::path(paths.front()) / fileName).string();
}

// Clearing the cache makes the next lookup use the new id and root.
void SavePathUtility::SetForTests(std::optional<std::string> oldApplicationId, std::string root) {
    applicationIdOverride = std::move(oldApplicationId);
    rootOverride = std::move(root);
    cachedPaths.reset();
}

// Drops the overrides along with the cache, so the next call computes everything anew.
void SavePathUtility::Reset() {
    applicationIdOverride.reset();
    rootOverride.clear();
    cachedPaths.reset();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    SavePathUtility::Reset();
}};
} // namespace
