#include "Networking/NetworkSettings.h"

NetworkSettings& NetworkSettings::Current() {
    static NetworkSettings settings;
    return settings;
}

void NetworkSettings::Reset() { Current() = NetworkSettings{}; }
