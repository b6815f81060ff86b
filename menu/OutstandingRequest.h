#pragma once
#include <cstdint>

#include "engine/Time.h"

// The mark of a request of one kind waiting for its answer: one such request at a time.
// A request unanswered after `TimeoutSeconds` (real time) no longer blocks a new one. Each
// request carries a ticket: only the answer to the latest request counts (once), so the
// answer of a request given up on and sent again is dropped.
class OutstandingRequest {
public:
    static constexpr double TimeoutSeconds = 15;

    bool IsOutstanding() const {
        return _ticket != 0 && engine::Time::unscaledTime() - _since < TimeoutSeconds;
    }
    // Marks a new request and returns its ticket.
    uint64_t Begin() {
        _ticket = ++_lastTicket;
        _since = engine::Time::unscaledTime();
        return _ticket;
    }
    // True, and the mark cleared, when `ticket` is the latest request and unanswered yet.
    bool Finish(uint64_t ticket) {
        if (ticket == 0 || ticket != _ticket) {
            return false;
        }
        _ticket = 0;
        return true;
    }

private:
    uint64_t _ticket = 0;
    uint64_t _lastTicket = 0;
    double _since = 0;
};
