#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"
#include "engine/Clock.h"

namespace Pelmora::Models {

// The base of timed events (the food festival).
struct Event {
    int32_t ID{};
    // The end in server time, a server date-time text "yyyy,MM,dd,HH,mm,ss".
    std::optional<std::string> EndDateTimeString;

    // The end in local time: the text plus `serverClientOffset` (the device clock minus the
    // server clock, ServerTimeManager's), computed at the first read and kept for this object
    // (a later read with another offset does not move it). Throws std::invalid_argument for a
    // missing or malformed text; nothing is kept then, so the next read tries again.
    engine::Clock::TimePoint EndDateTime(engine::Clock::TimePoint::duration serverClientOffset) const;
    void SetEndDateTime(engine::Clock::TimePoint::duration serverClientOffset) const;

private:
    // Memory only: neither on the wire nor in the JSON cache.
    mutable std::optional<engine::Clock::TimePoint> _endDateTime;
};
PELMORA_RECORD(Event, ID, EndDateTimeString);

} // namespace Pelmora::Models
