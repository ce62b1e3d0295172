// The audio layer heard through OpenAL Soft's file-writing backend (tests/support/wave_capture.h):
// each test plays through a real device and reads back what it mixed.

#include "audio/audio_system.h"

#include "support/test_util.h"
#include "support/wave_capture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace {

constexpr double kHeard = 0.02;    // rms of a sound clearly there
constexpr double kSilent = 0.002;  // rms of nothing but rounding

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Waits until the one-shots have played out, then a little longer for the mixer to write them.
void waitPlayedOut(const AudioSystem& audio) {
    for (int i = 0; i < 500 && audio.playingOneShots() > 0; ++i) sleepFor(0.01);
    sleepFor(0.1);
}

class AudioSystemTest : public testing::Test {
protected:
    // Starts a device recording into the capture file, with the listener at the origin looking
    // down -z, and loads `tones` as the sound to play.
    void startWith(double seconds, const std::vector<std::pair<double, double>>& tones) {
        writeToneFile(dir.file("tone.wav"), seconds, tones);
        startWithFile(dir.file("tone.wav"));
    }

    // The same with the sound file at `path`.
    void startWithFile(const std::string& path) {
        audio = std::make_unique<AudioSystem>(settings);
        ASSERT_TRUE(audio->start());
        sound = audio->load(path);
        ASSERT_NE(sound, kNoSound);
        audio->setListener(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f),
                           glm::vec3(0.0f, 1.0f, 0.0f));
    }

    // Closes the device, which completes the recording, and reads it.
    Recording finish() {
        audio.reset();
        Recording recording = readRecording(waveCapturePath());
        EXPECT_EQ(recording.channels, 2);
        return recording;
    }

    TempDir dir;
    AudioSettings settings;
    std::unique_ptr<AudioSystem> audio;
    SoundId sound = kNoSound;
};

TEST_F(AudioSystemTest, PlaysALoadedSoundWhereItsEnergyIs) {
    // Tone, a gap, tone: the recording must hold the same pattern, wherever it starts.
    settings.volume = 1.0f;
    startWith(0.5, {{0.0, 0.1}, {0.4, 0.1}});
    EXPECT_NEAR(audio->length(sound), 0.5f, 0.001f);
    audio->playAtListener(sound);
    waitPlayedOut(*audio);
    const Recording r = finish();

    const double start = r.onset(kHeard);
    ASSERT_GE(start, 0.0) << "nothing was heard";
    EXPECT_GT(r.rms(-1, start + 0.02, start + 0.08), 0.1);
    EXPECT_LT(r.rms(-1, start + 0.13, start + 0.37), kSilent);
    EXPECT_GT(r.rms(-1, start + 0.42, start + 0.48), 0.1);
    EXPECT_LT(r.rms(-1, start + 0.53, r.seconds()), kSilent);
    EXPECT_LT(r.rms(-1, 0.0, start - 0.01), kSilent);
}

struct SideCase {
    const char* name;
    glm::vec3 front;     // the listener's viewing direction
    glm::vec3 position;  // the sound's place
    int louder;          // 0 left, 1 right
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioSideTest : public AudioSystemTest, public testing::WithParamInterface<SideCase> {};

TEST_P(AudioSideTest, ASoundBesideTheListenerIsLouderOnItsSide) {
    const SideCase& c = GetParam();
    startWith(0.2, {{0.0, 0.2}});
    audio->setListener(glm::vec3(0.0f), c.front, glm::vec3(0.0f, 1.0f, 0.0f));
    audio->play(sound, c.position);
    waitPlayedOut(*audio);
    const Recording r = finish();

    const double louder = r.rms(c.louder, 0.0, r.seconds());
    const double quieter = r.rms(1 - c.louder, 0.0, r.seconds());
    EXPECT_GT(louder, kHeard);
    EXPECT_GT(louder, 2.0 * quieter);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioSideTest,
    testing::Values(SideCase{"RightLookingNorth", {0, 0, -1}, {5, 0, 0}, 1},
                    SideCase{"LeftLookingNorth", {0, 0, -1}, {-5, 0, 0}, 0},
                    // Looking along +x, +z is on the right: the orientation follows `front`.
                    SideCase{"RightLookingEast", {1, 0, 0}, {0, 0, 5}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A stereo 16-bit WAV at 22050 Hz, `seconds` long: a 1 kHz sine at half of full scale in the
// left channel, silence in the right.
void writeLeftOnlyToneFile(const std::string& path, double seconds) {
    const int rate = 22050;
    std::vector<short> frames(static_cast<size_t>(seconds * rate) * 2, 0);
    for (size_t i = 0; i < frames.size() / 2; ++i) {
        frames[2 * i] = static_cast<short>(16000.0 * std::sin(2.0 * M_PI * 1000.0 * i / rate));
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    sf_close(file);
}

// Unmixed, the sound would play inside the head, on the left only, wherever it was placed.
TEST_F(AudioSystemTest, AStereoSoundIsPlacedLikeAMonoOne) {
    ASSERT_NO_FATAL_FAILURE(writeLeftOnlyToneFile(dir.file("stereo.wav"), 0.2));
    ASSERT_NO_FATAL_FAILURE(startWithFile(dir.file("stereo.wav")));
    EXPECT_NEAR(audio->length(sound), 0.2f, 0.001f);
    audio->play(sound, glm::vec3(5.0f, 0.0f, 0.0f));
    waitPlayedOut(*audio);
    const Recording r = finish();

    const double right = r.rms(1, 0.0, r.seconds());
    const double left = r.rms(0, 0.0, r.seconds());
    EXPECT_GT(right, kHeard);
    EXPECT_GT(right, 2.0 * left);
}

TEST_F(AudioSystemTest, FarEndOfTheStreetIsQuietButAudible) {
    settings.volume = 1.0f;
    startWith(0.2, {{0.0, 0.2}});
    audio->play(sound, glm::vec3(0.0f, 0.0f, -settings.range.referenceDistance));
    waitPlayedOut(*audio);
    audio->play(sound, glm::vec3(0.0f, 0.0f, -60.0f));
    waitPlayedOut(*audio);
    const Recording r = finish();

    const double nearStart = r.onset(kHeard);
    ASSERT_GE(nearStart, 0.0);
    const double farStart = r.onset(kSilent * 2, nearStart + 0.25);
    ASSERT_GE(farStart, 0.0) << "the far sound was not heard";
    const double nearLevel = r.rms(-1, nearStart + 0.02, nearStart + 0.18);
    const double farLevel = r.rms(-1, farStart + 0.02, farStart + 0.18);
    EXPECT_GT(farLevel, 0.03 * nearLevel);
    EXPECT_LT(farLevel, 0.15 * nearLevel);
}

TEST_F(AudioSystemTest, LoopRepeatsUntilSwitchedOff) {
    startWith(0.1, {{0.0, 0.1}});
    const LoopId loop = audio->addLoop(sound);
    ASSERT_NE(loop, kNoLoop);
    EXPECT_FALSE(audio->loopPlaying(loop));
    audio->setLoop(loop, true, glm::vec3(0.0f, 0.0f, -2.0f), 1.0f);
    EXPECT_TRUE(audio->loopPlaying(loop));
    sleepFor(0.6);
    audio->setLoop(loop, false);
    EXPECT_FALSE(audio->loopPlaying(loop));
    sleepFor(0.3);
    const Recording r = finish();

    const double start = r.onset(kHeard);
    ASSERT_GE(start, 0.0);
    // Several lengths of the 0.1 s sound later it still sounds, without a gap.
    for (double t = start; t < start + 0.4; t += 0.05) {
        EXPECT_GT(r.rms(-1, t, t + 0.05), kHeard) << "at " << t - start << " s";
    }
    EXPECT_LT(r.rms(-1, r.seconds() - 0.15, r.seconds()), kSilent);
}

struct BadFileCase {
    const char* name;
    const char* contents;  // nullptr: no file at all
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioBadFileTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(AudioBadFileTest, IsReportedAndSkipped) {
    const BadFileCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("sound.wav");
    if (c.contents != nullptr)
        dir.write("sound.wav", c.contents);
    AudioSystem audio;
    ASSERT_TRUE(audio.start());

    testing::internal::CaptureStdout();
    const SoundId sound = audio.load(path);
    audio.play(sound, glm::vec3(1.0f));
    audio.playAtListener(sound);
    const LoopId loop = audio.addLoop(sound);
    audio.setLoop(loop, true, glm::vec3(1.0f), 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR::AUDIO: Failed to load sound " + path + "\n");
    EXPECT_EQ(sound, kNoSound);
    EXPECT_EQ(loop, kNoLoop);
    EXPECT_EQ(audio.playingOneShots(), 0);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioBadFileTest,
                         testing::Values(BadFileCase{"Missing", nullptr}, BadFileCase{"Empty", ""},
                                         BadFileCase{"NotASound", "RIFF\x10\0\0\0WAVEjunk"},
                                         BadFileCase{"Text", "this is not a sound\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioNoDevice, ReportsOnceAndEveryCallDoesNothing) {
    TempDir dir;
    writeToneFile(dir.file("tone.wav"), 0.1, {{0.0, 0.1}});
    testing::internal::CaptureStdout();
    {
        AudioSystem audio;
        EXPECT_FALSE(audio.start("no such device"));
        EXPECT_FALSE(audio.active());
        audio.setListener(glm::vec3(1.0f), glm::vec3(0.0f, 0.0f, -1.0f),
                          glm::vec3(0.0f, 1.0f, 0.0f));
        const SoundId sound = audio.load(dir.file("tone.wav"));
        EXPECT_EQ(sound, kNoSound);
        EXPECT_EQ(audio.load(dir.file("missing.wav")), kNoSound);
        audio.play(sound, glm::vec3(0.0f));
        audio.play(0, glm::vec3(0.0f));
        audio.playAtListener(0);
        EXPECT_EQ(audio.addLoop(0), kNoLoop);
        audio.setLoop(0, true, glm::vec3(0.0f), 1.0f);
        EXPECT_FALSE(audio.loopPlaying(0));
        EXPECT_EQ(audio.playingOneShots(), 0);
        EXPECT_EQ(audio.length(0), 0.0f);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR::AUDIO: No audio device, playing without sound\n");
}

}  // namespace
