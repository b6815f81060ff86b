#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/Market.h"

// What the `pelmora` command line asks for.
struct CommandLine {
    bool headless = false;
    double seconds = -1;
    int frames = -1;
    std::string dataDir;     // empty: the user's XDG data directory
    std::string assetsDir;   // empty: the built assets
    Pelmora::Models::Market market = Pelmora::Models::Market::CafeBazaar;
    std::string logFile;
    std::string screenshot;
    std::vector<std::string> addressLists;  // --address-list URL (repeatable)
    std::string serverHost;                 // --server HOST:PORT
    uint16_t serverPort = 0;
    std::vector<std::string> pingHosts;     // --ping-host HOST (repeatable)
    std::string zarinpalGateway;            // --zarinpal-gateway URL
    std::string openLink;                   // --open-link URL: hand it to the running game
    bool installUrlHandler = false;         // --install-url-handler
    bool help = false;
};

struct CommandLineResult {
    std::optional<CommandLine> options;  // empty when the arguments are wrong
    std::string error;                   // what is wrong
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineUsage();
