#pragma once
#include <stdexcept>
#include <string>

// A reply of another type than the request expects; the read path catches it and
// closes the connection.
class InvalidCastException : public std::runtime_error {
public:
    explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};
