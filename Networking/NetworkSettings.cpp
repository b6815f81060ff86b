/*
 * Keeps the one shared settings object, built on first use; Reset assigns into it, so references
 * from Current() stay valid.
 */
#include "Networking/NetworkSettings.h"
#include "engine/Runtime.h"

NetworkSettings& NetworkSettings::Current() {
    static NetworkSettings settings;
    return settings;
}

void NetworkSettings::Reset() { Current() = NetworkSettings{}; }

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    NetworkSettings::Reset();
}};
} // namespace
