/*
 * Turns a UTF-8 line into runs of one direction each, ready to be shaped and drawn from left to
 * right. The line is decoded to code points so that one index addresses a character, its type and
 * its embedding level alike. FriBidi supplies the levels; the code here then evens out format
 * characters, cuts the line where the level changes and reorders whole runs. The characters inside
 * a run stay in logical order throughout.
 */
#include "engine/sdl/BidiText.h"

#include <fribidi.h>

#include <algorithm>

namespace engine::sdl {
namespace {

bool IsFormatCharacter(FriBidiCharType type) {
    return type == FRIBIDI_TYPE_BN || FRIBIDI_IS_EXPLICIT(type);
}

} // namespace

std::string BidiRun::Utf8() const {
    return BidiText::Encode(text);
}

std::u32string BidiText::Decode(std::string_view utf8) {
    // Malformed bytes become U+FFFD, one per byte, so that bad input is seen, not lost.
    std::u32string out;
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        // The leading bits give the number of continuation bytes: 0xD9 >> 5 is 6, so one follows.
        // A stray continuation byte such as 0x85 matches no pattern and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Catches a sequence cut off by the end of the input, before its missing bytes are read.
        // For a single byte the added 1 keeps the test from firing.
        if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes. For D9 85 that is 0x19, and (0x19 << 6) | 0x05 gives U+0645.
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
        // Also refuses surrogates and overlong forms: C0 80 decodes to 0, below the smallest
        // two-byte value 0x80. Only one byte is skipped, so decoding resumes at the very next one.
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c < Smallest[extra]) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The inverse of Decode for valid text: U+0645 gives 0xC0 | 0x19 and 0x80 | 0x05, which is D9 85
// again.
std::string BidiText::Encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool BidiText::IsArabicScript(char32_t c) {
    // The first block includes the Persian digits U+06F0 to U+06F9, so a run of such digits alone
    // counts as Arabic script.
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

std::vector<BidiRun> BidiText::SplitRuns(std::string_view utf8Line, bool rightToLeftBase) {
    std::u32string text = Decode(utf8Line);
    std::vector<BidiRun> runs;
    if (text.empty()) {
        return runs;
    }
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    // Needs the types filled in by the call before it.
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    FriBidiParType base = rightToLeftBase ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) ==
        0) {
        // Cannot happen for valid input; draw the line as one run in the base direction.
        runs.push_back({text, rightToLeftBase, rightToLeftBase ? 1 : 0, false});
        runs.back().arabicScript = std::any_of(text.begin(), text.end(), IsArabicScript);
        return runs;
    }
    // Format characters join the run before them (the first one the run after it).
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsFormatCharacter(types[i])) {
            if (i > 0) {
                // The previous level has already been evened out, so several format characters in
                // a row all take the level of the character before them.
                levels[i] = levels[i - 1];
            } else {
                size_t j = i;
                // Looks past further leading format characters; if the line holds nothing else,
                // the level stays as computed.
                while (j < text.size() && IsFormatCharacter(types[j])) {
                    ++j;
                }
                if (j < text.size()) {
                    levels[i] = levels[j];
                }
            }
        }
    }
    // Logical runs of equal level.
    size_t start = 0;
    // Goes one past the end to close the last run; the first test keeps levels from being read
    // there.
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || levels[i] != levels[start]) {
            BidiRun run;
            run.text = text.substr(start, i - start);
            run.level = levels[start];
            run.rightToLeft = (run.level % 2) == 1;
            run.arabicScript = std::any_of(run.text.begin(), run.text.end(), IsArabicScript);
            runs.push_back(std::move(run));
            start = i;
        }
    }
    // Visual order (rule L2): from the highest level down to the lowest odd level,
    // reverse every sequence of runs at that level or above.
    int highest = 0, lowestOdd = 255;
    for (auto& run : runs) {
        highest = std::max(highest, run.level);
        if (run.level % 2 == 1) {
            lowestOdd = std::min(lowestOdd, run.level);
        }
    }
    // For a right-to-left line with levels 1, 2, 1 (word, number, word), level 2 reverses the
    // number's run alone, which changes nothing, and level 1 reverses all three, so the last word
    // comes first. Without an odd level, lowestOdd stays 255 and nothing moves.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        size_t i = 0;
        while (i < runs.size()) {
            if (runs[i].level >= level) {
                size_t j = i;
                while (j < runs.size() && runs[j].level >= level) {
                    ++j;
                }
                std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
                i = j;
            } else {
                ++i;
            }
        }
    }
    return runs;
}

} // namespace engine::sdl
