#pragma once
#include <string>
#include <vector>

// The folders and files one run of the game will use, as main() resolved them from the
// command line and the defaults.
struct StartupPaths {
    std::string dataDir;
    std::string assetsDir;
    std::vector<std::string> packagedData; // what must exist: paths inside assetsDir, or absolute
    std::string logFile;                   // empty: no log file
    std::string screenshot;                // empty: no screenshot
};

// What is wrong with the paths, or empty when the game can start with them. Checked before
// anything else runs, so a run that could not save or could not write what was asked for
// never starts. Makes the data directory when it does not exist yet (the game would make
// it anyway); every other probe is removed again.
std::string CheckStartupPaths(const StartupPaths& paths);
