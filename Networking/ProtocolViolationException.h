#pragma once
#include <stdexcept>
#include <string>

// The peer broke the framing rules (a bad length, a frame too short to hold its id).
// The read path catches it and closes the connection.
class ProtocolViolationException : public std::runtime_error {
public:
    explicit ProtocolViolationException(const std::string& message) : std::runtime_error(message) {}
};
