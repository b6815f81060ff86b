#pragma once
#include <optional>
#include <string>

#include "Models/OldPelmoraPlayerData.h"
#include "state/TarvashPlayerData.h"

// The one-time migration of the older version's save file "player.dat" into the current
// player state. It runs at every start (after the configuration files are in place, before
// the progress store is read) and finds nothing once the file is gone.
//
// A migration is all or nothing: the save is converted whole in memory first, then the
// store is wiped, the converted state and the "OldData" copy that the login sends are
// written in one store batch, and only after that commit is the old file deleted. It runs
// only while the store holds no player state of this version; a save that turns up later
// (a restored backup, a file on shared storage) never replaces a live player.
class OldPelmoraDataManager {
public:
    static constexpr const char* FileName = "player.dat";
    static constexpr const char* OldDataKey = "OldData";
    static constexpr int32_t AcceptedVersion = 10018;
    // Larger files are not read.
    static constexpr uintmax_t MaxFileBytes = 16u * 1024u * 1024u;

    static void ReadOldPelmoraDataFromFile();
    // The migrated record the login sends until the server's player data arrives.
    static std::optional<Pelmora::Models::OldPelmoraPlayerData> OldPelmoraPlayerData();

    // The conversion of the old records (throws std::runtime_error on an id no table lists).
    static Pelmora::Models::OldPelmoraPlayerData Convert(const Tarvash::Component::PlayerData::Player& player);
};
