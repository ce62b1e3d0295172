// Sound files as the game reads them: real WAV files, built byte by byte in a TempDir so that
// each case can be damaged exactly, loaded through a real device.

#include "audio/sound_buffer.h"

#include "audio/audio_system.h"
#include "support/test_util.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sample rate written into every header; the load test expects a length of frames / kRate seconds.
constexpr int kRate = 8000;

// Appends the value little-endian, low byte first, as WAV fields are stored.
void putU16(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8);
}

// Low half first, so the four bytes come out little-endian too.
void putU32(std::string& bytes, std::uint32_t value) {
    putU16(bytes, static_cast<std::uint16_t>(value & 0xffff));
    putU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// A 16-bit PCM WAV of interleaved `samples`; `extraDeclared` bytes more data than it holds are
// written into the header, and `before` is a whole chunk placed between "fmt " and "data".
std::string wav(int channels, const std::vector<short>& samples, std::uint32_t extraDeclared = 0,
                const std::string& before = "") {
    // Two bytes per 16-bit sample: ramp(100) gives 200 data bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // RIFF size counts all bytes after this field: 4 for "WAVE", 24 for the fmt chunk (8 of
    // header, 16 of body), the inserted chunk, 8 for the data header, then the data. Mono
    // ramp(100) gives 4 + 24 + 8 + 200 = 236, a file of 244 bytes.
    putU32(bytes,
           4 + 24 + static_cast<std::uint32_t>(before.size()) + 8 + dataBytes + extraDeclared);
    bytes += "WAVEfmt ";
    putU32(bytes, 16);
    // Format tag 1 is plain PCM.
    putU16(bytes, 1);
    putU16(bytes, static_cast<std::uint16_t>(channels));
    putU32(bytes, kRate);
    // Byte rate and then block align, both from two bytes per sample per channel.
    putU32(bytes, static_cast<std::uint32_t>(kRate * channels * 2));
    putU16(bytes, static_cast<std::uint16_t>(channels * 2));
    putU16(bytes, 16);
    // Inserted verbatim, so the caller supplies the chunk's own header and any pad byte.
    bytes += before;
    bytes += "data";
    // Declaring extraDeclared more than is written makes an otherwise complete file look short to
    // a reader that trusts the header.
    putU32(bytes, dataBytes + extraDeclared);
    // The cast keeps each sample's bit pattern; putU16 then writes it low byte first.
    for (short s : samples) putU16(bytes, static_cast<std::uint16_t>(s));
    return bytes;
}

// A ramp over the whole 16-bit range, so that every byte of the data differs from its neighbour.
std::vector<short> ramp(size_t count) {
    std::vector<short> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // i * 65535 / (count - 1) runs from 0 to 65535, so the first sample is -32768 and the last
        // 32767. For ramp(100), i = 1 gives 661, so -32107. Count must be at least two.
        samples[i] = static_cast<short>(-32768 + static_cast<int>(i * 65535 / (count - 1)));
    }
    return samples;
}

// Left, right, left, right; right must be at least as long as left.
std::vector<short> interleave(const std::vector<short>& left, const std::vector<short>& right) {
    std::vector<short> both;
    for (size_t i = 0; i < left.size(); ++i) {
        both.push_back(left[i]);
        both.push_back(right[i]);
    }
    return both;
}

// Keeps the first `keep` bytes, imitating a file cut off while written.
std::string cut(const std::string& bytes, size_t keep) {
    return bytes.substr(0, keep);
}

// An odd-sized chunk and its pad byte, as a writer may put before the data.
const std::string kOddChunk = std::string("note\x03\0\0\0abc\0", 12);

struct LoadCase {
    const char* name;
    std::string bytes;
    // Expected frames, which fixes the expected length at frames / kRate seconds.
    int frames;  // 0: reported and not loaded
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(SoundLoadTest, LoadsWholeSoundsAndReportsShortOnes) {
    const LoadCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("sound.wav", c.bytes);
    AudioSystem audio;
    ASSERT_TRUE(audio.start());

    // The capture covers load, addLoop and play, so a bad file may print its single error line and
    // nothing more.
    testing::internal::CaptureStdout();
    const SoundId sound = audio.load(path);
    const LoopId loop = audio.addLoop(sound);
    audio.play(sound, glm::vec3(1.0f));
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.frames == 0) {
        EXPECT_EQ(out, "ERROR::AUDIO: Failed to load sound " + path + "\n");
        EXPECT_EQ(sound, kNoSound);
        EXPECT_EQ(loop, kNoLoop);
        EXPECT_EQ(audio.playingOneShots(), 0);
    } else {
        EXPECT_EQ(out, "");
        ASSERT_NE(sound, kNoSound);
        // For IntactStereo, 200 samples are 100 frames, so 100 / 8000 = 0.0125 s.
        EXPECT_FLOAT_EQ(audio.length(sound), static_cast<float>(c.frames) / kRate);
    }
}

// These headers are 44 bytes (12 of RIFF and WAVE, 24 fmt, 8 data header). CutToHalf keeps 122
// bytes, 78 of data. CutByOneByte leaves half a sample, CutByOneFrame whole samples only.
// NoDataLeft keeps the header alone. Every short case, even one missing a single whole frame, is
// expected to be rejected.
INSTANTIATE_TEST_SUITE_P(
    Audio, SoundLoadTest,
    testing::Values(LoadCase{"IntactMono", wav(1, ramp(100)), 100},
                    LoadCase{"IntactStereo", wav(2, ramp(200)), 100},
                    LoadCase{"ChunkBeforeData", wav(1, ramp(100), 0, kOddChunk), 100},
                    LoadCase{"CutToHalf", cut(wav(1, ramp(100)), (44 + 200) / 2), 0},
                    LoadCase{"CutByOneByte", cut(wav(1, ramp(100)), 44 + 200 - 1), 0},
                    LoadCase{"CutByOneFrame", cut(wav(1, ramp(100)), 44 + 200 - 2), 0},
                    LoadCase{"StereoCutToHalf", cut(wav(2, ramp(200)), (44 + 400) / 2), 0},
                    LoadCase{"ChunkBeforeDataCut",
                             cut(wav(1, ramp(100), 0, kOddChunk), 44 + 12 + 200 - 1), 0},
                    LoadCase{"HeaderDeclaresMore", wav(1, ramp(100), 100), 0},
                    LoadCase{"CutInsideTheData", cut(wav(1, ramp(100)), 44 + 1), 0},
                    LoadCase{"NoDataLeft", cut(wav(1, ramp(100)), 44), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundDecode, MonoSamplesAreKeptAsTheyAre) {
    TempDir dir;
    const std::vector<short> mono = ramp(100);
    SoundBuffer::Samples samples;
    // Mono data is expected to come back unchanged, at the rate written in the header.
    ASSERT_TRUE(SoundBuffer::decode(dir.write("mono.wav", wav(1, mono)), samples));
    EXPECT_EQ(samples.rate, kRate);
    EXPECT_EQ(samples.data, mono);
}

TEST(SoundDecode, StereoWithEqualChannelsIsTheMonoSound) {
    TempDir dir;
    const std::vector<short> mono = ramp(100);
    SoundBuffer::Samples fromMono;
    SoundBuffer::Samples fromStereo;
    ASSERT_TRUE(SoundBuffer::decode(dir.write("mono.wav", wav(1, mono)), fromMono));
    ASSERT_TRUE(
        SoundBuffer::decode(dir.write("stereo.wav", wav(2, interleave(mono, mono))), fromStereo));
    EXPECT_EQ(fromStereo.rate, fromMono.rate);
    EXPECT_EQ(fromStereo.data, fromMono.data);
}

TEST(SoundDecode, StereoChannelsAreAveraged) {
    TempDir dir;
    // Full-scale pairs would overflow 16 bits if summed there; halves round away from zero.
    const std::vector<short> left = {32767, -32768, 32767, 1, -1, 3, 100, 0};
    const std::vector<short> right = {32767, -32768, -32768, 0, 0, 0, -100, -7};
    // Each pair averaged, halves rounded away from zero: (32767 - 32768) / 2 = -0.5 gives -1, (3 +
    // 0) / 2 = 1.5 gives 2, and (0 - 7) / 2 = -3.5 gives -4.
    const std::vector<short> mixed = {32767, -32768, -1, 1, -1, 2, 0, -4};
    SoundBuffer::Samples samples;
    ASSERT_TRUE(
        SoundBuffer::decode(dir.write("stereo.wav", wav(2, interleave(left, right))), samples));
    EXPECT_EQ(samples.data, mixed);
}

TEST(SoundDecode, ACutFileGivesNothing) {
    TempDir dir;
    SoundBuffer::Samples samples;
    // 143 bytes leave 99 of data, 49 whole samples and one stray byte; none of them may be kept.
    EXPECT_FALSE(SoundBuffer::decode(dir.write("cut.wav", cut(wav(1, ramp(100)), 143)), samples));
    EXPECT_TRUE(samples.data.empty());
}

TEST(SoundBufferTest, AStereoFileBecomesAMonoBuffer) {
    TempDir dir;
    AudioSystem audio;  // for its current context
    ASSERT_TRUE(audio.start());
    SoundBuffer buffer;
    // 200 interleaved samples are 100 stereo frames.
    ASSERT_TRUE(buffer.load(dir.write("stereo.wav", wav(2, ramp(200)))));
    ALint channels = 0;
    ALint bits = 0;
    ALint size = 0;
    alGetBufferi(buffer.id(), AL_CHANNELS, &channels);
    alGetBufferi(buffer.id(), AL_BITS, &bits);
    alGetBufferi(buffer.id(), AL_SIZE, &size);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    // One channel of 100 16-bit samples: the stereo file was mixed down before the buffer was
    // filled.
    EXPECT_EQ(size, 100 * 2);
    EXPECT_FLOAT_EQ(buffer.seconds(), 100.0f / kRate);
}

TEST(SoundBufferTest, TheGamesOwnSoundsLoadWhole) {
    AudioSystem audio;
    ASSERT_TRUE(audio.start());
    int count = 0;
    testing::internal::CaptureStdout();
    for (const auto& entry :
         std::filesystem::directory_iterator(KELVARN_SOURCE_DIR "/assets/sounds")) {
        // Only WAV files are loaded; anything else in the directory is passed over.
        if (entry.path().extension() != ".wav")
            continue;
        EXPECT_NE(audio.load(entry.path().string()), kNoSound) << entry.path();
        ++count;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Makes sure the loop ran at all, so an empty directory cannot pass.
    EXPECT_GT(count, 0);
}

}  // namespace
