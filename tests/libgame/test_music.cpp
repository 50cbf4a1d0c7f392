/*
 * Tests the music player against one short mp3 that is encoded once for the whole suite. Every
 * fixture test is skipped when no encoder is available. The dummy audio driver plays in real time,
 * so the tests poll with WaitFor and its deadline instead of sleeping for a fixed time. The tests
 * cover the state after a load, the end of a track, Stop against Pause, positions set while
 * stopped, the volume reaching the mixer and its decibel law, and a player with no track or an
 * unreadable one.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "libgame/music.h"
#include "tests/libgame/test_sound_files.h"

namespace {

using soundtest::TempDir;

// The dummy driver plays in real time: tracks are short and waits are bounded.
template <typename Condition>
bool WaitFor(Condition condition) {
  // The deadline is five seconds, far longer than the 0.2 s track. The condition is checked about
  // once a millisecond, and false is returned once the deadline passes.
  const Uint64 deadline = SDL_GetTicks64() + 5000;
  while (!condition()) {
    if (SDL_GetTicks64() > deadline) {
      return false;
    }
    SDL_Delay(1);
  }
  return true;
}

// One 0.2 s mp3 for the whole suite.
class MusicTest : public ::testing::Test {
 protected:
  // A missing encoder does not fail the suite here. Encoded stays false, and SetUp then skips each
  // test.
  static void SetUpTestSuite() {
    Dir = std::make_unique<TempDir>();
    const std::string wav = Dir->Get() + "/track.wav";
    soundtest::WriteWav(wav, 0.2, 44100);
    std::filesystem::create_directories(Dir->Get() + "/files/BGM");
    Encoded = soundtest::EncodeMp3(wav, Dir->Get() + "/files/BGM/00_bgm.mp3");
  }
  static void TearDownTestSuite() { Dir.reset(); }

  void SetUp() override {
    if (!Encoded) {
      GTEST_SKIP() << "no mp3 encoder";
    }
    soundtest::UseDummyAudio();
    Music = std::make_unique<CMusic>();
    ASSERT_TRUE(Music->Load(Track()));
  }

  // The Windows separators after the folder match how the game names the file, so Load must accept
  // this mixed form.
  static std::string Track() { return Dir->Get() + "/files\\BGM\\00_bgm.mp3"; }

  static inline std::unique_ptr<TempDir> Dir;
  static inline bool Encoded = false;
  std::unique_ptr<CMusic> Music;
};

TEST_F(MusicTest, LoadsStoppedAtTheStartAndPlaysToAFinishedEnd) {
  EXPECT_FALSE(Music->IsFinished());
  EXPECT_FLOAT_EQ(Music->GetPosition(), 0.0f);
  // The tolerance lets the encoded length differ from the 0.2 s of the wav it came from.
  EXPECT_NEAR(Music->GetStopPosition(), 0.2f, 0.06f);
  EXPECT_FLOAT_EQ(Music->GetVolume(), 1.0f);

  Music->Play();
  EXPECT_FALSE(Music->IsFinished());
  ASSERT_TRUE(WaitFor([&] { return Music->IsFinished(); }));
  EXPECT_TRUE(Music->IsFinished());
  EXPECT_FLOAT_EQ(Music->GetPosition(), Music->GetStopPosition());

  // Looping as the game does: load it again and play.
  ASSERT_TRUE(Music->Load(Track()));
  EXPECT_FALSE(Music->IsFinished());
  Music->Play();
  EXPECT_TRUE(WaitFor([&] { return Music->IsFinished(); }));
}

TEST_F(MusicTest, StopIsNoEndAndRewindsToTheStart) {
  Music->Play();
  // Waiting past 0.1 s means a rewind to 0 by Stop can be told apart from a track that never
  // moved.
  ASSERT_TRUE(WaitFor([&] { return Music->GetPosition() > 0.1f; }));
  Music->Stop();
  EXPECT_FALSE(Music->IsFinished());
  EXPECT_FLOAT_EQ(Music->GetPosition(), 0.0f);

  Music->Play();
  EXPECT_LT(Music->GetPosition(), 0.1f);
  EXPECT_FALSE(Music->IsFinished());
  EXPECT_TRUE(WaitFor([&] { return Music->IsFinished(); }));
}

TEST_F(MusicTest, PauseIsNoEndAndResumesWhereItWas) {
  Music->Play();
  ASSERT_TRUE(WaitFor([&] { return Music->GetPosition() > 0.05f; }));
  Music->Pause();
  const float held = Music->GetPosition();
  EXPECT_FALSE(Music->IsFinished());

  Music->Play();
  EXPECT_GE(Music->GetPosition(), held);
  EXPECT_TRUE(WaitFor([&] { return Music->IsFinished(); }));
}

TEST_F(MusicTest, PositionSetWhileStoppedIsWherePlayBegins) {
  Music->SetPosition(0.1f);
  EXPECT_NEAR(Music->GetPosition(), 0.1f, 1e-6f);
  Music->Seek(0.02f);
  // Seek moves relative to the current position: 0.1 + 0.02 = 0.12.
  EXPECT_NEAR(Music->GetPosition(), 0.12f, 1e-6f);
  Music->Play();
  EXPECT_GE(Music->GetPosition(), 0.11f);
  EXPECT_TRUE(WaitFor([&] { return Music->IsFinished(); }));

  // Seeking back from the end runs the track again.
  Music->SetPosition(0.0f);
  EXPECT_FALSE(Music->IsFinished());
  EXPECT_TRUE(WaitFor([&] { return Music->IsFinished(); }));
}

TEST_F(MusicTest, VolumeReachesTheMixer) {
  Music->Play();
  Music->SetVolume(0.5f);
  // Volume 0.5 becomes -301 hundredths of a decibel, and 128 × 10^(-301/2000) ≈ 90.5, which the
  // mixer holds as 91.
  EXPECT_EQ(Mix_VolumeMusic(-1), 91);
  Music->SetVolume(0.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  // Values outside 0 to 1 are clamped, so 2.0 reads back as 1.0 and sets the mixer to full 128.
  Music->SetVolume(2.0f);
  EXPECT_FLOAT_EQ(Music->GetVolume(), 1.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
  Music->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(Music->GetVolume(), 0.0f);

  // A load starts at full volume again.
  ASSERT_TRUE(Music->Load(Track()));
  EXPECT_FLOAT_EQ(Music->GetVolume(), 1.0f);
  Music->Play();
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
}

// The expected values are 10·log10(v) in hundredths, cut toward zero: 0.75 gives -124.9, which
// becomes -124. Zero, negative, tiny and NaN inputs fall to -10000, and values above 1 give 0.
TEST(MusicVolume, LawInHundredthsOfADecibel) {
  const struct {
    float v;
    int hundredths;
  } cases[] = {
      {1.0f, 0},        {0.5f, -301}, {0.05f, -1301}, {0.75f, -124},
      {0.0f, -10000},   {1e-12f, -10000}, {-1.0f, -10000}, {2.0f, 0},
      {std::numeric_limits<float>::quiet_NaN(), -10000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MusicVolumeToHundredths(c.v), c.hundredths) << c.v;
  }
}

// With nothing loaded, IsFinished is true and every call leaves position, volume and balance at
// their defaults.
TEST(MusicWithoutTrack, NewPlayerIsFinishedAndIgnoresEverything) {
  soundtest::UseDummyAudio();
  CMusic music;
  EXPECT_TRUE(music.IsFinished());
  music.Play();
  music.Pause();
  music.Stop();
  music.Seek(1.0f);
  music.SetVolume(0.25f);
  music.SetBalance(0.5f);
  EXPECT_TRUE(music.IsFinished());
  EXPECT_FLOAT_EQ(music.GetPosition(), 0.0f);
  EXPECT_FLOAT_EQ(music.GetVolume(), 1.0f);
  EXPECT_FLOAT_EQ(music.GetBalance(), 0.0f);
}

// A failed load, by contrast, never reports finished. A game that reloads the track on finish
// therefore does not retry it every frame.
TEST(MusicWithoutTrack, MissingOrUnreadableFilePlaysNothingAndNeverFinishes) {
  soundtest::UseDummyAudio();
  TempDir dir;
  soundtest::WriteBytes(dir.Get() + "/bad.mp3", std::string(4096, 'x'));
  for (const char* name : {"/none.mp3", "/bad.mp3"}) {
    SCOPED_TRACE(name);
    CMusic music;
    EXPECT_FALSE(music.Load(dir.Get() + name));
    music.Play();
    EXPECT_FALSE(music.IsFinished());
    EXPECT_FLOAT_EQ(music.GetPosition(), 0.0f);

    // The balance and volume are still kept, as the game sets them on any track.
    const struct {
      float v;
      float balance;
    } balances[] = {{0.25f, 0.25f}, {-3.0f, -1.0f}, {3.0f, 1.0f}, {-0.00005f, 0.0f}};
    for (const auto& b : balances) {
      music.SetBalance(b.v);
      EXPECT_FLOAT_EQ(music.GetBalance(), b.balance) << b.v;
    }
    music.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.5f);
  }
}

}  // namespace
