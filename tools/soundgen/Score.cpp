/*
 * Turns score text into a list of pieces in one pass, line by line. The first word of a line picks
 * the action, and a part line is turned into timed notes or drum strokes at once, using the mode,
 * tonic and meter read so far. The order of lines therefore matters: a section must be open before
 * its parts, and a mode set before its melodic lines. Checks that need the whole piece wait until
 * the next piece starts or the text ends. A mistake in the notation ends the parse with an
 * exception, so no partial list is returned.
 */
#include "tools/soundgen/Score.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace soundgen {
namespace {

// Cents above the tonic of each degree of a mode (dastgah), koron steps included.
const std::map<std::string, std::vector<double>>& Modes() {
    // Each row needs seven entries, because PitchOf indexes it with the degree minus one and
    // checks the digit only, not the row's size.
    static const std::map<std::string, std::vector<double>> modes = {
        {"mahur", {0, 200, 400, 500, 700, 900, 1100}},
        {"shur", {0, 150, 300, 500, 700, 800, 1000}},
        {"chahargah", {0, 150, 400, 500, 700, 850, 1100}},
    };
    return modes;
}

// Reading state shared by the helpers. It is not reset when a new piece starts, so mode and tonic
// stay in force until another mode line.
struct Context {
    std::vector<double> mode;
    double tonic = 60;
    int line = 0;
};

// Being noreturn, it lets callers use the value they have just checked without a return or else
// branch.
[[noreturn]] void Fail(const Context& c, const std::string& what) {
    throw std::runtime_error("score line " + std::to_string(c.line) + ": " + what);
}

// One degree token: 1-7, then octave marks (' up, , down) and alterations (b # k s).
double PitchOf(const Context& c, const std::string& token, double base) {
    if (token.empty() || token[0] < '1' || token[0] > '7') {
        Fail(c, "not a degree: " + token);
    }
    // In shur on tonic 60, "2'" gives 150 + 1200 = 1350 cents, so 60 + 13.5 = 73.5. Marks add up,
    // so they may be repeated and come in any order.
    double cents = c.mode[static_cast<size_t>(token[0] - '1')];
    for (size_t i = 1; i < token.size(); ++i) {
        switch (token[i]) {
        case '\'': cents += 1200; break;
        case ',': cents -= 1200; break;
        case 'b': cents -= 100; break;
        case '#': cents += 100; break;
        case 'k': cents -= 50; break;  // koron: a quarter tone down
        case 's': cents += 50; break;  // sori: a quarter tone up
        default: Fail(c, "bad mark in " + token);
        }
    }
    return base + cents / 100.0;
}

// A melodic line: one token per eighth, "(a b ...)" shares an eighth, "_" holds the last
// note, "-" is a rest, "|" marks bars for the reader.
std::vector<ScoreNote> ParseLine(const Context& c, const std::string& text, double base, int& steps) {
    std::vector<ScoreNote> notes;
    std::istringstream in(text);
    std::string token;
    double step = 0;
    bool holding = false;
    // Time moves on for holds and rests too. "1 _ - 3" gives a note at step 0 of length 2 and one
    // at step 3, four steps in all. A rest clears holding, so a "_" right after it is refused
    // rather than stretching the note before the rest.
    auto add = [&](const std::string& t, double length) {
        if (t == "_") {
            if (!holding || notes.empty()) {
                Fail(c, "a hold with no note before it");
            }
            notes.back().length += length;
        } else if (t == "-") {
            holding = false;
        } else {
            notes.push_back({step, length, PitchOf(c, t, base)});
            holding = true;
        }
        step += length;
    };
    while (in >> token) {
        if (token == "|") {
            continue;
        }
        // The stream splits at blanks, so "(1 2 3)" arrives as "(1", "2" and "3)". Empty parts are
        // dropped, which lets brackets stand apart from the notes.
        if (token.front() == '(') {
            std::vector<std::string> group;
            std::string part = token.substr(1);
            for (;;) {
                const bool last = !part.empty() && part.back() == ')';
                if (last) {
                    part.pop_back();
                }
                if (!part.empty()) {
                    group.push_back(part);
                }
                if (last) {
                    break;
                }
                if (!(in >> part)) {
                    Fail(c, "a group with no closing bracket");
                }
            }
            if (group.empty()) {
                Fail(c, "an empty group");
            }
            for (auto& g : group) {
                // The length depends on the group's size, so the group is collected before
                // anything is added: three members get a third of an eighth each.
                add(g, 1.0 / static_cast<double>(group.size()));
            }
        } else {
            add(token, 1);
        }
    }
    // Fractions of a group may not sum exactly: ten tenths come to just under 1, and plain
    // truncation would lose a step.
    steps = static_cast<int>(std::lround(step));
    return notes;
}

// Each character kept is one sixteenth, so its index is its time. An empty result is left to the
// caller to refuse.
std::string DrumLine(const Context& c, const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == ' ' || ch == '|' || ch == '\t') {
            continue;
        }
        if (std::string("DTtkj-").find(ch) == std::string::npos) {
            Fail(c, std::string("not a drum stroke: ") + ch);
        }
        out += ch;
    }
    return out;
}

} // namespace

// A section counts each time the form names it: A B A with 32 and 16 steps gives 80. A name
// without a section makes at() throw; ParseScore has ruled that out for its pieces.
int Piece::TotalSteps() const {
    int total = 0;
    for (auto& name : form) {
        total += sections.at(name).steps;
    }
    return total;
}

std::vector<Piece> ParseScore(const std::string& text) {
    std::vector<Piece> pieces;
    Context c;
    // Points into the current piece's map, whose elements stay in place as more sections are
    // added.
    ScoreSection* section = nullptr;
    std::istringstream in(text);
    std::string raw;
    // Run only once a piece is complete, so its form may come before the sections it names. The
    // line reported is where the piece was found to end, not where the mistake stands.
    auto finishPiece = [&] {
        if (pieces.empty()) {
            return;
        }
        Piece& p = pieces.back();
        if (p.tempo <= 0 || p.form.empty()) {
            Fail(c, "piece " + p.name + " needs a tempo and a form");
        }
        for (auto& name : p.form) {
            if (!p.sections.count(name)) {
                Fail(c, "piece " + p.name + " has no section " + name);
            }
        }
    };
    while (std::getline(in, raw)) {
        ++c.line;
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) {
            continue;
        }
        std::string rest;
        std::getline(words, rest);
        if (key == "piece") {
            // Must come before push_back, since it checks the last piece in the list.
            finishPiece();
            pieces.push_back({});
            std::istringstream(rest) >> pieces.back().name;
            // Keeps a part from landing in a section of the previous piece.
            section = nullptr;
            continue;
        }
        if (pieces.empty()) {
            Fail(c, "no piece started");
        }
        Piece& p = pieces.back();
        if (key == "tempo") {
            p.tempo = std::stod(rest);
        } else if (key == "meter") {
            p.meter = std::stoi(rest);
        } else if (key == "mode") {
            std::string mode;
            std::istringstream(rest) >> mode >> c.tonic;
            auto it = Modes().find(mode);
            if (it == Modes().end()) {
                Fail(c, "no such mode: " + mode);
            }
            c.mode = it->second;
        } else if (key == "section") {
            std::string name;
            std::istringstream(rest) >> name;
            // Naming a section again reopens it, and a part given again replaces the earlier one.
            section = &p.sections[name];
        } else if (key == "lead" || key == "bass") {
            if (!section || c.mode.empty()) {
                Fail(c, "a part outside a section, or before the mode");
            }
            int steps = 0;
            // The bass reads the same degrees an octave lower: on tonic 60 its "1" is 48.
            auto notes = ParseLine(c, rest, key == "lead" ? c.tonic : c.tonic - 12, steps);
            // Zero means no length yet, so the first melodic part sets it and later ones must
            // match.
            if (section->steps != 0 && section->steps != steps) {
                Fail(c, "the parts of a section differ in length");
            }
            if (steps % p.meter != 0) {
                Fail(c, "a part that does not fill whole bars");
            }
            section->steps = steps;
            (key == "lead" ? section->lead : section->bass) = std::move(notes);
        } else if (key == "drum" || key == "fill") {
            if (!section) {
                Fail(c, "a drum line outside a section");
            }
            std::string strokes = DrumLine(c, rest);
            // An eighth holds two sixteenths, so in meter 8 the strokes must come in multiples of
            // 16.
            if (strokes.empty() || strokes.size() % static_cast<size_t>(p.meter * 2) != 0) {
                Fail(c, "a drum line must fill whole bars of sixteenths");
            }
            (key == "drum" ? section->drum : section->fill) = strokes;
        } else if (key == "form") {
            std::istringstream names(rest);
            std::string name;
            while (names >> name) {
                // Names are appended, so a long form may be spread over several lines.
                p.form.push_back(name);
            }
        } else {
            Fail(c, "unknown line: " + key);
        }
    }
    // The last piece has no following piece line to trigger its check.
    finishPiece();
    return pieces;
}

} // namespace soundgen
