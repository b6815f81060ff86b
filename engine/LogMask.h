#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A secret (token, e-mail address, device id) as a log line may show it: its first four
// characters, then its length in characters, e.g. "abcd...(32)". UTF-8 sequences are
// never cut. A missing text shows as "null".
std::string LogMask(std::string_view secret);
inline std::string LogMask(const std::string& secret) {
    return LogMask(std::string_view(secret));
}
inline std::string LogMask(const char* secret) {
    return LogMask(std::string_view(secret));
}
std::string LogMask(const std::optional<std::string>& secret);

} // namespace engine
