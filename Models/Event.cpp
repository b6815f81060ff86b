#include "Models/Event.h"

#include <stdexcept>

#include "Networking/ServerTimeManager.h"

namespace Pelmora::Models {
namespace {
constexpr const char* MissingEndText = "The event has no end date-time text.";
}

engine::Clock::TimePoint Event::EndDateTime() const {
    if (!_endDateTime) {
        SetEndDateTime();
    }
    return *_endDateTime;
}

void Event::SetEndDateTime() const {
    if (!EndDateTimeString) {
        throw std::invalid_argument(MissingEndText);
    }
    auto end = ServerTimeManager::ConvertStringToDateTime(*EndDateTimeString);
    _endDateTime = ServerTimeManager::AddClamped(end, ServerTimeManager::TimeDifferenceBetweenServerClient);
}

} // namespace Pelmora::Models
