#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "libgame/music.h"
#include "libgame/sound.h"
#include "tests/libgame/test_sound_files.h"
#include "tests/libutil/test_folder.h"

namespace {

using soundtest::TempDir;

// Two-second effects: every copy started during a test is still sounding when the test counts them.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    soundtest::UseDummyAudio();
    soundtest::WriteWav(Dir.Get() + "/files/SE/001.wav", 2.0);
    soundtest::WriteWav(Dir.Get() + "/files/SE/002.wav", 2.0);
    Player = std::make_unique<CSoundPlayer>();
    ASSERT_TRUE(SoundLoader && SoundLoader->Loader) << "no audio device";
  }

  // As the game names them: a Windows path after the program's folder.
  std::string Path(const std::string& name) const { return Dir.Get() + "/files\\SE\\" + name; }

  TempDir Dir;
  std::unique_ptr<CSoundPlayer> Player;
};

// One frame of the game: the counters first, then the objects that play.
std::vector<int> RunFrames(CSoundPlayer& player, CSound& sound, int frames, int playsPerFrame) {
  std::vector<int> sounding;
  for (int frame = 0; frame < frames; ++frame) {
    sound.Update();
    for (int i = 0; i < playsPerFrame; ++i) {
      player.Play(sound);
    }
    sounding.push_back(sound.GetSegment().CountPlaying());
  }
  return sounding;
}

class SoundGuardTest : public SoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(SoundGuardTest, StartsInFramesZeroFiveAndTen) {
  CSound sound(Path("001.wav"));
  ASSERT_TRUE(sound.GetSegment().IsLoaded());
  const std::vector<int> expected = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3};
  EXPECT_EQ(RunFrames(*Player, sound, 13, GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(PlaysPerFrame, SoundGuardTest, ::testing::Values(1, 2));

TEST_F(SoundTest, DifferentSoundsDoNotBlockEachOther) {
  CSound first(Path("001.wav"));
  CSound second(Path("002.wav"));
  Player->Play(first);
  Player->Play(second);
  Player->Play(first);
  EXPECT_EQ(first.GetSegment().CountPlaying(), 1);
  EXPECT_EQ(second.GetSegment().CountPlaying(), 1);
  EXPECT_TRUE(Player->IsPlaying(second));
}

TEST_F(SoundTest, BusyChannelsGrowSoCopiesOverlapAndStopEndsThemAll) {
  CSound sound(Path("001.wav"));
  Player->SetVolume(0.5f);
  // Twelve copies of one sound: more than the mixer's first channels.
  EXPECT_EQ(RunFrames(*Player, sound, 60, 1).back(), 12);
  EXPECT_GT(Mix_AllocateChannels(-1), MIX_CHANNELS);
  // Channels added for them play at the volume already set.
  EXPECT_EQ(Mix_Volume(Mix_AllocateChannels(-1) - 1, -1), 64);

  Player->Stop(sound);
  EXPECT_EQ(sound.GetSegment().CountPlaying(), 0);
  EXPECT_FALSE(Player->IsPlaying(sound));
}

TEST_F(SoundTest, MissingOrUnreadableFileIsSilentButArmsTheGuard) {
  soundtest::WriteBytes(Dir.Get() + "/files/SE/003.wav", "not a wave file");
  for (const char* name : {"none.wav", "003.wav"}) {
    SCOPED_TRACE(name);
    CSound sound(Path(name));
    EXPECT_FALSE(sound.GetSegment().IsLoaded());
    Player->Play(sound);
    EXPECT_FALSE(sound.IsReady());
    EXPECT_FALSE(Player->IsPlaying(sound));
    for (int frame = 0; frame < 5; ++frame) {
      sound.Update();
    }
    EXPECT_TRUE(sound.IsReady());
  }
}

TEST_F(SoundTest, LoaderLivesFromTheFirstSoundToTheLast) {
  auto sound = std::make_unique<CSound>(Path("001.wav"));
  auto other = std::make_unique<CSound>(Path("002.wav"));
  EXPECT_EQ(SoundLoader->UserCount, 2);
  sound.reset();
  EXPECT_EQ(SoundLoader->UserCount, 1);
  other.reset();
  EXPECT_EQ(SoundLoader, nullptr);

  // A new loader comes with the next sound, and the player still plays it.
  CSound again(Path("001.wav"));
  ASSERT_NE(SoundLoader, nullptr);
  EXPECT_EQ(SoundLoader->UserCount, 1);
  Player->Play(again);
  EXPECT_TRUE(Player->IsPlaying(again));
}

TEST(SoundVolume, LawInHundredthsOfADecibel) {
  const struct {
    float v;
    int hundredths;
  } cases[] = {
      {1.0f, 0},        {0.5f, -602},  {0.05f, -2602}, {0.0f, -9600},
      {1e-6f, -9600},   {2.0f, 0},     {-1.0f, -9600}, {std::numeric_limits<float>::quiet_NaN(), -9600},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SoundVolumeToHundredths(c.v), c.hundredths) << c.v;
  }
}

TEST(SoundVolume, HundredthsBecomeMixerAmplitude) {
  const struct {
    int hundredths;
    int volume;
  } cases[] = {{0, 128}, {-301, 91}, {-602, 64}, {-2602, 6}, {-9600, 0}, {-10000, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(MixerVolumeFromHundredths(c.hundredths), c.volume) << c.hundredths;
  }
}

TEST(SoundWithoutDevice, EverythingLoadsNothingAndPlaysNothing) {
  ASSERT_EQ(SoundLoader, nullptr);
  const ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
  TempDir dir;
  soundtest::WriteWav(dir.Get() + "/a.wav", 0.1);
  {
    CSoundPlayer player;
    CSound sound(dir.Get() + "/a.wav");
    EXPECT_EQ(SoundLoader->Loader, nullptr);
    EXPECT_FALSE(sound.GetSegment().IsLoaded());
    player.SetVolume(0.5f);
    player.Play(sound);
    EXPECT_FALSE(sound.IsReady());
    EXPECT_FALSE(player.IsPlaying(sound));

    // The music opens nothing and, having loaded nothing, never asks to be reloaded.
    CMusic music;
    EXPECT_FALSE(music.Load(dir.Get() + "/a.wav"));
    music.Play();
    EXPECT_FALSE(music.IsFinished());
  }
}

}  // namespace
