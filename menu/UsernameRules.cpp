/*
 * Checks and cleans text by Unicode code points instead of bytes, using ICU. Check and PlainCode
 * decode the text, trim it and refuse what breaks their rules, while ForDisplay repairs what it
 * can and refuses nothing. IsHidden is the shared test for characters that must not appear, and
 * Encode turns the kept code points back into UTF-8.
 */
#include "menu/UsernameRules.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <vector>

namespace usernamerules {
namespace {

constexpr UChar32 ZeroWidthNonJoiner = 0x200C;
constexpr UChar32 ZeroWidthJoiner = 0x200D;

// The code points of UTF-8 text; false when the bytes are no valid UTF-8.
bool Decode(const std::string& text, std::vector<UChar32>& out) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // U8_NEXT moves i forward itself and gives a negative c for an ill-formed sequence. Points
        // are appended to out, so the caller must pass it empty.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            return false;
        }
        out.push_back(c);
    }
    return true;
}

std::string Encode(const std::vector<UChar32>& codePoints) {
    std::string out;
    for (UChar32 c : codePoints) {
        // toUTF8String appends to its target, which is what joins the characters here.
        icu::UnicodeString(c).toUTF8String(out);
    }
    return out;
}

bool IsHidden(UChar32 c) {
    // Both joiners belong to category Cf, so they must be let through before the mask below would
    // catch them.
    if (c == ZeroWidthNonJoiner || c == ZeroWidthJoiner) {
        return false;
    }
    const int32_t mask = U_GET_GC_MASK(c);
    // Cc control, Cf format (the bidi overrides, isolates and marks among them), Co private
    // use, Cn unassigned, Cs lone surrogate halves, Zl/Zp line and paragraph separators.
    return (mask & (U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CO_MASK | U_GC_CN_MASK | U_GC_CS_MASK | U_GC_ZL_MASK |
                    U_GC_ZP_MASK)) != 0 ||
           u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL);
}

std::vector<UChar32> Trimmed(const std::vector<UChar32>& codePoints) {
    size_t begin = 0;
    size_t end = codePoints.size();
    // White space alone moves begin up to end and gives an empty result. Two spaces, "Ali" and one
    // space give begin 2 and end 5, so three points are kept.
    while (begin < end && u_isUWhiteSpace(codePoints[begin])) {
        ++begin;
    }
    while (end > begin && u_isUWhiteSpace(codePoints[end - 1])) {
        --end;
    }
    return {codePoints.begin() + static_cast<std::ptrdiff_t>(begin),
            codePoints.begin() + static_cast<std::ptrdiff_t>(end)};
}

bool Nfc(const std::string& text, std::string& out) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance; it must not be deleted.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc) {
        return false;
    }
    icu::UnicodeString normalized = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) {
        return false;
    }
    out.clear();
    normalized.toUTF8String(out);
    return true;
}

} // namespace

Checked Check(const std::string& typed) {
    Checked result;
    std::vector<UChar32> codePoints;
    if (!Decode(typed, codePoints)) {
        // The untouched result reads Forbidden with an empty name.
        return result;
    }
    std::string normalized;
    if (!Nfc(Encode(Trimmed(codePoints)), normalized)) {
        return result;
    }
    // Lengths are counted on the normalised text: an e followed by a combining acute accent
    // becomes one point, not two. The vector is emptied first because Decode appends.
    codePoints.clear();
    Decode(normalized, codePoints);
    // Set before the verdict, so a refused name is returned as well.
    result.name = normalized;
    size_t letters = 0;
    for (UChar32 c : codePoints) {
        if (IsHidden(c)) {
            result.verdict = Verdict::Forbidden;
            return result;
        }
        // The mask covers the letter categories of all scripts; digits and combining marks do not
        // count.
        if ((U_GET_GC_MASK(c) & U_GC_L_MASK) != 0) {
            ++letters;
        }
    }
    // Length is judged before letters: "12" is TooShort, "123" and "A12" are NoLetters, "Al1" is
    // Ok.
    if (codePoints.size() < MinLength) {
        result.verdict = Verdict::TooShort;
    } else if (codePoints.size() > MaxLength) {
        result.verdict = Verdict::TooLong;
    } else if (letters < 2) {
        result.verdict = Verdict::NoLetters;
    } else {
        result.verdict = Verdict::Ok;
    }
    return result;
}

std::optional<std::string> PlainCode(const std::string& typed, size_t maxCodePoints) {
    std::vector<UChar32> codePoints;
    if (!Decode(typed, codePoints)) {
        return std::nullopt;
    }
    codePoints = Trimmed(codePoints);
    // Measured after trimming, so spaces around a pasted code do not count.
    if (codePoints.size() > maxCodePoints) {
        return std::nullopt;
    }
    for (UChar32 c : codePoints) {
        if (IsHidden(c) || u_isUWhiteSpace(c)) {
            return std::nullopt;
        }
    }
    // Empty or all-blank input arrives here and gives an empty string, not nullopt, so callers
    // must test for both.
    return Encode(codePoints);
}

std::string ForDisplay(const std::string& text, size_t maxCodePoints) {
    std::vector<UChar32> shown;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            c = 0xFFFD;  // an invalid byte shows as the replacement character
        }
        // Has to come before IsHidden, which would drop these characters and run the words on both
        // sides together.
        if (c == '\n' || c == '\r' || c == '\t' || c == 0x2028 || c == 0x2029) {
            c = ' ';
        } else if (IsHidden(c)) {
            continue;
        }
        shown.push_back(c);
    }
    // One place is kept for the ellipsis: 25 points with a limit of 20 become 19 plus the
    // ellipsis. A limit of 0 means no cut, which also keeps the subtraction from wrapping around.
    if (shown.size() > maxCodePoints && maxCodePoints > 0) {
        shown.resize(maxCodePoints - 1);
        shown.push_back(0x2026);
    }
    return Encode(shown);
}

} // namespace usernamerules
