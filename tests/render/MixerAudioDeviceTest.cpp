/*
 * Plays clips through the SDL mixer device and checks what it reports for each numbered source.
 * The fixture writes a short silent WAV and keeps the caller's SDL_AUDIODRIVER, then puts it back
 * after the test. Each test picks its own driver before it constructs a device: "dummy" where
 * output is needed, and an unknown name where opening must fail. Results are read through
 * IsPlaying and through the captured log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/sdl/MixerAudioDevice.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::sdl::MixerAudioDevice;

// Half a second of silence as a 16-bit mono WAV file.
void WriteWav(const std::filesystem::path& path) {
    // 11025 samples of 2 bytes make 22050 data bytes, so the RIFF size written below is 36 + 22050
    // = 22086, which leaves out the first 8 bytes of the 44-byte header.
    const uint32_t rate = 22050, samples = rate / 2, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the host's byte order, which is what WAV wants on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

// The driver variable belongs to the whole process, so without the restore a test's choice would
// leak into the tests after it.
class MixerAudioDeviceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // An unset variable is kept as an empty string, which TearDown takes as the sign to unset
        // it again.
        _savedDriver = driver ? driver : "";
        WriteWav(dataDir / "Fire.wav");
    }
    void TearDown() override {
        if (_savedDriver.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", _savedDriver.c_str(), 1);
        }
        EngineTest::TearDown();
    }
    AudioClip Fire() const { return AudioClip("Fire", (dataDir / "Fire.wav").string()); }

private:
    std::string _savedDriver;
};

TEST_F(MixerAudioDeviceTest, ASourcePlaysPausesAndStopsItsClip) {
    // SDL reads the variable when audio is initialised, so it must be set before the device is
    // constructed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudioDevice device;
    ASSERT_TRUE(device.hasOutput());

    device.Play(1, Fire(), true, 0.5f);
    EXPECT_TRUE(device.IsPlaying(1));
    EXPECT_FALSE(device.IsPlaying(2));
    device.PlayOneShot(2, Fire(), 1); // one-shots never count as the source's clip
    EXPECT_FALSE(device.IsPlaying(2));
    device.Pause(1, true);
    device.Pause(1, false);
    device.SetVolume(1, 2); // clamped, no error
    EXPECT_TRUE(device.IsPlaying(1));
    device.Stop(1);
    EXPECT_FALSE(device.IsPlaying(1));

    // A clip whose file is missing plays silently and does not count as playing.
    device.Play(3, AudioClip("Missing", ""), true, 1);
    EXPECT_FALSE(device.IsPlaying(3));
    // This has to be checked before the next clip, whose failure puts this very text in the log.
    EXPECT_FALSE(engine::Log::Contains("Cannot read sound"));
    device.Play(4, AudioClip("Broken", (dataDir / "none.wav").string()), false, 1);
    EXPECT_FALSE(device.IsPlaying(4));
    EXPECT_TRUE(engine::Log::Contains("Cannot read sound"));
}

TEST_F(MixerAudioDeviceTest, EverySoundTheBuildMadePlaysThroughTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudioDevice device;
    ASSERT_TRUE(device.hasOutput());
    int played = 0;
    for (const auto& folder : AudioClip::SearchFolders()) {
        std::error_code ec;
        // With an error code the iterator becomes the end iterator on failure instead of throwing,
        // so a search folder without "Sounds" is passed over.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder) / "Sounds", ec)) {
            const auto ext = entry.path().extension();
            if (ext != ".wav" && ext != ".ogg") {
                continue;
            }
            const AudioClip clip(entry.path().stem().string(), entry.path().string());
            device.Play(1, clip, true, 0.5f);
            EXPECT_TRUE(device.IsPlaying(1)) << clip.name();
            device.Stop(1);
            ++played;
        }
    }
    // Without a minimum the test would pass when no folder held a single sound.
    EXPECT_GE(played, 5) << "the build made no sounds";
    EXPECT_FALSE(engine::Log::Contains("Cannot read sound"));
}

TEST_F(MixerAudioDeviceTest, NoAudioDeviceIsNotAnError) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MixerAudioDevice device;
    EXPECT_FALSE(device.hasOutput());
    bool loggedInfo = false;
    for (auto& line : engine::Log::Captured()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        // rfind from position 0 matches only at the start of the line, and |= keeps an earlier hit
        // when later lines differ.
        loggedInfo |= line.text.rfind("No audio output", 0) == 0;
    }
    EXPECT_TRUE(loggedInfo);
    // The sources still behave as with the silent device.
    device.Play(1, Fire(), true, 1);
    EXPECT_TRUE(device.IsPlaying(1));
    device.Stop(1);
    EXPECT_FALSE(device.IsPlaying(1));
}

} // namespace
