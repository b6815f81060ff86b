/*
 * Estimates how far the device clock runs ahead of the server clock and uses that one static
 * offset to move server date-times to device time. Initialize has to run before the
 * SyncTimeWithServer calls, because until then the offset is zero and dates come back unshifted.
 */
#include "Networking/ServerTimeManager.h"

#include "Models/ServerDateTime.h"
#include "engine/Runtime.h"

using Pelmora::Models::ServerDateTime;

void ServerTimeManager::Initialize(std::string_view serverTime, TimeSpan requestRequiredTime) {
    DateTime server = ConvertStringToDateTime(serverTime);
    DateTime now = engine::Clock::LocalNow();
    // Example: a reply handled at 12:00:10 device time says 12:00:00 after a 4 s round trip; the
    // server is now taken to be at 12:00:02, so the offset is 8 s.
    TimeDifferenceBetweenServerClient = now - (server + requestRequiredTime / 2);
}

ServerTimeManager::DateTime ServerTimeManager::ConvertStringToDateTime(std::string_view dateTimeString) {
    return ServerDateTime::Parse(dateTimeString);
}

ServerTimeManager::DateTime ServerTimeManager::SyncTimeWithServer(std::string_view dateTimeString) {
    DateTime dateTime = ServerDateTime::Parse(dateTimeString);
    return ServerDateTime::StandsForNoDate(dateTimeString) ? dateTime
                                                           : AddClamped(dateTime, TimeDifferenceBetweenServerClient);
}

// Expects a date still in server time; passing a result through again adds the offset twice.
ServerTimeManager::DateTime ServerTimeManager::SyncTimeWithServer(DateTime dateTime) {
    return ServerDateTime::StandsForNoDate(dateTime) ? dateTime
                                                     : AddClamped(dateTime, TimeDifferenceBetweenServerClient);
}

ServerTimeManager::DateTime ServerTimeManager::ConvertUtcToLocalDateTime(std::string_view dateTimeString) {
    return AddClamped(ConvertStringToDateTime(dateTimeString), engine::Clock::UtcOffset());
}

ServerTimeManager::DateTime ServerTimeManager::AddClamped(DateTime dateTime, TimeSpan span) {
    return ServerDateTime::AddClamped(dateTime, span);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    ServerTimeManager::TimeDifferenceBetweenServerClient = {};
}};
} // namespace
