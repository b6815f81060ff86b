/*
 * Moves audio between float sample buffers and files. Writing clamps samples to 16 bits and emits
 * a WAV header and interleaved frames byte by byte, so the output doesn't depend on the host's
 * byte order. Reading decodes Ogg Vorbis in blocks, averages the channels to mono and, if the rate
 * differs from SampleRate, resamples the whole clip at the end. Write failures throw, while read
 * failures return false with a message.
 */
#include "tools/soundgen/AudioFile.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace soundgen {
namespace {
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
// Clamping first keeps loud mixes from wrapping around; 1.5 becomes 32767 and -1 becomes -32767.
int16_t ToPcm(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }
} // namespace

void WriteWav(const std::string& path, const Samples& left, const Samples& right) {
    const uint16_t channels = right.empty() ? 1 : 2;
    // With two channels the longer one is cut to the shorter, so both indexes stay in range.
    const size_t frames = right.empty() ? left.size() : std::min(left.size(), right.size());
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, SampleRate);
    Put32(out, SampleRate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (size_t i = 0; i < frames; ++i) {
        Put16(out, static_cast<uint16_t>(ToPcm(left[i])));
        if (channels == 2) {
            Put16(out, static_cast<uint16_t>(ToPcm(right[i])));
        }
    }
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool ReadOgg(const std::string& path, Samples& out, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "no file " + path;
        return false;
    }
    OggVorbis_File vf;
    if (ov_open_callbacks(file, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        // A failed open leaves the file with the caller; after a successful one, ov_clear closes
        // it.
        std::fclose(file);
        error = "not an Ogg Vorbis file: " + path;
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    if (channels < 1 || rate <= 0) {
        ov_clear(&vf);
        error = "no audio in " + path;
        return false;
    }
    // Decoding into a local leaves `out` untouched on failure.
    Samples mono;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long frames = ov_read_float(&vf, &pcm, 4096, &section);
        if (frames < 0) {
            ov_clear(&vf);
            error = "cannot decode " + path;
            return false;
        }
        if (frames == 0) {
            break;
        }
        for (long i = 0; i < frames; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += pcm[c][i];
            }
            mono.push_back(sum / static_cast<float>(channels));
        }
    }
    ov_clear(&vf);  // closes the file
    // The theme's clips are 44.1 kHz already; others are resampled linearly.
    if (rate == SampleRate) {
        out = std::move(mono);
        return true;
    }
    const double step = static_cast<double>(rate) / SampleRate;
    out.clear();
    // Stopping one short of the end keeps mono[i + 1] valid. At 22050 Hz the step is 0.5, so three
    // samples give positions 0, 0.5, 1 and 1.5.
    for (double pos = 0; pos + 1 < static_cast<double>(mono.size()); pos += step) {
        const size_t i = static_cast<size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i));
        out.push_back(mono[i] + frac * (mono[i + 1] - mono[i]));
    }
    return true;
}

} // namespace soundgen
