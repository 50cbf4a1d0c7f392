#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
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
    Player = std::make_unique<CSoundPlayer>(false, 1);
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
  // Every copy plays at the volume already set, on the channels added for them too.
  for (int channel = 0; channel < 12; ++channel) {
    EXPECT_TRUE(Mix_Playing(channel)) << channel;
    EXPECT_EQ(Mix_Volume(channel, -1), 64) << channel;
  }

  Player->Stop(sound);
  EXPECT_EQ(sound.GetSegment().CountPlaying(), 0);
  EXPECT_FALSE(Player->IsPlaying(sound));
}

TEST_F(SoundTest, EachPlayerSetsTheVolumeOfItsOwnSoundsOnly) {
  soundtest::WriteWav(Dir.Get() + "/files/SE/003.wav", 2.0);
  CSound first(Path("001.wav"));
  CSound second(Path("002.wav"));
  CSound third(Path("003.wav"));
  CSoundPlayer other(false, 1);
  Player->Play(first);  // channel 0
  other.Play(second);   // channel 1
  Player->SetVolume(0.5f);
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);

  // Channel 0 passes to the other player, and is no longer this one's to change.
  Player->Stop(first);
  other.Play(third);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
  Player->SetVolume(0.05f);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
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

// What the device receives, summed per side, so that sounds of one length compare by their RMS.
class MixCapture {
 public:
  MixCapture() { Mix_SetPostMix(Take, this); }
  ~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }
  MixCapture(const MixCapture&) = delete;
  MixCapture& operator=(const MixCapture&) = delete;

  struct Heard {
    double Left = 0;  // root of the summed squares
    double Right = 0;
    int Channel = -1;  // the mixing channel the sound played on
  };

  void Restart() {
    std::lock_guard<std::mutex> hold(Lock);
    Left = Right = 0;
  }

  // The dummy driver mixes in real time: waits for `count` more buffers.
  void WaitBuffers(int count) {
    const int until = Seen() + count;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Seen() < until && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Waits for the sound to end and for the buffer that held its last samples.
  Heard Finish(const CSoundPlayer& player, const CSound& sound) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (player.IsPlaying(sound) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    WaitBuffers(2);
    std::lock_guard<std::mutex> hold(Lock);
    return {std::sqrt(Left), std::sqrt(Right)};
  }

  Heard Listen(CSoundPlayer& player, CSound& sound) {
    while (!sound.IsReady()) {
      sound.Update();
    }
    Restart();
    player.Play(sound);
    int channel = 0;
    while (channel < Mix_AllocateChannels(-1) && !Mix_Playing(channel)) {
      ++channel;
    }
    Heard heard = Finish(player, sound);
    heard.Channel = channel;
    return heard;
  }

 private:
  static void SDLCALL Take(void* self, Uint8* stream, int length) {
    auto& capture = *static_cast<MixCapture*>(self);
    const auto* sample = reinterpret_cast<const int16_t*>(stream);
    std::lock_guard<std::mutex> hold(capture.Lock);
    for (int i = 0; i + 1 < length / 2; i += 2) {
      capture.Left += double(sample[i]) * sample[i];
      capture.Right += double(sample[i + 1]) * sample[i + 1];
    }
    ++capture.Buffers;
  }

  int Seen() {
    std::lock_guard<std::mutex> hold(Lock);
    return Buffers;
  }

  std::mutex Lock;
  double Left = 0;
  double Right = 0;
  int Buffers = 0;
};

TEST_F(SoundTest, PlayersPlaceTheirSoundsAroundTheListener) {
  soundtest::WriteWav(Dir.Get() + "/files/SE/short.wav", 0.15);
  CSound sound(Path("short.wav"));
  MixCapture capture;
  const MixCapture::Heard plain = capture.Listen(*Player, sound);
  ASSERT_GT(plain.Left, 0);
  EXPECT_NEAR(plain.Left / plain.Right, 1, 0.001);

  // In order, each on the channel the one before used. Levels relative to the unplaced sound.
  const struct {
    const char* name;
    bool use3D;
    bool move;
    float x, y, z;
    double left, right;
  } cases[] = {
      {"3D at the listener", true, false, 0, 0, 0, 1, 1},
      {"3D ahead", true, true, 0, 0, 1, 1, 1},
      {"3D four ahead", true, true, 0, 0, 4, 0.25, 0.25},
      {"3D ahead right", true, true, 5, 0, 1, 0.0038, 0.1961},
      {"3D ahead left", true, true, -5, 0, 1, 0.1961, 0.0038},
      {"2D after a 3D sound", false, false, 0, 0, 0, 1, 1},
      {"2D told to move", false, true, 5, 0, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSoundPlayer player(c.use3D, 1);
    EXPECT_EQ(player.GetBuffer3D() != nullptr, c.use3D);
    if (c.move) {
      player.SetPosition(c.x, c.y, c.z);
    }
    const MixCapture::Heard heard = capture.Listen(player, sound);
    EXPECT_EQ(heard.Channel, plain.Channel);
    EXPECT_NEAR(heard.Left / plain.Left, c.left, 0.005);
    EXPECT_NEAR(heard.Right / plain.Right, c.right, 0.005);
  }
}

TEST_F(SoundTest, SetPositionMovesThatPlayersSoundingSoundsOnly) {
  soundtest::WriteWav(Dir.Get() + "/files/SE/long.wav", 1.0);
  CSound sound(Path("long.wav"));
  CSoundPlayer mover(true, 1);
  CSoundPlayer other(true, 1);
  MixCapture capture;
  mover.Play(sound);
  mover.SetPosition(5, 0, 1);
  other.SetPosition(-5, 0, 1);
  // Only buffers mixed after the move count.
  capture.WaitBuffers(2);
  capture.Restart();
  ASSERT_TRUE(mover.IsPlaying(sound));
  const MixCapture::Heard heard = capture.Finish(mover, sound);
  EXPECT_GT(heard.Right, 10 * heard.Left);
}

TEST_F(SoundTest, EachPlayerStopsAndReportsItsOwnCopiesOnly) {
  CSound sound(Path("001.wav"));
  CSoundPlayer other(false, 1);
  MixCapture capture;
  Player->Play(sound);
  EXPECT_TRUE(Player->IsPlaying(sound));
  EXPECT_FALSE(other.IsPlaying(sound));
  while (!sound.IsReady()) {
    sound.Update();
  }
  other.Play(sound);
  ASSERT_EQ(sound.GetSegment().CountPlaying(), 2);

  Player->Stop(sound);
  EXPECT_FALSE(Player->IsPlaying(sound));
  EXPECT_TRUE(other.IsPlaying(sound));
  EXPECT_EQ(sound.GetSegment().CountPlaying(), 1);
  // The other player's copy is still heard, until that player stops it.
  capture.Restart();
  capture.WaitBuffers(4);
  other.Stop(sound);
  EXPECT_EQ(sound.GetSegment().CountPlaying(), 0);
  EXPECT_GT(capture.Finish(other, sound).Left, 0);
}

TEST(SoundPosition, GainsFollowTheListenersModel) {
  const struct {
    float x, y, z;
    float left, right;
  } cases[] = {
      {0, 0, 0, 1, 1},                // at the listener
      {0, 3, 0, 1 / 3.0f, 1 / 3.0f},  // straight above
      {0, 0, -2, 0.5f, 0.5f},         // behind
      {1, 0, 0, 0, 1},                // fully right
      {-2, 0, 0, 0.5f, 0},            // fully left
      {0.5f, 0, 0.5f, 0.2929f, 1},    // inside distance 1, 45 degrees right
      {3, 0, -4, 0.08f, 0.2f},        // behind on the right: pan 0.6, distance 5
      {-3, 7, 4, 0.1162f, 0.0465f},   // level from all three axes, pan from x and z only
  };
  for (const auto& c : cases) {
    const StereoGains gains = GainsAtPosition(c.x, c.y, c.z);
    EXPECT_NEAR(gains.Left, c.left, 1e-4) << c.x << ", " << c.y << ", " << c.z;
    EXPECT_NEAR(gains.Right, c.right, 1e-4) << c.x << ", " << c.y << ", " << c.z;
  }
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
    CSoundPlayer player(false, 1);
    CSoundPlayer player3D(true, 1);
    EXPECT_EQ(player3D.GetBuffer3D(), nullptr);
    player3D.SetPosition(5, 0, 1);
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
