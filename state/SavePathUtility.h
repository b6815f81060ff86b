#pragma once
#include <optional>
#include <string>
#include <vector>

// Where the older version of the game kept its save file. The candidate folders are, in
// order: the app's persistent data directory; the older version's application folder on
// the shared storage; the shared card storage. The last two are looked at only when the
// build names the older version's application id (desktop builds name none).
//
// Finding a save only reads: a candidate counts when it is an existing folder. Nothing is
// created or written in a folder that belongs to the shared storage or to another app.
class SavePathUtility {
public:
    // The usable candidate folders, in order, each once; cached for the process.
    static const std::vector<std::string>& PersistentDataPaths();
    // The path of `fileName` in the first candidate that holds it, else in the first
    // candidate; none when there is no candidate at all.
    static std::optional<std::string> FindFile(const std::string& fileName);

    // The older version's application id (a build setting; empty: no shared-storage candidates).
    static std::string OldApplicationId();
    // Tests: an application id and a folder that stands for the file system's root.
    static void SetForTests(std::optional<std::string> oldApplicationId, std::string root);
    static void Reset();
};
