/*
 * Checks the generated sound effects and music. Each effect must be a plain 44-byte-header WAV of
 * mono 16-bit PCM at AudioSampleRate, 0.049 to 0.4 seconds long, with no two alike. A synthesized
 * track must encode to MP3 through the lame encoder, and the test is skipped when lame cannot be
 * run. A run with no encoder on PATH must skip the music with one warning while writing the rest.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <set>

#include "game/core/catalogue.h"
#include "tests/libutil/test_folder.h"
#include "tests/tools/standin_folder.h"
#include "tools/standin/audio.h"
#include "tools/standin/mp3.h"
#include "tools/standin/output.h"

namespace fs = std::filesystem;

TEST(StandinSounds, EffectsAreShortMonoPcmWavsDistinctBySlot) {
  TemporaryFolder folder;
  std::vector<std::string> files;
  for (const SOUND_ENTRY& sound : SoundTable) files.emplace_back(sound.File);
  Generate(folder.Path, files);
  std::set<uint64_t> contents;
  for (const SOUND_ENTRY& sound : SoundTable) {
    std::vector<unsigned char> wav = ReadBytes(folder.Path / "files" / "SE" / sound.File);
    ASSERT_GE(wav.size(), 44u) << sound.File;
    // Little-endian readers; u32 joins two 16-bit halves.
    auto u16 = [&](size_t at) { return uint32_t(wav[at]) | uint32_t(wav[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    auto tag = [&](size_t at) { return std::string(wav.begin() + long(at), wav.begin() + long(at) + 4); };
    EXPECT_EQ(tag(0), "RIFF");
    // The RIFF size leaves out the 8 bytes of the tag and the size itself.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 1u) << "mono";
    EXPECT_EQ(u32(24), uint32_t(AudioSampleRate));
    // Byte rate is the sample rate times 2 bytes, and block align 2 (680), as mono 16-bit samples
    // need.
    EXPECT_EQ(u32(28), uint32_t(AudioSampleRate) * 2);
    EXPECT_EQ(u16(32), 2u);
    EXPECT_EQ(u16(34), 16u);
    EXPECT_EQ(tag(36), "data");
    EXPECT_EQ(u32(40), wav.size() - 44);
    // Data bytes divided by 2 bytes per sample, then by the rate, give the length in seconds.
    double seconds = double(u32(40)) / 2.0 / AudioSampleRate;
    EXPECT_GE(seconds, 0.049) << sound.File;
    EXPECT_LE(seconds, 0.4) << sound.File;
    contents.insert(HashBytes(Bytes(wav.begin(), wav.end())));
  }
  // One hash per file, so as many distinct hashes as table entries means every effect differs.
  EXPECT_EQ(contents.size(), SoundTable.size());
}

TEST(StandinSounds, TracksAreEncodedToMp3) {
  std::vector<int16_t> tune = SynthesizeTrack(3);
  EXPECT_GE(tune.size(), size_t(3 * AudioSampleRate));
  // Only half a second is encoded, one track on its own.
  tune.resize(AudioSampleRate / 2);
  Mp3Batch batch = EncodeMp3({tune}, AudioSampleRate, 1);
  // The test is skipped only when the encoder could not be launched; any other failure fails the
  // assertion below.
  if (!batch.Tracks[0] && batch.Warning.find("cannot run lame") != std::string::npos) {
    GTEST_SKIP() << "lame is not installed";
  }
  ASSERT_TRUE(batch.Tracks[0]) << batch.Warning;
  const Bytes& mp3 = *batch.Tracks[0];
  ASSERT_GE(mp3.size(), 4u);
  // Either an ID3 tag or an MPEG frame, whose first 11 bits are all set, may open the file.
  bool tagged = mp3[0] == 'I' && mp3[1] == 'D' && mp3[2] == '3';
  bool frame = mp3[0] == 0xFF && (mp3[1] & 0xE0) == 0xE0;
  EXPECT_TRUE(tagged || frame);
}

TEST(StandinSounds, WithoutTheEncoderNoMusicIsWrittenAndTheRunGoesOn) {
  TemporaryFolder empty;
  // Restored however the test ends: the tests after it need the encoder.
  ScopedEnv noEncoder("PATH", empty.Path.c_str());
  TemporaryFolder folder;
  GenerateOptions options;
  options.Root = folder.Path;
  options.Only = {"00_bgm.mp3", "01_bgm.mp3", "002.wav"};
  GenerateReport report = GenerateStandins(options);
  EXPECT_EQ(report.Failed, 0);
  // Only 002.wav is written; the two tracks are neither written nor counted as failed, and they
  // share a single warning.
  EXPECT_EQ(report.Written, 1);
  ASSERT_EQ(report.Warnings.size(), 1u);
  EXPECT_NE(report.Warnings[0].find("lame"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.Path / "files" / "BGM" / "00_bgm.mp3"));
}
