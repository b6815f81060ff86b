// pelmora_soundgen: makes the game's sounds at build time.
//
//   pelmora_soundgen --clips assets/Sounds/Clips.json --score assets/Sounds/Music.score
//                    --theme-dir /usr/share/sounds/freedesktop/stereo --out <build>/assets
//
// Each effect of the clip list is either a clip of the freedesktop sound theme (decoded,
// brought to the list's loudness and written again) or synthesised here; a theme clip that
// is not installed is synthesised from its stand-in instead, so that a build never lacks a
// sound. Each piece of the score becomes a seamless music loop (WAV) and a MIDI file. All
// go to <out>/Sounds (the clips the game loads by name) and <out>/Music (the MIDI files);
// <out>/Sounds/Sources.txt says where each clip came from.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/soundgen/AudioFile.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Score.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

constexpr double ShortestLoopSeconds = 30;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

uint64_t SeedOf(const std::string& name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a: a stable seed per clip name
    for (unsigned char c : name) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

} // namespace

int main(int argc, char** argv) {
    fs::path clipsPath, scorePath, themeDir, outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--clips") {
            clipsPath = argv[i + 1];
        } else if (key == "--score") {
            scorePath = argv[i + 1];
        } else if (key == "--theme-dir") {
            themeDir = argv[i + 1];
        } else if (key == "--out") {
            outDir = argv[i + 1];
        } else {
            std::cerr << "pelmora_soundgen: unknown option " << key << "\n";
            return 2;
        }
    }
    if (clipsPath.empty() || scorePath.empty() || outDir.empty()) {
        std::cerr << "usage: pelmora_soundgen --clips FILE --score FILE [--theme-dir DIR] --out DIR\n";
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        const fs::path sounds = outDir / "Sounds";
        const fs::path music = outDir / "Music";
        fs::create_directories(sounds);
        fs::create_directories(music);
        std::ostringstream sources;

        const auto clips = nlohmann::json::parse(ReadText(clipsPath));
        for (const auto& clip : clips.at("Clips")) {
            const std::string name = clip.at("Name").get<std::string>();
            const nlohmann::json params = clip.value("Params", nlohmann::json::object());
            Samples samples;
            std::string origin;
            if (clip.contains("Theme")) {
                const std::string file = clip["Theme"].get<std::string>();
                std::string error;
                if (!themeDir.empty() && ReadOgg((themeDir / file).string(), samples, error)) {
                    origin = "sound-theme-freedesktop stereo/" + file + " (" + clip.value("Licence", std::string("?")) + ")";
                } else {
                    std::cerr << "pelmora_soundgen: " << name << ": the sound theme's " << file
                              << " is missing, a synthesised stand-in is used (" << error << ")\n";
                }
            }
            if (samples.empty()) {
                const std::string kind = clip.at("Synth").get<std::string>();
                samples = SynthesizeEffect(kind, params, SeedOf(name));
                origin = "synthesised (" + kind + ")";
            }
            Normalize(samples, clip.value("Peak", 0.5f));
            WriteWav((sounds / (name + ".wav")).string(), samples);
            sources << name << ".wav: " << origin << "\n";
        }

        for (const Piece& piece : ParseScore(ReadText(scorePath))) {
            if (piece.Seconds() < ShortestLoopSeconds) {
                throw std::runtime_error("the music " + piece.name + " lasts " + std::to_string(piece.Seconds()) +
                                         " s, shorter than a loop may be");
            }
            StereoLoop loop = RenderPiece(piece);
            const float peak = std::max(Peak(loop.left), Peak(loop.right));
            if (peak > 0) {
                for (size_t i = 0; i < loop.left.size(); ++i) {
                    loop.left[i] *= 0.6f / peak;
                    loop.right[i] *= 0.6f / peak;
                }
            }
            WriteWav((sounds / (piece.name + ".wav")).string(), loop.left, loop.right);
            WriteMidi(piece, (music / (piece.name + ".mid")).string());
            sources << piece.name << ".wav: synthesised from " << scorePath.filename().string() << " ("
                    << piece.Seconds() << " s loop; also Music/" << piece.name << ".mid)\n";
        }
        std::ofstream(sounds / "Sources.txt", std::ios::trunc) << sources.str();
    } catch (const std::exception& e) {
        std::cerr << "pelmora_soundgen: " << e.what() << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "pelmora_soundgen: sounds written to " << outDir.string() << " in " << seconds << " s\n";
    return 0;
}
