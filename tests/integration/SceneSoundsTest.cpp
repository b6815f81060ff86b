/*
 * Loads the registered scenes and checks the sound they use: that the clips they name have files,
 * that the looping clips join end to start smoothly, and that volume settings arrive at the audio
 * device. ReadWav supplies raw samples for the loop checks, and RecordingAudioDevice notes the
 * calls for the volume check. The clip cache and the current device are shared state, so the
 * fixture empties the cache around each test and takes the device away afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "shell/SoundManager.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;

// Used both for the names the scenes must mention and for the loop check, so a new tune is covered
// by neither until it is added here.
const std::vector<std::string> MusicClips = {"MainMenuMusic", "TarvashiMusic", "KababiMusic", "PastryMusic",
                                             "PizzaMusic"};

class SceneSoundsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioClip::ClearCache();
        RegisterAllScenes();
    }
    void TearDown() override {
        // Lets go of a recording device before the rest is torn down, so that it receives no calls
        // from later tests.
        engine::AudioDevice::SetCurrent(nullptr);
        AudioClip::ClearCache();
        EngineTest::TearDown();
    }
    // Builds every registered scene once; the clips their builders named stay in the cache.
    static std::vector<std::string> BuildEveryScene() {
        std::vector<std::string> names;
        // Build indexes are walked from 0 until one has no name, which marks the end.
        for (int i = 0; !engine::SceneManager::NameOfBuildIndex(i).empty(); ++i) {
            names.push_back(engine::SceneManager::NameOfBuildIndex(i));
            engine::SceneManager::LoadSceneNow(names.back());
        }
        return names;
    }
};

// The 16-bit PCM samples of a WAV file as written by the sound maker (left channel).
struct Wav {
    // Zero channels and no samples are what a file that could not be read looks like to the tests.
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> left;
    // The left channel holds one sample per frame, so the rate alone divides it: 1,323,000 samples
    // at 44,100 a second last 30 seconds. A rate of 0 gives 0 instead of a division by zero.
    double Seconds() const { return rate ? static_cast<double>(left.size()) / rate : 0; }
};

// Accepts only a 44-byte header with the "data" mark at offset 36. A missing or shorter file, or
// one with further chunks before the samples, gives an empty Wav.
Wav ReadWav(const std::string& path) {
    Wav wav;
    std::ifstream in(path, std::ios::binary);
    char header[44];
    if (!in.read(header, sizeof header) || std::string(header, 4) != "RIFF" || std::string(header + 36, 4) != "data") {
        return wav;
    }
    // Joins two bytes, the low one first: 0x44 and 0xAC give 0xAC44, or 44,100. The casts to
    // uint8_t keep a byte such as 0xAC from turning negative where char is signed.
    auto u16 = [&](int at) { return static_cast<int>(static_cast<uint8_t>(header[at]) | static_cast<uint8_t>(header[at + 1]) << 8); };
    wav.channels = u16(22);
    wav.rate = u16(24) | u16(26) << 16;
    const uint32_t bytes = static_cast<uint32_t>(u16(40) | u16(42) << 16);
    std::vector<int16_t> all(bytes / 2);
    in.read(reinterpret_cast<char*>(all.data()), static_cast<std::streamsize>(all.size() * 2));
    // Samples of the channels alternate, so with two channels the indexes 0, 2, 4 are the left
    // ones. The check for more than zero channels prevents a step of 0, which would never end.
    for (size_t i = 0; wav.channels > 0 && i < all.size(); i += static_cast<size_t>(wav.channels)) {
        wav.left.push_back(all[i]);
    }
    return wav;
}

TEST_F(SceneSoundsTest, EveryClipTheScenesNameHasASoundFile) {
    const auto scenes = BuildEveryScene();
    ASSERT_FALSE(scenes.empty());
    std::set<std::string> named;
    // Relies on the cache having been empty at SetUp, so the clips listed are those loaded while
    // the scenes were built.
    for (const auto& clip : AudioClip::LoadedClips()) {
        named.insert(clip->name());
        EXPECT_FALSE(clip->path().empty()) << "the scenes name the clip " << clip->name() << ", which has no file";
    }
    for (const auto& music : MusicClips) {
        EXPECT_TRUE(named.count(music)) << music << " is not named by any scene";
    }
    for (const char* effect : {"ButtonClick", "BackButtonClick", "FoodReady", "FoodBurnt", "TrashDrop"}) {
        EXPECT_TRUE(named.count(effect)) << effect << " is not named by any scene";
    }
    for (const auto& line : engine::Log::Captured()) {
        // With a start of 0, rfind can match only at the beginning of the line, so this asks
        // whether the line starts with the message.
        EXPECT_EQ(line.text.rfind(AudioClip::NotFoundMessage, 0), std::string::npos) << line.text;
    }
}

TEST_F(SceneSoundsTest, EachMusicLoopLastsHalfAMinuteAndRunsOnWithoutAJump) {
    for (const auto& name : MusicClips) {
        const auto clip = AudioClip::Load(name);
        ASSERT_FALSE(clip->path().empty()) << name;
        const Wav wav = ReadWav(clip->path());
        ASSERT_EQ(wav.channels, 2) << name;
        EXPECT_GE(wav.Seconds(), 30.0) << name;
        // Where the loop wraps round, the step from the last sample to the first is no
        // larger than the steps the music takes anyway (a cut-off tail would jump).
        std::vector<int> steps;
        for (size_t i = 1; i < wav.left.size(); ++i) {
            steps.push_back(std::abs(wav.left[i] - wav.left[i - 1]));
        }
        // Finds the 99th percentile without sorting everything: of 1,000 steps it places the one
        // at index 990, with nine ranked above it. A few very sharp steps therefore do not raise
        // the limit.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(wav.left.front() - wav.left.back()), usual) << name;
        // Not silence: the tune is there.
        EXPECT_GT(usual, 100) << name;
    }
}

TEST_F(SceneSoundsTest, TheCoalsLoopRunsOnWithoutAJump) {
    const Wav wav = ReadWav(AudioClip::Load("CoalsBurning")->path());
    // Also guards front and back below, which are undefined on an empty vector.
    ASSERT_GT(wav.left.size(), 1000u);
    int largest = 0;
    for (size_t i = 1; i < wav.left.size(); ++i) {
        largest = std::max(largest, std::abs(wav.left[i] - wav.left[i - 1]));
    }
    // The limit here comes from the largest step, cut to a quarter: if that is 2,000, the wrap may
    // jump by at most 500.
    EXPECT_LE(std::abs(wav.left.front() - wav.left.back()), largest / 4);
}

// The sound output as the sources drive it: what was started, at which volume.
class RecordingAudioDevice : public engine::AudioDevice {
public:
    struct Call {
        std::string what;  // "play", "shot" or "volume"
        int source;
        // Stays empty for a "volume" call, which concerns a source and not a clip.
        std::string clip;
        float volume;
    };
    std::vector<Call> calls;

    void Play(int sourceId, const AudioClip& clip, bool, float volume) override {
        calls.push_back({"play", sourceId, clip.name(), volume});
        // The silent device keeps track of what is playing, so that IsPlaying has an answer. It is
        // given true whatever the caller passed as the third argument.
        _silent.Play(sourceId, clip, true, volume);
    }
    // Recorded only; a shot is not passed on and so does not affect IsPlaying.
    void PlayOneShot(int sourceId, const AudioClip& clip, float volume) override {
        calls.push_back({"shot", sourceId, clip.name(), volume});
    }
    void Stop(int sourceId) override { _silent.Stop(sourceId); }
    void SetVolume(int sourceId, float volume) override { calls.push_back({"volume", sourceId, "", volume}); }
    void Pause(int, bool) override {}
    bool IsPlaying(int sourceId) const override { return _silent.IsPlaying(sourceId); }

    // Searches from the newest call back and returns null if there is none. The pointer leads into
    // calls, so it may dangle once another call is recorded.
    const Call* Last(const std::string& what, int source) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->what == what && it->source == source) {
                return &*it;
            }
        }
        return nullptr;
    }

private:
    engine::NullAudioDevice _silent;
};

TEST_F(SceneSoundsTest, TheSettingsVolumesReachTheSoundOutput) {
    auto device = std::make_shared<RecordingAudioDevice>();
    engine::AudioDevice::SetCurrent(device);
    // Set before the scene loads, so that its music starts at full volume.
    SoundManager::MusicVolume = SoundManager::SfxVolume = 1;
    engine::SceneManager::LoadSceneNow("MainMenu");
    driver.Step(2);
    auto* sound = SoundManager::Instance.get();
    ASSERT_NE(sound, nullptr);
    const int music = sound->_musicAudioSource->sourceId();
    const int sfx = sound->_sfxAudioSource->sourceId();
    const auto* started = device->Last("play", music);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->clip, "MainMenuMusic");
    EXPECT_FLOAT_EQ(started->volume, 1);

    // The argument is a change, not a new level: 1 - 0.2 leaves 0.8.
    sound->OnMusicVolumeChanged(-0.2f);
    ASSERT_NE(device->Last("volume", music), nullptr);
    EXPECT_FLOAT_EQ(device->Last("volume", music)->volume, 0.8f);
    // Takes the effects from 1 to 0.6, and the click's own scale of 0.6 then brings the shot to
    // 0.36.
    sound->OnSfxVolumeChanged(-0.4f);
    sound->PlayButtonSound();
    const auto* click = device->Last("shot", sfx);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->clip, "ButtonClick");
    EXPECT_NEAR(click->volume, 0.6f * 0.6f, 1e-6);  // the source's volume times the shot's scale
    // The effects volume does not touch the music.
    EXPECT_FLOAT_EQ(device->Last("volume", music)->volume, 0.8f);

    // The next scene starts its music at the stored volume.
    engine::SceneManager::LoadSceneNow("MainMenu");
    driver.Step(2);
    ASSERT_NE(SoundManager::Instance.get(), nullptr);
    // The source id is fetched again through Instance, because the earlier pointer and id may
    // belong to objects that the load replaced.
    const auto* again = device->Last("play", SoundManager::Instance->_musicAudioSource->sourceId());
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->volume, 0.8f);
}

} // namespace
