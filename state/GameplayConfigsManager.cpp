/*
 * Installs the packaged configuration set below the persistent data directory, keeps it current
 * with the server's changes, and answers reads from it. The name of the version folder is the
 * record of what is installed; a cached version and root path mirror it and are set together.
 * Initialize runs first: it compares the packaged version with the installed one, unpacks through
 * a staging folder when the packaged one is newer, then fills the cache. Reads decrypt one file on
 * each call and keep no copy, so they see an update at once. Updates edit the current version
 * folder in place and rename it last.
 */
#include "state/GameplayConfigsManager.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "Models/EnumNames.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "state/LevelUpManager.h"
#include "engine/Runtime.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* BundleFolderName = "AssetBundles";
constexpr const char* BundleName = "gameplayconfigs";
// Lower case matters here: asset names are lower-cased by LoadBundle before Unpack compares them
// with a prefix built from this name and the next.
constexpr const char* AssetsFolderName = "assets";
constexpr const char* ConfigsFolderName = "gameplayconfigs";
// Siblings of the installed folder: a set being unpacked, and the set being replaced.
constexpr const char* StagingFolderName = "gameplayconfigs-staging";
constexpr const char* ReplacedFolderName = "gameplayconfigs-replaced";
// Files are written under this suffix and renamed, so no half-written ".json" exists.
constexpr const char* TempSuffix = ".writing";

constexpr const char* LogFailedToLoad = "Failed to load AssetBundle: ";
constexpr const char* LogBundleIsNull = "AssetBundle is Null";
constexpr const char* LogNoAssets = "AssetBundle has no assets.";
constexpr const char* LogKeepInstalled =
    "AssetBundle version is older or equal to the version of existing data in the persistentDataPath";
constexpr const char* LogAssetNotFound = "Asset not found in bundle:";

constexpr const char* LoadingSceneName = "Loading";
constexpr const char* MainMenuSceneName = "MainMenu";

// What is known of the installed set. `version` is the folder name as found, any leading 'v'
// included, and `root` is that folder; both are empty when nothing is installed.
struct State {
    std::optional<std::string> version;
    fs::path root;
};

// A function-local static is built at first use, so it does not depend on the order in which other
// files' statics are built.
State& S() {
    static State state;
    return state;
}

// Changes A to Z alone, whatever the locale, so names come out the same on each device; other
// bytes, such as those of UTF-8 letters, pass through.
std::string ToLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Reads the bytes as stored, without newline translation, which encrypted text needs. None means
// the file could not be opened or read.
std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file is not an error: inserting nothing sets the fail bit on `out`, not the bad bit
    // on `in`, and the result is an empty string.
    if (in.bad()) {
        return std::nullopt;
    }
    return out.str();
}

// Writes under a temporary name and renames, so a reader sees the old file or the new
// one and never a part of it.
void WriteFileAtomically(const fs::path& path, const std::string& text) {
    fs::path temp = path;
    // Appends to the file name itself, so "a.json" becomes "a.json.writing" in the same folder.
    // That keeps the rename within one file system, and the ".json" filter in GetLevelsByStage
    // passes such a file over.
    temp += TempSuffix;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error("cannot create " + temp.string());
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Buffered data may fail to reach the file only at this point, so the stream is checked
        // again after the flush. The enclosing block then closes the file before it is renamed.
        out.flush();
        if (!out) {
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    // Replaces an existing file of that name; a failure throws, as the stream checks above do, and
    // the callers catch it.
    fs::rename(temp, path);
}

// The dotted version: 2 to 4 non-negative int32 components after any leading 'v's.
std::optional<std::vector<int32_t>> ParseVersion(std::string_view text) {
    while (!text.empty() && text.front() == 'v') {
        text.remove_prefix(1);
    }
    std::vector<int32_t> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Refuses empty parts, as in "1..2", "1.2." or an empty text. Ten digits are enough for
        // the largest int32, 2147483647, and cannot overflow the int64 sum below.
        if (part.empty() || part.size() > 10) {
            return std::nullopt;
        }
        int64_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        // Ten digits can still be too large: 2147483648 passes the length check and is refused
        // here.
        if (value > INT32_MAX) {
            return std::nullopt;
        }
        parts.push_back(static_cast<int32_t>(value));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    // "v1.20.3" gives 1, 20, 3. A lone "5" or a text of five parts is not a version.
    if (parts.size() < 2 || parts.size() > 4) {
        return std::nullopt;
    }
    return parts;
}

// The highest version folder inside `folder`; folders that are not version texts are
// ignored with a warning.
std::optional<std::string> InstalledVersionIn(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_directory()) {
            continue;
        }
        std::string name = entry.path().filename().string();
        if (!GameplayConfigsManager::IsVersionText(name)) {
            engine::Log::Warning("GameplayConfigsManager: ignoring the folder \"" + name +
                                 "\", which is not a configuration version");
            continue;
        }
        // Compares by number, so 1.10 beats 1.9 although it sorts lower as text. The check above
        // keeps CompareVersions from throwing on a stray folder name.
        if (!best || GameplayConfigsManager::CompareVersions(name, *best) > 0) {
            best = name;
        }
    }
    return best;
}

// Sets both cached values at once. The version text is used unchanged as the folder name, so it
// must be the exact name on disk and not an equal spelling such as "v1.2" for "1.2".
void SetInstalled(const std::optional<std::string>& version) {
    S().version = version;
    S().root = version ? GameplayConfigsManager::InstalledFolder() / *version : fs::path();
}

// Removes what a killed unpack or swap left behind.
void RemoveLeftovers(const fs::path& assetsFolder) {
    // The error code is ignored: the folders are usually absent, and remove_all does not count
    // that as an error.
    std::error_code ec;
    fs::remove_all(assetsFolder / StagingFolderName, ec);
    fs::remove_all(assetsFolder / ReplacedFolderName, ec);
}

// The packaged files by normalised name. Each name in the list has an entry in the map, which
// keeps the real path because its letter case may differ from the name's.
struct Bundle {
    std::vector<std::string> assetNames;   // sorted, lower-case, '/'-joined
    std::map<std::string, fs::path> files; // asset name to its file
};

// Lists the packaged files without reading their contents. Each way to fail is logged here, so the
// caller just stops on none; a returned bundle has at least one asset.
std::optional<Bundle> LoadBundle() {
    fs::path folder = GameplayConfigsManager::BundleFolder();
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        engine::Log::Error(std::string(LogFailedToLoad) + "no bundle at " + folder.string());
        return std::nullopt;
    }
    if (!fs::is_directory(folder, ec)) {
        engine::Log::Error(LogBundleIsNull);
        return std::nullopt;
    }
    Bundle bundle;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) {
            std::string name = ToLowerAscii(fs::relative(it->path(), folder).generic_string());
            bundle.assetNames.push_back(name);
            bundle.files[name] = it->path();
        }
    }
    // An error during the walk ends the loop early, so a partial list is dropped here instead of
    // being installed as if it were whole.
    if (ec) {
        engine::Log::Error(std::string(LogFailedToLoad) + ec.message());
        return std::nullopt;
    }
    // Initialize takes the version from the first name, so sorting makes that choice independent
    // of the order in which the file system lists files.
    std::sort(bundle.assetNames.begin(), bundle.assetNames.end());
    if (bundle.assetNames.empty()) {
        engine::Log::Error(LogNoAssets);
        return std::nullopt;
    }
    return bundle;
}

// Takes the third part of the path by position: in "assets/gameplayconfigs/1.2.0/a.json" the
// slashes are at 6, 22 and 28, giving the five characters from 23, "1.2.0". With fewer than three
// slashes it returns an empty text, which IsVersionText refuses.
std::string VersionSegment(const std::string& assetName) {
    size_t first = assetName.find('/');
    size_t second = first == std::string::npos ? first : assetName.find('/', first + 1);
    size_t third = second == std::string::npos ? second : assetName.find('/', second + 1);
    if (third == std::string::npos) {
        return {};
    }
    return assetName.substr(second + 1, third - second - 1);
}

// Unpacks every asset into a staging folder and swaps it in place of the installed set.
void Unpack(const Bundle& bundle, const std::string& bundleVersion) {
    // Expects the staging and replaced folders to be gone already, which Initialize ensures with
    // RemoveLeftovers; files left in staging would otherwise be installed with the new ones.
    fs::path persistent = engine::Application::persistentDataPath();
    fs::path assetsFolder = persistent / AssetsFolderName;
    fs::path staging = assetsFolder / StagingFolderName;
    fs::create_directories(staging);
    const std::string prefix =
        std::string(AssetsFolderName) + "/" + ConfigsFolderName + "/" + bundleVersion + "/";
    for (const auto& name : bundle.assetNames) {
        // True when the name does not start with the prefix. One installation holds one version,
        // so assets of other versions are skipped.
        if (name.rfind(prefix, 0) != 0) {
            engine::Log::Warning("GameplayConfigsManager: the asset " + name + " is not of version " +
                                 bundleVersion);
            continue;
        }
        std::optional<std::string> text = ReadWholeFile(bundle.files.at(name));
        if (!text) {
            engine::Log::Warning(std::string(LogAssetNotFound) + name);
            continue;
        }
        // Cuts the prefix but keeps the version folder. For 1.2.0 the prefix has 29 characters, so
        // the cut is at 29 - 5 - 1 = 23 and the target is "1.2.0/..." inside staging.
        fs::path target = staging / name.substr(prefix.size() - bundleVersion.size() - 1);
        fs::create_directories(target.parent_path());
        // ReadFileText decrypts what it reads, so files must be stored encrypted from the start.
        WriteFileAtomically(target, EncryptionManager::Encrypt(*text));
    }
    fs::path installed = GameplayConfigsManager::InstalledFolder();
    fs::path replaced = assetsFolder / ReplacedFolderName;
    std::error_code ec;
    // The old set is moved aside first because a folder cannot be renamed onto one that has
    // contents.
    if (fs::exists(installed, ec)) {
        fs::rename(installed, replaced);
    }
    // If the process ends between the two renames, no installed folder exists; the next Initialize
    // then finds no version and unpacks the packaged set again.
    fs::rename(staging, installed);
    fs::remove_all(replaced, ec);
}

// Dots, slashes, colons and spaces are refused along with the empty part, so ".." or a drive
// prefix cannot pass.
bool IsSafePathPart(const std::string& part) {
    if (part.empty())
        return false;
    for (char c : part) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The lower-cased relative path of a server change, or none when a part is not a
// plain name (so no change can reach outside the version folder).
std::optional<fs::path> ChangePath(const std::string& filePath) {
    // "Stage1\Levels\Stage1_3" becomes stage1/levels/stage1_3.json. An empty path, a doubled
    // backslash or one at either end yields an empty part and is refused.
    fs::path relative;
    size_t start = 0;
    while (true) {
        size_t slash = filePath.find('\\', start);
        std::string part =
            filePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!IsSafePathPart(part)) {
            return std::nullopt;
        }
        relative /= ToLowerAscii(part);
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // Adds to the last name; `/=` would make ".json" a part of its own.
    relative += ".json";
    return relative;
}

// The suffix match is case-sensitive and needs at least one character before the suffix, so a
// scene named just "Gameplay" does not count.
bool IsLevelOrFestivalScene(const std::string& name) {
    auto endsWith = [&](std::string_view suffix) {
        return name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return endsWith("Gameplay") || endsWith("FoodFestival");
}

} // namespace

fs::path GameplayConfigsManager::InstalledFolder() {
    return fs::path(engine::Application::persistentDataPath()) / AssetsFolderName / ConfigsFolderName;
}

fs::path GameplayConfigsManager::BundleFolder() {
    return fs::path(engine::Application::assetsPath()) / BundleFolderName / BundleName;
}

// Checks the packaged set without logging or installing anything, using the same name and version
// rules as Initialize so that the two agree. A missing folder gives no names and is reported as
// having no files.
std::string GameplayConfigsManager::PackagedSetProblem() {
    const fs::path folder = BundleFolder();
    std::error_code ec;
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            names.push_back(ToLowerAscii(fs::relative(it->path(), folder, ec).generic_string()));
        }
    }
    if (names.empty()) {
        return "no configuration files in '" + folder.string() + "'";
    }
    // The version is read from the first asset, as the unpacking does.
    std::sort(names.begin(), names.end());
    if (!IsVersionText(VersionSegment(names.front()))) {
        return "no version folder in '" + (folder / AssetsFolderName / ConfigsFolderName).string() + "'";
    }
    return {};
}

const std::optional<std::string>& GameplayConfigsManager::GameplayConfigsVersion() {
    return S().version;
}

fs::path GameplayConfigsManager::ConfigsRootPath() {
    return S().root;
}

engine::Signal<>& GameplayConfigsManager::ConfigsUpdated() {
    static engine::Signal<> signal;
    return signal;
}

// Clears the cache alone. The files on disk stay, and so do the subscribers of ConfigsUpdated,
// until Initialize reads the folder again.
void GameplayConfigsManager::Reset() {
    S() = State{};
}

// Leaves the cached state untouched when the packaged set cannot be used, since it returns before
// SetInstalled. It may be called again, as RemoveAll does.
void GameplayConfigsManager::Initialize() {
    std::optional<Bundle> bundle = LoadBundle();
    if (!bundle) {
        return;
    }
    std::string bundleVersion = VersionSegment(bundle->assetNames.front());
    if (!IsVersionText(bundleVersion)) {
        engine::Log::Error("GameplayConfigsManager: the packaged set has no version folder: " +
                           bundle->assetNames.front());
        return;
    }
    fs::path assetsFolder = fs::path(engine::Application::persistentDataPath()) / AssetsFolderName;
    // Must come before Unpack, which fills the staging folder and renames onto the replaced one.
    RemoveLeftovers(assetsFolder);
    std::optional<std::string> installed = InstalledVersionIn(InstalledFolder());
    // Unpacks when nothing is installed or the installed version is lower: 1.2.0 gives way to a
    // packaged 1.2.1. An equal or higher version is kept, and with it the server's changes, which
    // unpacking would discard along with the old folder.
    if (installed && CompareVersions(*installed, bundleVersion) != -1) {
        engine::Log::Info(LogKeepInstalled);
    } else {
        try {
            Unpack(*bundle, bundleVersion);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("GameplayConfigsManager: unpacking the packaged set failed: ") +
                               e.what());
            RemoveLeftovers(assetsFolder);
        }
    }
    // Reads the version back from disk instead of assuming success, so after a failed unpack the
    // cache describes whatever is really there, or nothing.
    SetInstalled(InstalledVersionIn(InstalledFolder()));
}

// Lower-cases the parts as unpacking and ChangePath do, so callers may use any case: "Stage1",
// "levels", "Stage1_3" finds stage1/levels/stage1_3.json even where file names are case-sensitive.
std::string GameplayConfigsManager::RelativePath(const std::vector<std::string>& pathParts) {
    fs::path relative;
    for (const auto& part : pathParts) {
        relative /= part;
    }
    return ToLowerAscii(relative.string() + ".json");
}

std::optional<std::string> GameplayConfigsManager::ReadFileText(const std::vector<std::string>& pathParts) {
    if (!S().version) {
        engine::Log::Error("GameplayConfigsManager: no configuration is installed to read " +
                           RelativePath(pathParts));
        return std::nullopt;
    }
    fs::path path = S().root / RelativePath(pathParts);
    std::error_code ec;
    // A missing file is an ordinary answer and is not logged; callers use it to ask whether a file
    // exists.
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        return std::nullopt;
    }
    try {
        return EncryptionManager::Decrypt(*text);
    } catch (const DecryptionError& e) {
        engine::Log::Error("The configuration file " + RelativePath(pathParts) +
                           " cannot be decrypted: " + e.what());
        // Rethrown so that a damaged file is not mistaken for an absent one.
        throw;
    }
}

std::vector<std::string> GameplayConfigsManager::GetLevelsByStage(Pelmora::Models::Stage stage) {
    return GetLevelsByStage(Pelmora::Models::EnumName(stage));
}

// Lists names without ".json" by scanning the stage's folder; file contents are not read. A
// missing folder or no installation gives an empty list.
std::vector<std::string> GameplayConfigsManager::GetLevelsByStage(std::string_view stageName) {
    std::vector<std::string> names;
    if (!S().version) {
        return names;
    }
    fs::path folder = S().root / ToLowerAscii(std::string(stageName)) / "levels";
    // Group 1 is the level number, and the reward suffix is optional. Case is ignored because
    // files on disk are lower-case while the stage name may not be.
    const std::regex pattern("^" + std::string(stageName) + "_(\\d+)(_with_extra_reward)?$",
                             std::regex::icase);
    // Keyed by number so that level 10 follows level 2, which text order would reverse.
    std::map<long, std::string> byNumber;
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path().stem().string());
        }
    }
    // Makes the choice between duplicates repeatable: of "x_3" and "x_3_with_extra_reward" the
    // shorter sorts first and is kept.
    std::sort(files.begin(), files.end());
    for (const auto& name : files) {
        std::smatch match;
        if (!std::regex_match(name, match, pattern)) {
            continue;
        }
        // Nine digits fit a 32-bit long; longer numbers become -1 without calling stol, which
        // could throw, and are skipped below together with level 0.
        long number = match[1].length() > 9 ? -1 : std::stol(match[1].str());
        if (number < 1 || byNumber.count(number)) {
            engine::Log::Warning("GameplayConfigsManager: the level file " + name + " is skipped");
            continue;
        }
        byNumber[number] = name;
    }
    // A gap is reported once and does not cut the list. Levels 1, 2 and 5 log that level 3 is
    // missing, then all three names are returned, so an index in the result need not match the
    // level number.
    long expected = 1;
    for (auto& [number, name] : byNumber) {
        if (number != expected) {
            engine::Log::Warning("GameplayConfigsManager: the levels of " + std::string(stageName) +
                                 " have no level " + std::to_string(expected));
            expected = number;
        }
        expected++;
        names.push_back(name);
    }
    return names;
}

// Also guards paths: an accepted text holds just digits, dots between them and leading 'v's, so it
// can serve as a folder name.
bool GameplayConfigsManager::IsVersionText(std::string_view text) {
    return ParseVersion(text).has_value();
}

// Compares number by number from the left, so 1.10 is above 1.9 and "v1.2" equals "1.2". Check
// texts from outside with IsVersionText first, as a bad one throws.
int GameplayConfigsManager::CompareVersions(std::string_view version1, std::string_view version2) {
    auto a = ParseVersion(version1);
    auto b = ParseVersion(version2);
    if (!a || !b) {
        throw std::invalid_argument("Not a version: \"" + std::string(a ? version2 : version1) + "\"");
    }
    for (size_t i = 0; i < 4; ++i) {
        // An absent component compares below any present one (1.2 < 1.2.0).
        int32_t x = i < a->size() ? (*a)[i] : -1;
        int32_t y = i < b->size() ? (*b)[i] : -1;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

void GameplayConfigsManager::UpdateGameplayConfigs(
    const std::optional<std::string>& newVersion,
    const std::optional<std::vector<Pelmora::Models::ChangedGameplayConfig>>& changedGameplayConfigs) {
    // Without changes the version stays too, even if the server names another. The versions are
    // compared as text, so past this point the old and new folders have different names.
    if (!changedGameplayConfigs || changedGameplayConfigs->empty() || newVersion == S().version) {
        return;
    }
    // The version becomes a folder name below, so it must be checked before any path is built. Its
    // order is not checked: a lower version than the installed one is accepted.
    if (!newVersion || !IsVersionText(*newVersion)) {
        engine::Log::Error("GameplayConfigsManager: the server's configuration version \"" +
                           newVersion.value_or("") + "\" is not a version; its changes are ignored");
        return;
    }
    if (!S().version) {
        engine::Log::Error("GameplayConfigsManager: no configuration is installed to change");
        return;
    }
    fs::path oldFolder = S().root;
    fs::path newFolder = InstalledFolder() / *newVersion;
    bool allWritten = true;
    for (const auto& change : *changedGameplayConfigs) {
        std::string filePath = change.FilePath.value_or("");
        std::optional<fs::path> relative = ChangePath(filePath);
        // A refused path does not hold the version back, unlike a failed write: sent again, it
        // would be refused again.
        if (!relative) {
            engine::Log::Error("GameplayConfigsManager: the server's file path \"" + filePath +
                               "\" is refused");
            continue;
        }
        fs::path path = oldFolder / *relative;
        try {
            // Present but empty JSON is still written; an absent value deletes. Deleting a file
            // that is already gone is no error, so repeating a change does no harm.
            if (change.FileDataJson) {
                fs::create_directories(path.parent_path());
                WriteFileAtomically(path, EncryptionManager::Encrypt(*change.FileDataJson));
            } else {
                fs::remove(path);
            }
        } catch (const std::exception& e) {
            engine::Log::Error("GameplayConfigsManager: the server's change of " + filePath +
                               " failed: " + e.what());
            // The loop goes on, so the remaining changes are still applied. Each replaces or
            // deletes a whole file, so applying them again later gives the same result.
            allWritten = false;
        }
    }
    if (!allWritten) {
        // The installed version stays, so the server sends its changes again next time.
        engine::Log::Error("GameplayConfigsManager: the configuration stays at version " + *S().version);
    } else {
        try {
            std::error_code ec;
            // A folder left under the new name would block the rename. The version moves after all
            // files are written, and the cache after the rename, so a failed rename leaves both at
            // the old version.
            fs::remove_all(newFolder, ec);
            fs::rename(oldFolder, newFolder);
            SetInstalled(*newVersion);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("GameplayConfigsManager: renaming the version folder failed: ") +
                               e.what());
        }
    }
    {
        // What the new configuration changes in the store is one commit.
        engine::PlayerPrefsBatch batch;
        // Raised even when the version was kept, because some of the files may have changed all
        // the same.
        ConfigsUpdated().Raise();
        LevelUpManager::Initialize();
    }
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // Loads the main menu anew unless a level, a festival or the loading scene is active, or there
    // is no active scene. In those cases play is not interrupted, and later reads take the new
    // files.
    if (active && active->name() != LoadingSceneName && !IsLevelOrFestivalScene(active->name())) {
        engine::SceneManager::LoadSceneAsync(MainMenuSceneName, engine::LoadSceneMode::Single);
    }
}

// Drops the server's changes as well and returns to the packaged set: with the folder gone,
// Initialize finds no version and unpacks.
void GameplayConfigsManager::RemoveAll() {
    std::error_code ec;
    fs::remove_all(InstalledFolder(), ec);
    // Needed before Initialize, which leaves the cache alone when it returns early; the cache
    // would then still point into the deleted folder.
    SetInstalled(std::nullopt);
    Initialize();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    GameplayConfigsManager::Reset();
}};
} // namespace
