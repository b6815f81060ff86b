/*
 * Turns a Piece into a stereo audio loop with RenderPiece and into a MIDI file with WriteMidi.
 * Both walk piece.form in order, look up each section by name and carry an offset counted in
 * eighth-note steps, and both take their melodic emphasis from Accent. For audio, the stroke
 * functions mix notes into buffers that may outgrow the loop, Wrap folds the excess back to the
 * start, and the mix, the reverb and the saturation follow in that order. For MIDI, Track sorts
 * the collected events and encodes them.
 */
#include "tools/soundgen/Music.h"

#include <fstream>
#include <stdexcept>

namespace soundgen {
namespace {

// Note 69 is 440 Hz and 12 notes make an octave. Fractions are welcome, for pitches between the
// keys: 69.5 gives about 452.9 Hz.
double Frequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Accent by the place in the bar: the downbeat strongest, then the beats.
float Accent(double step, int meter) {
    const double inBar = std::fmod(step, meter);
    if (inBar < 1e-6) {
        return 1.0f;
    }
    // A beat is three steps when the meter divides by three, otherwise two. In a meter of 6, step
    // 6 gets 1.0, step 9 gets 0.85 and step 7 gets 0.72.
    const int beat = meter % 3 == 0 ? 3 : 2;
    if (std::fabs(std::fmod(inBar, beat)) < 1e-6) {
        return 0.85f;
    }
    return 0.72f;
}

// A santur stroke: a felt-less wooden hammer on a course of metal strings, two of them
// slightly apart in tune (the shimmer of the instrument).
void SanturStroke(Samples& left, Samples& right, int at, double midi, float velocity, Rng& rng) {
    const double f = Frequency(midi);
    // Higher strings die sooner: note 60 gets 2.8 s, note 72 gets 2.08 s. The tone is cut at 90 %
    // of that, or at 2.6 s, to save rendering what is barely heard.
    const double t60 = std::clamp(2.8 - (midi - 60) * 0.06, 1.0, 3.2);
    const double ring = std::min(t60 * 0.9, 2.6);
    const int period = static_cast<int>(SampleRate / f);
    for (int string = 0; string < 2; ++string) {
        // Five cents between the strings make them beat slowly, about 1.3 times a second at 440
        // Hz.
        const double detune = string == 0 ? -2.5 : 2.5;  // cents
        Samples excitation(static_cast<size_t>(std::max(period, 8)));
        Biquad tone = Biquad::LowPass(2200 + 2800 * velocity, 0.707);
        for (size_t i = 0; i < excitation.size(); ++i) {
            const double w = std::sin(Pi * static_cast<double>(i) / static_cast<double>(excitation.size()));
            excitation[i] = tone.Process(rng.Noise()) * static_cast<float>(w);
        }
        // The hammer strikes near the bridge: a comb that hollows some harmonics.
        const size_t strike = excitation.size() / 7 + 1;
        // Runs from the end downwards so that excitation[i - strike] is still unchanged when it is
        // read; upwards, the comb would feed on its own output. A delay of about a seventh of the
        // period weakens the harmonics around the seventh most. The + 1 above keeps strike from
        // being zero.
        for (size_t i = excitation.size(); i-- > strike;) {
            excitation[i] -= 0.6f * excitation[i - strike];
        }
        Samples tone2 = KarplusStrong(f * std::pow(2.0, detune / 1200.0), ring, excitation, t60, 0.18);
        // Fades the last 2000 samples so that the cut does not click. The min keeps the unsigned
        // subtraction from wrapping on a shorter tone.
        for (size_t i = tone2.size() - std::min<size_t>(tone2.size(), 2000); i < tone2.size(); ++i) {
            tone2[i] *= static_cast<float>(tone2.size() - i) / 2000.0f;
        }
        MixInto(string == 0 ? left : right, tone2, at, velocity * 0.8f);
        // The second string has the sides swapped, so the pair sounds wide yet balanced.
        MixInto(string == 0 ? right : left, tone2, at, velocity * 0.45f);
    }
}

// A tar string plucked with a brass plectrum, with its octave string.
void TarPluck(Samples& left, Samples& right, int at, double midi, float velocity, Rng& rng) {
    const double f = Frequency(midi);
    for (int string = 0; string < 2; ++string) {
        const double sf = string == 0 ? f : f * 2;
        const int period = static_cast<int>(SampleRate / sf);
        Samples excitation(static_cast<size_t>(std::max(period, 8)));
        OnePole tone(3000);
        for (auto& e : excitation) {
            e = tone.Process(rng.Noise());
        }
        Samples t = KarplusStrong(sf, 1.3, excitation, string == 0 ? 1.1 : 0.7, 0.45);
        // Counts on a tone of at least 1500 samples, which 1.3 s amply gives; below that the
        // unsigned subtraction would wrap and the fade would be skipped.
        for (size_t i = t.size() - 1500; i < t.size(); ++i) {
            t[i] *= static_cast<float>(t.size() - i) / 1500.0f;
        }
        const float g = velocity * (string == 0 ? 1.0f : 0.35f);
        MixInto(left, t, at, g * 0.62f);
        MixInto(right, t, at, g * 0.38f);
    }
}

// The daf's rings: a shiver of small metal jingles.
Samples Jingles(Rng& rng, double decay) {
    Samples s(static_cast<size_t>(ToSamples(decay * 5)));
    Biquad hp = Biquad::HighPass(5500, 0.7);
    Biquad band = Biquad::BandPass(8500, 1.2);
    // Three layers of noise, each starting up to 12 ms late, blur the attack as many small rings
    // would. They are summed first and filtered once.
    for (int flam = 0; flam < 3; ++flam) {
        const int offset = ToSamples(rng.Range(0, 0.012));
        for (size_t i = static_cast<size_t>(offset); i < s.size(); ++i) {
            const double t = static_cast<double>(i - static_cast<size_t>(offset)) / SampleRate;
            s[i] += static_cast<float>(rng.Noise() * std::exp(-t / decay) * 0.5);
        }
    }
    for (auto& v : s) {
        v = band.Process(hp.Process(v)) * 2.5f;
    }
    return s;
}

// One daf stroke: 'D' the deep centre stroke, 'T'/'t' the ringing edge, 'k' a finger
// flick, 'j' the jingles alone.
void DafStroke(Samples& left, Samples& right, int at, char kind, Rng& rng) {
    Samples body;
    float jingle = 0;
    if (kind == 'D') {
        body.resize(static_cast<size_t>(ToSamples(0.5)));
        double phase = 0;
        Biquad thump = Biquad::LowPass(350, 0.707);
        for (size_t i = 0; i < body.size(); ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            // The pitch drops from 118 towards 68 Hz within a few hundredths of a second; summing
            // the phase keeps the wave smooth meanwhile.
            phase += 2 * Pi * (68 + 50 * std::exp(-t / 0.025)) / SampleRate;
            body[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.22) +
                                         thump.Process(rng.Noise()) * std::exp(-t / 0.012) * 0.8);
        }
        jingle = 0.35f;
    } else if (kind == 'T' || kind == 't' || kind == 'k') {
        body.resize(static_cast<size_t>(ToSamples(0.2)));
        Biquad skin = Biquad::BandPass(kind == 'k' ? 2600 : 1900, 2.5);
        for (size_t i = 0; i < body.size(); ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            body[i] = static_cast<float>(skin.Process(rng.Noise()) * std::exp(-t / 0.03) * 2.2 +
                                         std::sin(2 * Pi * 310 * t) * std::exp(-t / 0.045) * 0.5);
        }
        const float level = kind == 'T' ? 1.0f : (kind == 't' ? 0.7f : 0.4f);
        for (auto& v : body) {
            v *= level;
        }
        jingle = kind == 'k' ? 0.25f : level * 0.8f;
    } else if (kind == 'j') {
        jingle = 0.6f;
    }
    // For 'j' the body stays empty and only the jingles are mixed. An unknown stroke leaves jingle
    // at 0 too, and so adds nothing.
    if (!body.empty()) {
        MixInto(left, body, at, kind == 'D' ? 0.3f : 0.45f);
        MixInto(right, body, at, kind == 'D' ? 0.3f : 0.45f);
    }
    if (jingle > 0) {
        Samples j = Jingles(rng, 0.09);
        const float pan = static_cast<float>(rng.Range(0.3, 0.7));
        MixInto(left, j, at, 0.3f * jingle * pan);
        MixInto(right, j, at, 0.3f * jingle * (1 - pan));
    }
}

// A small stereo room (Schroeder: parallel combs into series all-passes).
class Room {
public:
    // spread lengthens each delay line by that many samples, so two rooms with different spreads
    // echo at different times and their outputs differ between left and right.
    explicit Room(int spread) {
        for (int d : {1116, 1188, 1277, 1356}) {
            _combs.push_back({std::vector<float>(static_cast<size_t>(d + spread), 0.0f), 0, 0});
        }
        for (int d : {556, 441}) {
            _allpasses.push_back({std::vector<float>(static_cast<size_t>(d + spread), 0.0f), 0});
        }
    }
    float Process(float x) {
        float sum = 0;
        for (auto& c : _combs) {
            float y = c.line[c.pos];
            c.low = y * 0.75f + c.low * 0.25f;  // damping of the highs
            // Feeds back the smoothed echo at 0.8. The smoothing weights add up to 1, so the gain
            // round the loop stays below 1 and the echoes die away, the highs first.
            c.line[c.pos] = x + c.low * 0.8f;
            c.pos = (c.pos + 1) % c.line.size();
            sum += y;
        }
        for (auto& a : _allpasses) {
            float b = a.line[a.pos];
            float y = -sum + b;
            a.line[a.pos] = sum + b * 0.5f;
            a.pos = (a.pos + 1) % a.line.size();
            sum = y;
        }
        return sum * 0.25f;
    }

private:
    struct Comb {
        std::vector<float> line;
        size_t pos;
        float low;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos;
    };
    std::vector<Comb> _combs;
    std::vector<AllPass> _allpasses;
};

// Adds everything past `length` back onto the start (the ringing of the previous pass).
void Wrap(Samples& s, size_t length) {
    // The modulo lets a tail longer than the loop wrap more than once: with a length of 100,
    // sample 230 lands on 30. Targets lie below length, so nothing still to be read is altered.
    for (size_t i = length; i < s.size(); ++i) {
        s[i % length] += s[i];
    }
    s.resize(length);
}

} // namespace

StereoLoop RenderPiece(const Piece& piece) {
    const double stepSamples = SampleRate * piece.StepSeconds();
    const size_t length = static_cast<size_t>(std::lround(piece.TotalSteps() * stepSamples));
    // Rounds from the absolute step each time, so rounding errors do not add up along the piece.
    auto at = [&](double step) { return static_cast<int>(std::lround(step * stepSamples)); };
    Samples leadL(length), leadR(length), bassL(length), bassR(length), drumL(length), drumR(length);
    uint64_t seed = 1;
    double offset = 0;
    for (auto& name : piece.form) {
        const ScoreSection& section = piece.sections.at(name);
        for (auto& note : section.lead) {
            // Each note and drum stroke gets its own seed in playing order, so the render is
            // repeatable; inserting a note changes the noise of those after it.
            Rng rng(seed++);
            const float velocity = Accent(note.step, piece.meter) * static_cast<float>(rng.Range(0.9, 1.0));
            SanturStroke(leadL, leadR, at(offset + note.step), note.pitch, velocity, rng);
            // Long notes are rolled, as a santur player keeps a note sounding.
            if (note.length >= 3) {
                // Repeats the stroke every half step, stopping short of the note's end: a length
                // of 3 adds strokes at 0.5 to 2.5. Alternate strokes differ in strength, like two
                // hammers.
                for (double s = 0.5; s < note.length - 0.25; s += 0.5) {
                    const float soft = (static_cast<int>(s * 2) % 2 ? 0.5f : 0.42f) * velocity;
                    SanturStroke(leadL, leadR, at(offset + note.step + s), note.pitch, soft, rng);
                }
            }
        }
        for (auto& note : section.bass) {
            Rng rng(seed++);
            TarPluck(bassL, bassR, at(offset + note.step), note.pitch, Accent(note.step, piece.meter), rng);
        }
        const int bar = piece.meter * 2;  // sixteenths
        const int sixteenths = section.steps * 2;
        for (int i = 0; i < sixteenths; ++i) {
            const bool lastBar = i >= sixteenths - bar;
            const std::string& line = lastBar && !section.fill.empty() ? section.fill : section.drum;
            if (line.empty()) {
                continue;
            }
            // The drum line repeats from the start of the section and may have any length. The
            // fill replaces it in the last bar and is indexed by the place in the bar, so it needs
            // at least `bar` characters: 12 in a meter of 6.
            const char stroke = lastBar && !section.fill.empty() ? line[static_cast<size_t>(i % bar)]
                                                                  : line[static_cast<size_t>(i) % line.size()];
            if (stroke != '-') {
                Rng rng(seed++);
                DafStroke(drumL, drumR, at(offset + i * 0.5), stroke, rng);
            }
        }
        offset += section.steps;
    }
    StereoLoop out{Samples(length), Samples(length)};
    Samples* parts[] = {&leadL, &leadR, &bassL, &bassR, &drumL, &drumR};
    for (auto* part : parts) {
        // Has to come before the mix, which reads only the first length samples and would lose the
        // ringing tails.
        Wrap(*part, length);
    }
    for (size_t i = 0; i < length; ++i) {
        out.left[i] = leadL[i] * 1.0f + bassL[i] * 0.5f + drumL[i] * 0.45f;
        out.right[i] = leadR[i] * 1.0f + bassR[i] * 0.5f + drumR[i] * 0.45f;
    }
    // The room: run the wrapped loop through it twice and keep the second pass, which
    // carries the reverberation of the end into the start as a loop played on would.
    Room roomL(0), roomR(23);
    Samples wetL(length), wetR(length);
    // Both passes have to read the same dry mix, so the wet signal is kept apart and added only
    // afterwards. The second pass overwrites the first, which began in a silent room.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < length; ++i) {
            wetL[i] = roomL.Process(out.left[i]);
            wetR[i] = roomR.Process(out.right[i]);
        }
    }
    // A gentle saturation tames the drum's peaks so that the tune carries at a modest level.
    float peak = 0;
    for (size_t i = 0; i < length; ++i) {
        out.left[i] += wetL[i] * 0.35f;
        out.right[i] += wetR[i] * 0.35f;
        peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
    }
    if (peak > 0) {
        // The loudest sample comes out at tanh(2), about 0.96, and one at half the peak at
        // tanh(1), about 0.76, so quieter parts gain on the peaks. One drive for both sides keeps
        // the stereo balance.
        const float drive = 2.0f / peak;
        for (size_t i = 0; i < length; ++i) {
            out.left[i] = std::tanh(out.left[i] * drive);
            out.right[i] = std::tanh(out.right[i] * drive);
        }
    }
    return out;
}

namespace {
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}
void PutVarLen(std::string& out, uint32_t value) {
    // Seven bits a byte, lowest group first in buf and then written backwards. The high bit marks
    // bytes with more to follow: 480 becomes 0x83 0x60. Five bytes hold any 32-bit value.
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(value & 0x7f);
    while (value >>= 7) {
        buf[n++] = static_cast<char>((value & 0x7f) | 0x80);
    }
    while (n--) {
        out += buf[n];
    }
}

struct MidiEvent {
    uint32_t tick;
    int order;  // at one tick: note-offs, then bends, then note-ons
    std::string bytes;
};

std::string Track(std::vector<MidiEvent> events, uint32_t endTick) {
    // A note ending where the same key starts again has to end first, or its note-off would
    // silence the new one. The stable sort keeps equal entries in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](auto& a, auto& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::string data;
    uint32_t last = 0;
    for (auto& e : events) {
        PutVarLen(data, e.tick - last);
        data += e.bytes;
        last = e.tick;
    }
    // Pads the track to endTick; an event already past it gives 0 rather than a wrapped unsigned
    // difference.
    PutVarLen(data, endTick > last ? endTick - last : 0);
    data += "\xff\x2f";
    // Added on its own because appending a string literal stops at its first zero byte.
    data += '\0';
    std::string chunk = "MTrk";
    Put(chunk, static_cast<uint32_t>(data.size()), 4);
    return chunk + data;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s += static_cast<char>(v);
    }
    return s;
}
} // namespace

void WriteMidi(const Piece& piece, const std::string& path) {
    constexpr uint32_t Division = 480;  // ticks per quarter note
    constexpr uint32_t Eighth = Division / 2;
    auto tick = [&](double step) { return static_cast<uint32_t>(std::lround(step * Eighth)); };
    const uint32_t endTick = tick(piece.TotalSteps());

    std::vector<MidiEvent> meta;
    // tempo counts eighths a minute, hence the halving: 240 gives 500000 microseconds a quarter.
    const uint32_t quarterMicros = static_cast<uint32_t>(std::lround(60e6 / (piece.tempo / 2)));
    meta.push_back({0, 0, Bytes({0xff, 0x51, 0x03, static_cast<int>(quarterMicros >> 16),
                                 static_cast<int>((quarterMicros >> 8) & 0xff), static_cast<int>(quarterMicros & 0xff)})});
    const bool compound = piece.meter % 3 == 0;
    // The denominator is stored as a power of two: a meter of 6 is written as 6/8, one of 8 as
    // 4/4.
    meta.push_back({0, 0, Bytes({0xff, 0x58, 0x04, compound ? piece.meter : piece.meter / 2, compound ? 3 : 2, 24, 8})});

    auto melodic = [&](int channel, int program, auto partOf) {
        std::vector<MidiEvent> events;
        events.push_back({0, 0, Bytes({0xc0 | channel, program})});
        double offset = 0;
        for (auto& name : piece.form) {
            const ScoreSection& section = piece.sections.at(name);
            for (const ScoreNote& note : partOf(section)) {
                const int key = static_cast<int>(std::lround(note.pitch));
                const double cents = (note.pitch - key) * 100;
                // The key is the nearest semitone and the bend supplies the rest, taking the usual
                // range of 200 cents each way. A pitch of 63.5 becomes key 64 at -50 cents, a bend
                // of 6144 against the centre of 8192.
                const int bend = std::clamp(8192 + static_cast<int>(std::lround(cents / 200.0 * 8192)), 0, 16383);
                const uint32_t on = tick(offset + note.step);
                const uint32_t off = tick(offset + note.step + note.length);
                // Sent for every note, even at the centre, because a bend holds for the whole
                // channel until the next one.
                events.push_back({on, 1, Bytes({0xe0 | channel, bend & 0x7f, bend >> 7})});
                events.push_back({on, 2, Bytes({0x90 | channel, key, static_cast<int>(Accent(note.step, piece.meter) * 110)})});
                events.push_back({off, 0, Bytes({0x80 | channel, key, 64})});
            }
            offset += section.steps;
        }
        return Track(std::move(events), endTick);
    };

    std::vector<MidiEvent> drums;
    double offset = 0;
    for (auto& name : piece.form) {
        const ScoreSection& section = piece.sections.at(name);
        const int bar = piece.meter * 2;
        const int sixteenths = section.steps * 2;
        for (int i = 0; i < sixteenths && !section.drum.empty(); ++i) {
            const bool lastBar = i >= sixteenths - bar && !section.fill.empty();
            const char stroke = lastBar ? section.fill[static_cast<size_t>(i % bar)]
                                        : section.drum[static_cast<size_t>(i) % section.drum.size()];
            int key = 0, velocity = 0;
            switch (stroke) {
            case 'D': key = 64; velocity = 115; break;  // low conga
            case 'T': key = 63; velocity = 105; break;  // open high conga
            case 't': key = 63; velocity = 75; break;
            case 'k': key = 62; velocity = 55; break;   // muted high conga
            case 'j': key = 54; velocity = 70; break;   // tambourine
            // Continues the for loop, so rests and unknown strokes write no events.
            default: continue;
            }
            const uint32_t on = tick(offset + i * 0.5);
            drums.push_back({on, 2, Bytes({0x99, key, velocity})});
            // Ends after 60 ticks, half a sixteenth, so the note is off before the next stroke.
            drums.push_back({on + Eighth / 4, 0, Bytes({0x89, key, 64})});
            if (stroke != 'j' && stroke != 'k') {  // the daf's jingles ring with its strokes
                drums.push_back({on, 2, Bytes({0x99, 54, velocity / 2})});
                drums.push_back({on + Eighth / 4, 0, Bytes({0x89, 54, 64})});
            }
        }
        offset += section.steps;
    }

    std::string file = "MThd";
    Put(file, 6, 4);
    Put(file, 1, 2);  // several tracks played together
    // The number of tracks, which has to match the four chunks appended below.
    Put(file, 4, 2);
    Put(file, Division, 2);
    file += Track(std::move(meta), endTick);
    file += melodic(0, 15, [](const ScoreSection& s) -> const std::vector<ScoreNote>& { return s.lead; });  // dulcimer
    file += melodic(1, 104, [](const ScoreSection& s) -> const std::vector<ScoreNote>& { return s.bass; });  // sitar
    file += Track(std::move(drums), endTick);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // Also catches a file that could not be opened, since writing to it leaves the stream in a
    // failed state.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace soundgen
