#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Models/ChangedGameplayConfig.h"
#include "Models/Stage.h"
#include "engine/Log.h"
#include "engine/Signal.h"
#include "state/EncryptionManager.h"
#include "state/Configs/JsonMapping.h"

// The installed configuration files: the packaged set unpacked by version into the
// persistent data directory (each file the encrypted text of its JSON), the server's
// changes to single files, and the reading of one file as a record.
class GameplayConfigsManager {
public:
    static void Initialize();

    // The installed file named by the path parts, decrypted and read as T; none when the
    // file does not exist (or nothing is installed). A file that does not decrypt or does
    // not fit T is logged and throws.
    template <class T> static std::optional<T> ReadFile(const std::vector<std::string>& pathParts) {
        std::optional<std::string> json = ReadFileText(pathParts);
        if (!json) {
            return std::nullopt;
        }
        try {
            return JsonMapping::FromText<T>(*json);
        } catch (const std::exception& e) {
            engine::Log::Error("The configuration file " + RelativePath(pathParts) +
                               " does not fit its record: " + e.what());
            throw;
        }
    }
    // The plain JSON of an installed file; none when it does not exist.
    static std::optional<std::string> ReadFileText(const std::vector<std::string>& pathParts);

    // The level file names of a stage, in ascending level number.
    static std::vector<std::string> GetLevelsByStage(Pelmora::Models::Stage stage);
    static std::vector<std::string> GetLevelsByStage(std::string_view stageName);

    // The server's changes of single files (each path below the version folder with '\'
    // between parts, without ".json"; no JSON deletes the file) and its version.
    static void UpdateGameplayConfigs(
        const std::optional<std::string>& newVersion,
        const std::optional<std::vector<Pelmora::Models::ChangedGameplayConfig>>& changedGameplayConfigs);
    static void RemoveAll();

    // -1, 0 or 1; throws std::invalid_argument for a text that is not a version.
    static int CompareVersions(std::string_view version1, std::string_view version2);
    static bool IsVersionText(std::string_view text);

    static const std::optional<std::string>& GameplayConfigsVersion();
    static std::filesystem::path ConfigsRootPath();

    // Forgets the installed version (tests).
    static void Reset();

    // Raised when an update from the server was applied (written or kept), before the level
    // table is read again. Order 0: the achievements re-read their table.
    static engine::Signal<>& ConfigsUpdated();

    // Below the persistent data directory.
    static std::filesystem::path InstalledFolder();
    // Below the packaged assets.
    static std::filesystem::path BundleFolder();
    // What keeps the packaged set from being installed (no files, or none in a version
    // folder), or empty when it can be: a game without it would have no stages.
    static std::string PackagedSetProblem();

private:
    static std::string RelativePath(const std::vector<std::string>& pathParts);
};
