/*
 * Mixed Persian and English lines are checked here from raw UTF-8 up to rendered pictures. The
 * first three tests need no fonts: they call BidiText alone and compare its runs, script flags and
 * decoded code points with written-out answers. The fixture tests then send the same kind of line
 * through TextRenderer, which gets its fonts from FontLibrary, and compare pieces, widths and line
 * breaks. Strings stay in reading order all the way; only the list of runs or pieces is in screen
 * order, left to right.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/BidiText.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/TextRenderer.h"

namespace {

using engine::sdl::BidiRun;
using engine::sdl::BidiText;

// Persian words, written out so the file reads the same in any editor.
const std::string Order = "\u0633\u0641\u0627\u0631\u0634";                   // "order"
const std::string Pieces = "\u0639\u062F\u062F";                              // "pieces"
const std::string TwelvePersian = "\u06F1\u06F2";                             // Persian digits 1 2
const std::string IWant = "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"; // with a zero-width non-joiner
const std::string Hello = "\u0633\u0644\u0627\u0645";
const std::string World = "\u062F\u0646\u06CC\u0627";

// One row of the table below. runs and directions run in parallel, so entry i of both describes
// the i-th run from the left of the screen.
struct Case {
    const char* what;
    std::string line;
    bool rightToLeft;
    std::vector<std::string> runs; // visual order, left to right
    std::vector<bool> directions;  // true: right to left
};

// Cuts runs down to their text, so one comparison covers the number of runs, their order and their
// content, and a failure prints readable strings.
std::vector<std::string> Texts(const std::vector<BidiRun>& runs) {
    std::vector<std::string> out;
    for (auto& run : runs) {
        out.push_back(run.Utf8());
    }
    return out;
}

// Only the order of the runs is visual; the text inside a run keeps its reading order. "Order 1500
// Pieces" in a right-to-left line is read from the right, so the list starts with the last word.
// The space before that word belongs to its run, which gives " Pieces", "1500", "Order ".
TEST(BidiTextTest, LinesSplitIntoRunsInVisualOrder) {
    const Case cases[] = {
        {"English alone", "Level 12", false, {"Level 12"}, {false}},
        {"Persian alone", Order + " " + Pieces, true, {Order + " " + Pieces}, {true}},
        {"Persian digits keep their order inside Persian",
         Order + " " + TwelvePersian + " " + Pieces,
         true,
         {" " + Pieces, TwelvePersian, Order + " "},
         {true, false, true}},
        {"Latin digits too",
         Order + " 1500 " + Pieces,
         true,
         {" " + Pieces, "1500", Order + " "},
         {true, false, true}},
        {"a number with a separator stays one run",
         Order + " 12:30",
         true,
         {"12:30", Order + " "},
         {false, true}},
        {"a price grouped with bare commas stays one run, its groups in order",
         "12,500,000 " + Pieces,
         true,
         {" " + Pieces, "12,500,000"},
         {true, false}},
        {"an English phrase inside Persian",
         Hello + " Hello World " + World,
         true,
         {" " + World, "Hello World", Hello + " "},
         {true, false, true}},
        {"a Persian word inside English",
         "Say " + Hello + " now",
         false,
         {"Say ", Hello, " now"},
         {false, true, false}},
        {"the non-joiner stays inside its word", IWant, false, {IWant}, {true}},
        {"the non-joiner in a right-to-left line",
         IWant + " " + TwelvePersian,
         true,
         {TwelvePersian, IWant + " "},
         {false, true}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's name
    // tells which one broke.
    for (const Case& c : cases) {
        auto runs = BidiText::SplitRuns(c.line, c.rightToLeft);
        EXPECT_EQ(Texts(runs), c.runs) << c.what;
        std::vector<bool> directions;
        for (auto& run : runs) {
            directions.push_back(run.rightToLeft);
        }
        EXPECT_EQ(directions, c.directions) << c.what;
    }
    // An empty line gives an empty list, not one empty run, so callers must not count on a first
    // element.
    EXPECT_TRUE(BidiText::SplitRuns("", true).empty());
}

// The English word comes last in the string but first in the list, because the line runs right to
// left. So runs[0] is the Latin one and runs[1] the Persian one.
TEST(BidiTextTest, ArabicScriptIsMarkedPerRun) {
    auto runs = BidiText::SplitRuns(Hello + " Hello", true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].arabicScript);
    EXPECT_TRUE(runs[1].arabicScript);
    // Persian digits run left to right, as the table above shows, yet still count as Arabic
    // script. Script therefore can't be worked out from a run's direction.
    EXPECT_TRUE(BidiText::SplitRuns(TwelvePersian, true)[0].arabicScript);
}

TEST(BidiTextTest, Utf8RoundTripsAndBadBytesAreReplaced) {
    // The four bytes at the end are one code point above U+FFFF, so it must come back from Decode
    // as a single char32_t for Encode to restore the same bytes.
    std::string mixed = "a" + Hello + "\xF0\x9F\x8D\x95"; // with a four-byte character
    EXPECT_EQ(BidiText::Encode(BidiText::Decode(mixed)), mixed);
    struct Bad {
        std::string bytes;
        std::u32string decoded;
    };
    // Each byte that can't be decoded becomes its own U+FFFD: the two overlong bytes give two, the
    // three surrogate bytes give three. In the first row the literal is split after \xFF because b
    // is a hex digit and would otherwise be read as part of the escape.
    const Bad bad[] = {
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xD8", U"\uFFFD"},                     // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(BidiText::Decode(b.bytes), b.decoded);
    }
}

// Shaping needs the fonts of Debian's fonts-noto-core.
class TextShapingTest : public ::testing::Test {
protected:
    // An empty path means the font wasn't found. Skipping in SetUp also keeps the test body from
    // running, so machines without the fonts report a skip, not a failure.
    void SetUp() override {
        if (engine::sdl::FontLibrary::ResolvePath(engine::sdl::FontLibrary::ArabicFontName).empty()) {
            GTEST_SKIP() << "Noto fonts are not installed";
        }
    }
    // The renderer is built from the library, so fonts must stay declared above text. Members are
    // destroyed in reverse order, which lets the renderer go first.
    engine::sdl::FontLibrary fonts;
    engine::sdl::TextRenderer text{fonts};
};

// Three spellings of one font must give the same path. A name with directory parts gives an empty
// result, even when it is a full path ending in .ttf.
TEST_F(TextShapingTest, FontNamesResolveWithOrWithoutSpacesAndNeverAsPaths) {
    auto arabic = engine::sdl::FontLibrary::ResolvePath("NotoSansArabic-Regular");
    EXPECT_FALSE(arabic.empty());
    EXPECT_EQ(engine::sdl::FontLibrary::ResolvePath("Noto Sans Arabic"), arabic);
    EXPECT_EQ(engine::sdl::FontLibrary::ResolvePath("NotoSansArabic"), arabic);
    EXPECT_TRUE(engine::sdl::FontLibrary::ResolvePath("../noto/NotoSans-Regular").empty());
    EXPECT_TRUE(
        engine::sdl::FontLibrary::ResolvePath("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf").empty());
}

TEST_F(TextShapingTest, PiecesFollowTheRunsWithAFontThatHasTheirGlyphs) {
    engine::sdl::TextStyle style;
    style.pixelSize = 40;
    style.rightToLeft = true;
    int width = 0;
    // LayoutLine returns the pieces from left to right and writes the whole line's width into its
    // last argument. The number sits between the two Persian pieces, hence index 1.
    auto pieces = text.LayoutLine(Order + " 12 " + Pieces, style, width);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].utf8, "12");
    EXPECT_FALSE(pieces[1].rightToLeft);
    EXPECT_TRUE(pieces[0].rightToLeft && pieces[2].rightToLeft);
    // Fonts are compared by pointer, so this relies on Open returning the same handle whenever it
    // gets the same arguments.
    TTF_Font* arabic = fonts.Open(engine::sdl::FontLibrary::ArabicFontName, 40, 0);
    EXPECT_EQ(pieces[0].font, arabic);
    EXPECT_EQ(pieces[2].font, arabic);
    // The widths must add up to the line's width exactly. Spaces lie inside the pieces, so no gap
    // is left to account for between them.
    int sum = 0;
    for (auto& p : pieces) {
        EXPECT_GT(p.width, 0);
        sum += p.width;
    }
    EXPECT_EQ(sum, width);

    // English goes to the Latin font.
    auto english = text.LayoutLine("Hello", engine::sdl::TextStyle{}, width);
    ASSERT_EQ(english.size(), 1u);
    // The style above is a default one, so the 36 here has to follow the default pixel size of
    // TextStyle.
    EXPECT_EQ(english[0].font, fonts.Open(engine::sdl::FontLibrary::LatinFontName, 36, 0));
}

TEST_F(TextShapingTest, PersianLettersAreJoined) {
    // Joined letters take their connected forms: the word is narrower than its letters
    // set one by one in their isolated forms.
    engine::sdl::TextStyle style;
    style.pixelSize = 48;
    style.rightToLeft = true;
    int joined = 0;
    text.LayoutLine(Order, style, joined);
    int isolated = 0;
    // Decoding first makes the loop step over letters; walking the UTF-8 string itself would hand
    // over single bytes, two for each of these letters.
    for (char32_t c : BidiText::Decode(Order)) {
        int w = 0;
        text.LayoutLine(BidiText::Encode(std::u32string(1, c)), style, w);
        isolated += w;
    }
    EXPECT_LT(joined, isolated);
}

TEST_F(TextShapingTest, LinesWrapBetweenWordsAndAtLineFeeds) {
    engine::sdl::TextStyle style;
    style.pixelSize = 30;
    // With the default wrapWidth only the line feed breaks the text, and it is not kept in either
    // line.
    auto lines = text.BreakLines("one two three\nfour", style);
    EXPECT_EQ(lines, (std::vector<std::string>{"one two three", "four"}));
    int oneTwo = 0;
    text.LayoutLine("one two", style, oneTwo);
    // The box is measured from the font instead of fixed: "one two" fits with two pixels to spare,
    // while " three" no longer does. The space at the break is dropped.
    style.wrapWidth = oneTwo + 2;
    lines = text.BreakLines("one two three\nfour", style);
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four"}));
    // A word wider than the box stays whole on its own line.
    style.wrapWidth = 5;
    EXPECT_EQ(text.BreakLines("unbreakable word", style), (std::vector<std::string>{"unbreakable", "word"}));

    // wrapWidth is still 5 here, so each of the four words takes a line of its own.
    auto image = text.Render("one two three\nfour", style);
    EXPECT_EQ(image.lines, 4);
    EXPECT_FALSE(image.outline);
    style.outline = 3;
    image = text.Render("four", style);
    // ASSERT stops the test before the next line dereferences an outline that isn't there. Fill
    // and outline must be equally wide, although the outline reaches further out than the letters.
    ASSERT_TRUE(image.outline);
    EXPECT_EQ(image.outline->w, image.fill->w);
}

} // namespace
