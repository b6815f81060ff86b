#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// One directional run of a line: characters in logical order that are shaped together
// in one direction. A run is drawn as a unit; the runs of a line are listed in visual
// order (left to right on the screen).
struct BidiRun {
    std::u32string text;
    bool rightToLeft = false;
    int level = 0;             // the bidi embedding level (odd: right to left)
    bool arabicScript = false; // holds Arabic-script letters or digits (Persian)

    std::string Utf8() const;
};

// Splits lines into directional runs with the Unicode bidirectional algorithm.
// Shaping a whole mixed line right to left would reverse the digits of a number inside
// a Persian sentence and the words of an English phrase; shaping each run in its own
// direction keeps them in reading order.
class BidiText {
public:
    // The runs of one line (no line breaks inside), in visual order. `rightToLeftBase`
    // sets the paragraph direction (a Persian text); otherwise it is left to right.
    // Invisible format characters (the zero-width non-joiner) stay in the run of the
    // character before them, so a word broken by one is never split across runs.
    static std::vector<BidiRun> SplitRuns(std::string_view utf8Line, bool rightToLeftBase);

    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view text);
    static bool IsArabicScript(char32_t c);
};

} // namespace engine::sdl
