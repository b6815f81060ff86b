/*
 * Keeps the ready flag in an atomic, so one thread may query it while another sets it.
 */
#include "Models/Startup.h"

#include <atomic>

namespace Pelmora::Models {
namespace {
std::atomic<bool> serializerRegistered{false};
}

void Startup::Initialize() {
    if (serializerRegistered.load()) {
        return;
    }
    serializerRegistered.store(true);
}

bool Startup::IsInitialized() {
    return serializerRegistered.load();
}

} // namespace Pelmora::Models
