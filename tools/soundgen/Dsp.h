#pragma once
// Small signal-processing pieces shared by the effects and the music renderer. Everything
// is deterministic: the same seed gives the same samples on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<float>;

inline int ToSamples(double seconds) { return static_cast<int>(std::lround(seconds * SampleRate)); }

// xorshift64*: fast, and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next() {
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        return _state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform in [-1, 1).
    float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

private:
    uint64_t _state;
};

// A biquad filter (the cookbook forms), for resonances and noise colouring.
class Biquad {
public:
    static Biquad LowPass(double freq, double q) { return Make(freq, q, 0); }
    static Biquad HighPass(double freq, double q) { return Make(freq, q, 1); }
    static Biquad BandPass(double freq, double q) { return Make(freq, q, 2); }

    float Process(float x) {
        double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return static_cast<float>(y);
    }
    // Retunes the filter without clearing its state (for sweeps).
    void Retune(double freq, double q) {
        Biquad next = Make(freq, q, _kind);
        _b0 = next._b0;
        _b1 = next._b1;
        _b2 = next._b2;
        _a1 = next._a1;
        _a2 = next._a2;
    }

private:
    static Biquad Make(double freq, double q, int kind) {
        Biquad f;
        f._kind = kind;
        freq = std::clamp(freq, 10.0, SampleRate * 0.49);
        const double w = 2 * Pi * freq / SampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        double b0 = 0, b1 = 0, b2 = 0;
        if (kind == 0) {
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
        } else if (kind == 1) {
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
        } else {
            b0 = alpha;
            b2 = -alpha;
        }
        f._b0 = b0 / a0;
        f._b1 = b1 / a0;
        f._b2 = b2 / a0;
        f._a1 = -2 * c / a0;
        f._a2 = (1 - alpha) / a0;
        return f;
    }
    int _kind = 0;
    double _b0 = 0, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// A one-pole low-pass: cheap smoothing of noise and envelopes.
class OnePole {
public:
    explicit OnePole(double freq) { SetFreq(freq); }
    void SetFreq(double freq) { _a = std::exp(-2 * Pi * std::clamp(freq, 1.0, SampleRate * 0.49) / SampleRate); }
    float Process(float x) {
        _y = static_cast<float>((1 - _a) * x + _a * _y);
        return _y;
    }

private:
    double _a = 0;
    float _y = 0;
};

// Adds `src` into `dst` from sample `at` on, scaled by `gain`; `dst` grows as needed.
inline void MixInto(Samples& dst, const Samples& src, int at, float gain = 1) {
    if (at < 0) {
        return;
    }
    if (dst.size() < static_cast<size_t>(at) + src.size()) {
        dst.resize(static_cast<size_t>(at) + src.size(), 0.0f);
    }
    for (size_t i = 0; i < src.size(); ++i) {
        dst[static_cast<size_t>(at) + i] += gain * src[i];
    }
}

inline float Peak(const Samples& s) {
    float peak = 0;
    for (float v : s) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

// Scales `s` so that its largest magnitude is `peak` (silence stays silent).
inline void Normalize(Samples& s, float peak) {
    const float current = Peak(s);
    if (current <= 0) {
        return;
    }
    for (float& v : s) {
        v *= peak / current;
    }
}

// Short linear ramps at both ends, so a clip never starts or stops with a click.
inline void Declick(Samples& s, double seconds = 0.004) {
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(ToSamples(seconds)));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// A plucked or struck string (Karplus-Strong with a fractional delay): `excitation` is
// fed into a loop whose length sets the pitch; `t60` is the time the tone takes to fall by
// 60 dB; `damping` in (0, 0.5] darkens the tone as it rings (0.5: a classic soft pluck).
inline Samples KarplusStrong(double freq, double seconds, const Samples& excitation, double t60, double damping) {
    const int n = ToSamples(seconds);
    Samples out(static_cast<size_t>(n), 0.0f);
    const double delay = SampleRate / freq - damping;
    const double loss = std::pow(0.001, 1.0 / (freq * t60));
    const int size = static_cast<int>(delay) + 4;
    std::vector<float> line(static_cast<size_t>(size), 0.0f);
    int write = 0;
    auto read = [&](double back) {
        double pos = write - back;
        while (pos < 0) {
            pos += size;
        }
        const int i0 = static_cast<int>(pos);
        const double frac = pos - i0;
        const float a = line[static_cast<size_t>(i0 % size)];
        const float b = line[static_cast<size_t>((i0 + 1) % size)];
        return a + static_cast<float>(frac) * (b - a);
    };
    for (int i = 0; i < n; ++i) {
        const float x = i < static_cast<int>(excitation.size()) ? excitation[static_cast<size_t>(i)] : 0.0f;
        const float a = read(delay);
        const float b = read(delay + 1);
        const float y = x + static_cast<float>(loss * ((1 - damping) * a + damping * b));
        line[static_cast<size_t>(write)] = y;
        write = (write + 1) % size;
        out[static_cast<size_t>(i)] = y;
    }
    return out;
}

} // namespace soundgen
