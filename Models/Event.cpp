/*
 * Turns an event's end text into local time on demand and keeps the result in the object.
 */
#include "Models/Event.h"

#include <stdexcept>

#include "Models/ServerDateTime.h"

namespace Pelmora::Models {
namespace {
constexpr const char* MissingEndText = "The event has no end date-time text.";
}

engine::Clock::TimePoint Event::EndDateTime(engine::Clock::TimePoint::duration serverClientOffset) const {
    if (!_endDateTime) {
        SetEndDateTime(serverClientOffset);
    }
    return *_endDateTime;
}

// A direct call recomputes and replaces a kept end, unlike `EndDateTime`.
void Event::SetEndDateTime(engine::Clock::TimePoint::duration serverClientOffset) const {
    if (!EndDateTimeString) {
        throw std::invalid_argument(MissingEndText);
    }
    // Parsing comes before the assignment, so a throw leaves the kept value unchanged.
    auto end = ServerDateTime::Parse(*EndDateTimeString);
    _endDateTime = ServerDateTime::AddClamped(end, serverClientOffset);
}

} // namespace Pelmora::Models
