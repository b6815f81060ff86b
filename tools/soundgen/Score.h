#pragma once
#include <map>
#include <string>
#include <vector>

namespace soundgen {

// A note of a melodic part, on the eighth-note grid of its section.
struct ScoreNote {
    double step = 0;    // start, in eighth notes from the section's start
    double length = 0;  // in eighth notes
    double pitch = 0;   // MIDI note number; fractions are quarter tones (koron, sori)
};

struct ScoreSection {
    int steps = 0;  // eighth notes
    std::vector<ScoreNote> lead, bass;
    std::string drum;  // one character per sixteenth, repeated over the section
    std::string fill;  // the drum of the section's last bar (empty: none)
};

struct Piece {
    std::string name;
    double tempo = 0;  // eighth notes per minute
    int meter = 8;     // eighth notes per bar
    std::map<std::string, ScoreSection> sections;
    std::vector<std::string> form;

    double StepSeconds() const { return 60.0 / tempo; }
    int TotalSteps() const;
    double Seconds() const { return TotalSteps() * StepSeconds(); }
};

// Reads the score text (the format is described at the top of assets/Sounds/Music.score).
// Throws std::runtime_error naming the line of a mistake.
std::vector<Piece> ParseScore(const std::string& text);

} // namespace soundgen
