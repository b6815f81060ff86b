/*
 * Turns a kind name, a JSON parameter object and a seed into the samples of one sound.
 * SynthesizeEffect finds the maker in the Makers table, hands it a freshly seeded Rng and finishes
 * one-shots with Declick. The makers work in layers: generators such as Chirp, Bell and Hiss
 * produce buffers, envelopes shape them, and MixInto lays them over one another at given times.
 * The order in which a maker draws from its Rng is part of its sound, so moving a draw changes
 * what follows it.
 */
#include "tools/soundgen/Effects.h"

#include <array>
#include <functional>
#include <map>
#include <stdexcept>

namespace soundgen {
namespace {

// A missing key and a value that is not a number both give the fallback, so a number written as a
// string is silently ignored. Ranges are not checked here.
double Param(const nlohmann::json& p, const char* key, double fallback) {
    return p.contains(key) && p[key].is_number() ? p[key].get<double>() : fallback;
}

double Time(int i) { return static_cast<double>(i) / SampleRate; }

// A decaying sine whose pitch glides exponentially from `from` to `to` in `glide` s.
Samples Chirp(double from, double to, double glide, double decay, double seconds) {
    Samples s(static_cast<size_t>(ToSamples(seconds)));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // Equals `from` at t = 0 and has about 37 % of the way left after `glide` seconds: 1500 to
        // 675 Hz with 0.02 stands near 979 Hz at 20 ms. The floor on glide avoids a division by
        // zero.
        const double f = to + (from - to) * std::exp(-t / std::max(glide, 1e-4));
        // Summing the phase keeps the wave continuous while f moves; sin(2 * Pi * f * t) would
        // apply each new pitch to the time already past.
        phase += 2 * Pi * f / SampleRate;
        s[i] = static_cast<float>(std::sin(phase) * std::exp(-t / decay));
    }
    return s;
}

// A struck metal bar or bell: inharmonic partials, the higher ones dying sooner.
Samples Bell(double freq, double decay, double seconds, const std::vector<double>& ratios = {1, 2.76, 5.40, 8.93}) {
    Samples s(static_cast<size_t>(ToSamples(seconds)));
    for (size_t k = 0; k < ratios.size(); ++k) {
        const double f = freq * ratios[k];
        // Partials close to or above half the sample rate would fold back as false lower tones. A
        // very high freq thus loses partials, and can end in silence.
        if (f > SampleRate * 0.45) {
            continue;
        }
        // Strength and decay depend on the place in the list, not on the ratio, so the order of
        // ratios matters: the second partial has amplitude 1 / 2.6 and dies 1.8 times as fast.
        const double a = 1.0 / (1.0 + 1.6 * static_cast<double>(k));
        const double d = decay / (1.0 + 0.8 * static_cast<double>(k));
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = Time(static_cast<int>(i));
            s[i] += static_cast<float>(a * std::sin(2 * Pi * f * t) * std::exp(-t / d));
        }
    }
    return s;
}

// White noise through a band, with an exponential decay.
Samples NoiseBurst(Rng& rng, double lowCut, double highCut, double decay, double seconds) {
    Samples s(static_cast<size_t>(ToSamples(seconds)));
    Biquad hp = Biquad::HighPass(lowCut, 0.707);
    Biquad lp = Biquad::LowPass(highCut, 0.707);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        s[i] = static_cast<float>(lp.Process(hp.Process(rng.Noise())) * std::exp(-t / decay));
    }
    return s;
}

// One crackle of fat or wood: a tiny resonant tick.
Samples Crackle(Rng& rng, double lo, double hi) {
    const double f = rng.Range(lo, hi);
    Biquad bp = Biquad::BandPass(f, rng.Range(2, 6));
    const double decay = rng.Range(0.0015, 0.006);
    // Six decay times take the envelope down to about 0.25 %, so a tick lasts 9 to 36 ms and ends
    // without an audible step.
    Samples s(static_cast<size_t>(ToSamples(decay * 6)));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        s[i] = static_cast<float>(bp.Process(rng.Noise()) * std::exp(-t / decay) * 3.0);
    }
    return s;
}

// Crackles at random times (`rate` per second on average) with random strength.
void ScatterCrackles(Samples& out, Rng& rng, double rate, double lo, double hi, double gain, double from = 0) {
    double t = from;
    const double end = Time(static_cast<int>(out.size()));
    while (true) {
        // Exponential gaps with a mean of 1 / rate make the crackles arrive independently: at 45
        // per second, a draw of 0.5 puts the next one 15.4 ms on. The loop ends because t moves
        // forward, so rate has to be positive.
        t += -std::log(1.0 - rng.Uniform()) / rate;
        if (t >= end) {
            break;
        }
        // Squaring favours quiet crackles with a few loud ones: a draw of 0.5 gives only a quarter
        // of gain.
        const double strength = gain * std::pow(rng.Uniform(), 2.0);
        Samples c = Crackle(rng, lo, hi);
        MixInto(out, c, ToSamples(t), static_cast<float>(strength));
    }
    // A crackle that starts near the end can lengthen the buffer; this restores the length
    // measured before the loop.
    out.resize(static_cast<size_t>(ToSamples(end)));
}

// Attack, then a fall to `sustain`, and a fade over the last `release` seconds.
float SizzleEnvelope(double t, double length, double attack, double sustain, double release) {
    // A straight rise to 1, then a fall with a time constant of 0.35 s. Both branches give 1 at t
    // == attack, so they join without a jump.
    double g = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / 0.35);
    // Scales whatever level has been reached. With length 2.6 and release 0.9 the fade starts at
    // 1.7 s and is at half by 2.15 s; the floor stops times past length from flipping the sign.
    if (t > length - release) {
        g *= std::max(0.0, (length - t) / release);
    }
    return static_cast<float>(g);
}

// Hiss whose loudness flutters, as fat spits on hot metal.
Samples Hiss(Rng& rng, double seconds, double lowCut, double highCut, double flutterRate) {
    Samples s(static_cast<size_t>(ToSamples(seconds)));
    Biquad hp = Biquad::HighPass(lowCut, 0.707);
    Biquad lp = Biquad::LowPass(highCut, 0.707);
    OnePole flutter(flutterRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float f = flutter.Process(static_cast<float>(rng.Uniform()));
        s[i] = lp.Process(hp.Process(rng.Noise())) * (0.35f + 1.3f * f);
    }
    return s;
}

Samples Click(const nlohmann::json& p, Rng& rng) {
    const double from = Param(p, "Pitch", 1500);
    Samples s = Chirp(from, from * 0.45, 0.02, 0.014, 0.09);
    MixInto(s, NoiseBurst(rng, 2000, 8000, 0.002, 0.01), 0, 0.5f);
    return s;
}

Samples BackClick(const nlohmann::json& p, Rng& rng) {
    const double from = Param(p, "Pitch", 1100);
    Samples s = Chirp(from, from * 0.6, 0.02, 0.016, 0.09);
    MixInto(s, NoiseBurst(rng, 2000, 8000, 0.002, 0.01), 0, 0.4f);
    // A second, lower blip, gliding from 770 towards 385 Hz at the default pitch. It ends at 155
    // ms, past the 90 ms of s, so the mix has to lengthen the buffer.
    MixInto(s, Chirp(from * 0.7, from * 0.35, 0.025, 0.02, 0.1), ToSamples(0.055), 0.8f);
    return s;
}

// A coin: two bright notes (B5 then E6) with a metallic ring.
Samples Coin(const nlohmann::json& p, Rng& rng) {
    const double base = Param(p, "Pitch", 987.77);
    Samples s(static_cast<size_t>(ToSamples(0.55)));
    // The first four odd harmonics at strength 1 / k, the start of a square wave's series.
    // Stopping at 7 avoids the endless upper harmonics that would alias.
    auto square = [](double f, double t) {
        double v = 0;
        for (int k = 1; k <= 7; k += 2) {
            v += std::sin(2 * Pi * f * k * t) / k;
        }
        return v;
    };
    const double second = base * 4.0 / 3.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The first note holds its level for 70 ms, the second decays from its own start. The bell
        // mixed in below uses the same 0.07 and has to move with it.
        double v = t < 0.07 ? square(base, t) * 0.6 : square(second, t) * 0.6 * std::exp(-(t - 0.07) / 0.16);
        s[i] = static_cast<float>(v);
    }
    MixInto(s, Bell(second * 2, 0.2, 0.48), ToSamples(0.07), 0.35f);
    MixInto(s, NoiseBurst(rng, 5000, 12000, 0.004, 0.02), 0, 0.3f);
    return s;
}

// A gem: a quick rising arpeggio of glassy bells and a sparkle.
Samples Gem(const nlohmann::json& p, Rng& rng) {
    const double base = Param(p, "Pitch", 1046.5);
    // Starts empty and takes its length from what is mixed in. The last bell ends at 0.75 s, so
    // the 0.8 s sparkle decides how long the clip is.
    Samples s;
    const double steps[] = {1.0, 1.25, 1.5, 2.0};
    for (int i = 0; i < 4; ++i) {
        MixInto(s, Bell(base * steps[i], 0.35, 0.6, {1, 2.0, 3.0, 4.2}), ToSamples(0.05 * i), 0.7f);
    }
    Samples sparkle(static_cast<size_t>(ToSamples(0.8)));
    ScatterCrackles(sparkle, rng, 60, 6000, 11000, 0.6, 0.05);
    for (size_t i = 0; i < sparkle.size(); ++i) {
        sparkle[i] *= static_cast<float>(std::exp(-Time(static_cast<int>(i)) / 0.25));
    }
    MixInto(s, sparkle, 0, 1.0f);
    return s;
}

// A star landing: a round pop and a bright chime.
Samples StarPop(const nlohmann::json& p, Rng& rng) {
    const double chime = Param(p, "Pitch", 1567.98);
    Samples s = Chirp(220, 900, 0.03, 0.05, 0.15);
    MixInto(s, Bell(chime, 0.45, 0.9, {1, 2.0, 3.0, 5.0}), ToSamples(0.02), 0.6f);
    MixInto(s, Bell(chime * 1.5, 0.35, 0.9, {1, 2.0, 3.0}), ToSamples(0.06), 0.4f);
    Samples sparkle(static_cast<size_t>(ToSamples(0.9)));
    ScatterCrackles(sparkle, rng, 40, 5000, 10000, 0.5, 0.05);
    for (size_t i = 0; i < sparkle.size(); ++i) {
        sparkle[i] *= static_cast<float>(std::exp(-Time(static_cast<int>(i)) / 0.3));
    }
    MixInto(s, sparkle, 0);
    return s;
}

// Meat laid on the grill: a loud first hiss that settles into a fluttering sizzle.
Samples Sizzle(const nlohmann::json& p, Rng& rng) {
    const double length = Param(p, "Seconds", 2.6);
    Samples s = Hiss(rng, length, 2500, 9000, 18);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] *= SizzleEnvelope(Time(static_cast<int>(i)), length, 0.03, 0.45, 0.9);
    }
    // A buffer of their own lets the crackles have a quicker attack and a higher sustain than the
    // hiss. The loop below reads it at each index of s, so the two lengths have to agree.
    Samples crackles(s.size());
    ScatterCrackles(crackles, rng, Param(p, "Crackles", 45), 2500, 6500, 0.8);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] += crackles[i] * SizzleEnvelope(Time(static_cast<int>(i)), length, 0.01, 0.6, 0.9);
    }
    return s;
}

// Food dropped into hot oil: a whoosh, then dense bubbling crackle.
Samples Frying(const nlohmann::json& p, Rng& rng) {
    const double length = Param(p, "Seconds", 2.6);
    Samples s = Hiss(rng, length, 1800, 7000, 30);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] *= 0.6f * SizzleEnvelope(Time(static_cast<int>(i)), length, 0.05, 0.35, 0.9);
    }
    Samples crackles(s.size());
    ScatterCrackles(crackles, rng, Param(p, "Crackles", 140), 1200, 4500, 0.9);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] += crackles[i] * SizzleEnvelope(Time(static_cast<int>(i)), length, 0.02, 0.7, 0.9);
    }
    return s;
}

// A pot on the boil: bubbles that rise in pitch as they burst, over a low rumble.
Samples Boiling(const nlohmann::json& p, Rng& rng) {
    const double length = Param(p, "Seconds", 2.8);
    Samples s(static_cast<size_t>(ToSamples(length)));
    OnePole rumble(250);
    for (float& v : s) {
        v = rumble.Process(rng.Noise()) * 0.8f;
    }
    double t = 0;
    const double rate = Param(p, "Bubbles", 28);
    // The gap is added inside the condition, so the first bubble follows a random wait and a start
    // at or beyond length ends the loop.
    while ((t += -std::log(1.0 - rng.Uniform()) / rate) < length) {
        const double f0 = rng.Range(250, 800);
        const double life = rng.Range(0.025, 0.07);
        Samples b(static_cast<size_t>(ToSamples(life)));
        double phase = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const double x = Time(static_cast<int>(i)) / life;
            // x runs from 0 to 1 over the bubble's life, so the pitch climbs towards 1.9 times f0,
            // for instance from 400 to 760 Hz.
            phase += 2 * Pi * f0 * (1 + 0.9 * x) / SampleRate;
            // The half sine is zero at both ends, so a bubble does not click; 1 - x pulls the peak
            // forward to about a third of its life.
            b[i] = static_cast<float>(std::sin(phase) * std::sin(Pi * x) * (1 - x));
        }
        MixInto(s, b, ToSamples(t), static_cast<float>(rng.Range(0.2, 0.8)));
    }
    // The last bubble may have run past the end; cutting back makes the envelope's fade finish
    // with the buffer.
    s.resize(static_cast<size_t>(ToSamples(length)));
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] *= SizzleEnvelope(Time(static_cast<int>(i)), length, 0.15, 0.8, 0.8);
    }
    return s;
}

// Glowing coals: a soft roar with crackles and now and then a pop. A loop.
Samples Coals(const nlohmann::json& p, Rng& rng) {
    const double length = Param(p, "Seconds", 4.0);
    const double overlap = 0.5;
    Samples s(static_cast<size_t>(ToSamples(length + overlap)));
    Biquad lp = Biquad::LowPass(500, 0.707);
    OnePole breath(0.7);
    for (float& v : s) {
        const float b = breath.Process(static_cast<float>(rng.Uniform()));
        v = lp.Process(rng.Noise()) * (0.5f + 0.9f * b);
    }
    // Both layers go in before the cross-fade, so crackles in the overhang are carried over to the
    // start as well.
    ScatterCrackles(s, rng, Param(p, "Crackles", 9), 1500, 5000, 1.0);
    ScatterCrackles(s, rng, 1.5, 500, 1200, 1.6);
    // Cross-fade the overhang into the start so that the end runs on into the beginning.
    const size_t n = static_cast<size_t>(ToSamples(length));
    const size_t x = s.size() - n;
    for (size_t i = 0; i < x; ++i) {
        const double a = static_cast<double>(i) / static_cast<double>(x);
        // At i = 0 this is purely s[n], the sample that followed s[n - 1], which makes the loop
        // point seamless. The square roots keep the power of two unrelated noises steady: each
        // weighs 0.707 at the middle, where 0.5 would leave a dip. The start and the overhang stay
        // apart only while length is at least the overlap.
        s[i] = static_cast<float>(s[i] * std::sqrt(a) + s[n + i] * std::sqrt(1 - a));
    }
    s.resize(n);
    return s;
}

// A gas furnace lit: the igniter's ticks, a whoomp, and a roar that settles.
Samples Ignite(const nlohmann::json&, Rng& rng) {
    Samples s(static_cast<size_t>(ToSamples(1.7)));
    for (int k = 0; k < 3; ++k) {
        MixInto(s, NoiseBurst(rng, 3000, 10000, 0.003, 0.02), ToSamples(0.08 * k), 0.7f);
    }
    Biquad lp = Biquad::LowPass(200, 0.9);
    OnePole flutter(12);
    const int start = ToSamples(0.22);
    for (size_t i = static_cast<size_t>(start); i < s.size(); ++i) {
        const double t = Time(static_cast<int>(i)) - 0.22;
        if (i % 32 == 0) {
            // The cutoff starts from 700 Hz, peaks near 2560 Hz about 0.17 s in, then sinks back.
            // Retuning every 32 samples spares redesigning the filter for each one.
            lp.Retune(200 + 2800 * (1 - std::exp(-t / 0.08)) * std::exp(-t / 0.6) + 500, 0.9);
        }
        // 1.48 is the 1.7 s buffer less the 0.22 s start, so the last factor fades from t = 0.98
        // to zero at the buffer's end. The three numbers have to change together.
        const double env = (1 - std::exp(-t / 0.03)) * (0.35 + 0.65 * std::exp(-t / 0.25)) *
                           std::min(1.0, (1.48 - t) / 0.5);
        const float f = flutter.Process(static_cast<float>(rng.Uniform()));
        s[i] += static_cast<float>(lp.Process(rng.Noise()) * env * (0.6 + 0.8 * f) * 1.5);
    }
    return s;
}

// Formant voice: a glottal buzz through three vocal-tract resonances.
struct Phone {
    char sound;      // a vowel (a e i o u), 'l', 'm', or a consonant noise ('s', 'h', 'f')
    double seconds;
    double pitchFrom, pitchTo;  // multiples of the voice's pitch
};

// Resonance centres in Hz. The default is a neutral position, used as the starting point for words
// that open on a noise, such as salaam and halo.
std::array<double, 3> Formants(char sound) {
    switch (sound) {
    case 'a': return {730, 1090, 2440};
    case 'e': return {530, 1840, 2480};
    case 'i': return {300, 2250, 3000};
    case 'o': return {570, 840, 2410};
    case 'u': return {320, 870, 2240};
    case 'l': return {360, 1300, 2700};
    case 'm': return {250, 1100, 2300};
    default: return {500, 1500, 2500};
    }
}

Samples Voice(const nlohmann::json& p, Rng& rng) {
    const double pitch = Param(p, "Pitch", 220);
    const double scale = Param(p, "Formants", 1.0);
    const double rough = Param(p, "Rough", 0.0);
    std::vector<Phone> phones;
    // Unlike Param, value() throws when Word is present but is not a string.
    const std::string word = p.value("Word", std::string("salaam"));
    // A few words the customers say; each phone with its length and pitch glide.
    static const std::map<std::string, std::vector<Phone>> words = {
        {"salaam", {{'s', 0.09, 1.0, 1.0}, {'a', 0.10, 1.0, 1.15}, {'l', 0.05, 1.15, 1.2},
                    {'a', 0.26, 1.25, 0.92}, {'m', 0.09, 0.92, 0.85}}},
        {"halo", {{'h', 0.06, 1.0, 1.0}, {'e', 0.11, 1.05, 1.15}, {'l', 0.05, 1.15, 1.2},
                  {'o', 0.26, 1.3, 1.0}}},
        {"uff", {{'u', 0.24, 1.15, 0.75}, {'f', 0.16, 1.0, 1.0}}},
    };
    if (auto it = words.find(word); it != words.end()) {
        phones = it->second;
    } else {
        throw std::invalid_argument("no such word: " + word);
    }
    // A 50 ms tail that the loop leaves unwritten: salaam takes 0.59 + 0.05 = 0.64 s.
    double total = 0.05;
    for (auto& ph : phones) {
        total += ph.seconds;
    }
    Samples s(static_cast<size_t>(ToSamples(total)));
    std::array<Biquad, 3> tract = {Biquad::BandPass(700, 8), Biquad::BandPass(1100, 10), Biquad::BandPass(2400, 14)};
    Biquad hiss = Biquad::BandPass(6500, 1.5);
    Biquad breath = Biquad::BandPass(1600, 0.8);
    const std::array<double, 3> gains = {1.0, 0.55, 0.3};
    OnePole loudness(30);  // smooths the steps in loudness from phone to phone
    double phase = 0;
    size_t i = 0;
    std::array<double, 3> current = Formants(phones.front().sound);
    for (size_t k = 0; k < phones.size(); ++k) {
        const Phone& ph = phones[k];
        const bool voiced = ph.sound != 's' && ph.sound != 'h' && ph.sound != 'f';
        // A noise sound heads for the formants of the phone after it, so the vowel begins with the
        // tract already on its way; at the end of a word it heads for 'a'.
        const auto target = Formants(voiced ? ph.sound : (k + 1 < phones.size() ? phones[k + 1].sound : 'a'));
        const int n = ToSamples(ph.seconds);
        for (int j = 0; j < n && i < s.size(); ++j, ++i) {
            const double x = static_cast<double>(j) / n;
            if (j % 16 == 0) {
                for (int f = 0; f < 3; ++f) {
                    // Closes 8 % of the remaining distance every 16 samples, about half of it in
                    // 130 samples. Because current carries over between phones, the sounds glide
                    // into one another.
                    current[static_cast<size_t>(f)] += (target[static_cast<size_t>(f)] - current[static_cast<size_t>(f)]) * 0.08;
                    const double fr = current[static_cast<size_t>(f)] * scale;
                    // The second argument is Q, centre over bandwidth, so the bandwidths stay at
                    // 60, 90 and 120 Hz: 730 Hz gets a Q of about 12.2.
                    tract[static_cast<size_t>(f)].Retune(fr, fr / (60.0 + 30.0 * f));
                }
            }
            double sample = 0;
            if (voiced) {
                const double vibrato = 1 + 0.012 * std::sin(2 * Pi * 5.5 * Time(static_cast<int>(i)));
                const double f0 = pitch * (ph.pitchFrom + (ph.pitchTo - ph.pitchFrom) * x) * vibrato *
                                  (1 + rough * rng.Noise() * 0.08);
                phase += f0 / SampleRate;
                // phase counts cycles, not radians. Dropping whole cycles changes no harmonic,
                // since h is an integer, and keeps the value precise.
                phase -= std::floor(phase);
                // A band-limited sawtooth: the buzz of the vocal folds.
                double buzz = 0;
                // Adds harmonics below 5 kHz, 22 of them at 220 Hz. f0 has to stay above zero for
                // the loop to end.
                for (int h = 1; h * f0 < 5000; ++h) {
                    buzz += std::sin(2 * Pi * h * phase) / h;
                }
                double shaped = 0;
                for (int f = 0; f < 3; ++f) {
                    shaped += gains[static_cast<size_t>(f)] * tract[static_cast<size_t>(f)].Process(static_cast<float>(buzz));
                }
                const double level = ph.sound == 'm' ? 0.35 : (ph.sound == 'l' ? 0.6 : 1.0);
                sample = shaped * loudness.Process(static_cast<float>(level)) + breath.Process(rng.Noise()) * 0.02;
            } else {
                const double env = std::sin(Pi * x);
                // Lets the voice level sink during the noise, so the next voiced phone swells in
                // rather than starting at the old loudness.
                loudness.Process(0);
                const float noise = rng.Noise();
                sample = (ph.sound == 's' ? hiss.Process(noise) * 0.22 : breath.Process(noise) * 0.25) * env;
            }
            if (k + 1 == phones.size()) {
                sample *= std::min(1.0, (1 - x) / 0.4);  // the word dies away, it does not stop
            }
            s[i] = static_cast<float>(sample);
        }
    }
    return s;
}

// Stand-ins for the sound theme's clips, used when the theme is not installed.
Samples Chime(const nlohmann::json& p, Rng&) {
    const double f = Param(p, "Pitch", 1318.5);
    Samples s = Bell(f, 0.35, 0.9, {1, 2.0, 3.0, 4.16});
    MixInto(s, Bell(f * 1.335, 0.4, 0.9, {1, 2.0, 3.0}), ToSamples(0.12), 0.8f);
    return s;
}

Samples Warning(const nlohmann::json&, Rng&) {
    Samples s = Bell(660, 0.12, 0.3, {1, 3, 5});
    MixInto(s, Bell(495, 0.18, 0.4, {1, 3, 5}), ToSamples(0.16));
    return s;
}

Samples Trash(const nlohmann::json&, Rng& rng) {
    Samples s(static_cast<size_t>(ToSamples(0.8)));
    ScatterCrackles(s, rng, 90, 800, 4000, 1.0);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] *= static_cast<float>(std::exp(-Time(static_cast<int>(i)) / 0.25));
    }
    // Mixed in after the fade, so the thump keeps its own decay.
    MixInto(s, Chirp(180, 90, 0.05, 0.08, 0.3), 0, 0.8f);
    return s;
}

using Maker = std::function<Samples(const nlohmann::json&, Rng&)>;

// Each kind's maker, and whether it makes a loop (a loop keeps its ends as they are, so that
// its end runs on into its start).

const std::map<std::string, std::pair<Maker, bool>>& Makers() {
    // Built on the first call and shared from then on. A new maker can be reached by name only
    // once it is listed here.
    static const std::map<std::string, std::pair<Maker, bool>> makers = {
        {"Click", {Click, false}},     {"BackClick", {BackClick, false}}, {"Coin", {Coin, false}},
        {"Gem", {Gem, false}},         {"StarPop", {StarPop, false}},     {"Sizzle", {Sizzle, false}},
        {"Frying", {Frying, false}},   {"Boiling", {Boiling, false}},     {"Coals", {Coals, true}},
        {"Ignite", {Ignite, false}},   {"Voice", {Voice, false}},         {"Chime", {Chime, false}},
        {"Warning", {Warning, false}}, {"Trash", {Trash, false}},
    };
    return makers;
}

} // namespace

// The Rng built from seed is the only source of chance, so equal arguments give equal samples. A
// maker's own exception, such as Voice's for an unknown word, passes through to the caller.
Samples SynthesizeEffect(const std::string& kind, const nlohmann::json& params, uint64_t seed) {
    auto it = Makers().find(kind);
    if (it == Makers().end()) {
        throw std::invalid_argument("no such effect kind: " + kind);
    }
    Rng rng(seed);
    Samples s = it->second.first(params, rng);
    // A loop is left alone because changing its ends would undo the join that Coals has made.
    if (!it->second.second) {
        Declick(s);
    }
    return s;
}

} // namespace soundgen
