#pragma once

// Where the player is. Default until the location check is built: the player is in Iran.
class LocationChecker {
public:
    static bool IsPlayerInIran() { return true; }
};
