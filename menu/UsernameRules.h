#pragma once
#include <cstddef>
#include <optional>
#include <string>

// What a user name may be, checked on Unicode code points (ICU): white space trimmed at
// both ends, the text in NFC, more than two and at most `MaxLength` characters, at least
// two letters of any script, and no control, format or direction-override character (the
// joiners that Persian needs are allowed).
namespace usernamerules {

inline constexpr size_t MinLength = 3;
inline constexpr size_t MaxLength = 20;

enum class Verdict { Ok, TooShort, TooLong, NoLetters, Forbidden };

struct Checked {
    Verdict verdict = Verdict::Forbidden;
    std::string name;  // trimmed and normalised (what is sent when Ok)
};

Checked Check(const std::string& typed);

// A name or other text from the server made safe to show: invalid bytes replaced, control,
// format and direction characters (but the joiners) taken out, line breaks made spaces,
// and cut to `maxCodePoints` characters with an ellipsis.
// A code the player typed, trimmed of white space; none when it is longer than
// `maxCodePoints` or holds anything but visible characters (spaces inside included).
std::optional<std::string> PlainCode(const std::string& typed, size_t maxCodePoints);

std::string ForDisplay(const std::string& text, size_t maxCodePoints = MaxLength);

} // namespace usernamerules
