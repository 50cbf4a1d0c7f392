/*
 * Tests CMusicControl, a per-frame music state machine, against a recording player that logs each
 * call as text, so each frame's effect is compared as a list of calls. Requests, stops and fades
 * only change state when made. Update, run once a frame with the volume option, turns that state
 * into stop, load, play and volume calls. MusicTrackPath is checked for its folder and file
 * naming. The final test drives the real CMusicPlayer and skips when no mp3 encoder is available.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/musiccontrol.h"
#include "libgame/music.h"
#include "tests/libgame/test_sound_files.h"

namespace {

using Log = std::vector<std::string>;

// Records what the state machine asks of the player; the test says when a track has finished.
class RecordingPlayer final : public IMusicPlayer {
 public:
  explicit RecordingPlayer(Log& log) : Calls(log) {}

  bool Load(const std::string& path) override {
    // Only the text after the last backslash is logged, so expectations do not depend on the base
    // folder. With no backslash, npos + 1 wraps to 0 and the whole path is kept.
    Calls.push_back("load " + path.substr(path.rfind('\\') + 1));
    // A fresh load counts as still playing until a test sets Finished again.
    Finished = false;
    return true;
  }
  void Play() override { Calls.push_back("play"); }
  void Pause() override { Calls.push_back("pause"); }
  void Stop() override { Calls.push_back("stop"); }
  bool IsFinished() override { return Finished; }
  void SetVolume(float v) override { Calls.push_back("volume " + std::to_string(v)); }

  // Starts true, so a player that has loaded nothing reads as finished.
  bool Finished = true;  // nothing loaded yet

 private:
  Log& Calls;
};

class MusicControlTest : public testing::Test {
 protected:
  MusicControlTest() {
    // A raw pointer is kept before ownership passes to the control, so tests can set Finished
    // afterwards.
    auto player = std::make_unique<RecordingPlayer>(Calls);
    Player = player.get();
    Control = std::make_unique<CMusicControl>(std::move(player), "/game/");
  }

  // One frame at the given volume option; what it asked of the player.
  Log Frame(int volume = 20) {
    // Cleared first, so the returned log holds only this frame's calls.
    Calls.clear();
    Control->Update(volume);
    return Calls;
  }

  static std::string Volume(float v) { return "volume " + std::to_string(v); }
  // The calls one track start makes, in this order: load, play, then the volume.
  static Log Start(const std::string& track, float v = 1.0f) { return {"load " + track, "play", Volume(v)}; }

  Log Calls;
  RecordingPlayer* Player = nullptr;
  std::unique_ptr<CMusicControl> Control;
};

TEST_F(MusicControlTest, NothingPlaysUntilATrackIsRequested) {
  EXPECT_EQ(Control->GetMusicRequest(), NO_MUSIC);
  EXPECT_EQ(Control->GetMusicPlaying(), NO_MUSIC);
  EXPECT_FALSE(Control->IsMusicFading());
  EXPECT_EQ(Frame(), Log());
  EXPECT_EQ(Frame(), Log());
}

TEST_F(MusicControlTest, ARequestStartsOnTheNextFrameAndTheLastRequestOfAFrameWins) {
  Control->RequestMusic(3);
  Control->RequestMusic(5);
  // A change of track stops first, and only the later request, 5, is loaded. Track 3 never reaches
  // the player.
  Log expected = {"stop"};
  for (const std::string& call : Start("05_bgm.mp3", 0.5f)) expected.push_back(call);
  // Option 10 out of 20 gives the volume 0.5.
  EXPECT_EQ(Frame(10), expected);
  EXPECT_EQ(Control->GetMusicPlaying(), 5);

  // The same track again changes nothing; another one replaces it.
  Control->RequestMusic(5);
  EXPECT_EQ(Frame(), Log());
  Control->RequestMusic(16);
  EXPECT_EQ(Frame(), (Log{"stop", "load 16_bgm.mp3", "play", Volume(1.0f)}));
}

TEST_F(MusicControlTest, AFinishedTrackIsLoadedAgainAndRestarts) {
  Control->RequestMusic(2);
  Frame();
  // While the player is not finished a frame asks nothing. Once it reports finished, the same
  // track is loaded and played again from the start.
  EXPECT_EQ(Frame(), Log());
  Player->Finished = true;
  EXPECT_EQ(Frame(), Start("02_bgm.mp3"));
  EXPECT_EQ(Frame(), Log());
}

TEST_F(MusicControlTest, AFadeLowersTheVolumeFrameByFrameThenStops) {
  Control->RequestMusic(1);
  Frame();
  Control->FadeOutMusic(4);
  // A fade over 4 frames lowers the factor by a quarter each frame: 0.75, 0.5, 0.25, then 0.
  EXPECT_EQ(Frame(), Log{Volume(0.75f)});
  EXPECT_EQ(Frame(), Log{Volume(0.5f)});
  // On the third step the factor 0.25 times option 10 of 20 gives 0.125.
  EXPECT_EQ(Frame(10), Log{Volume(0.125f)});  // the fade scales the option's level
  EXPECT_EQ(Frame(), Log{Volume(0.0f)});
  // At volume 0 the request is still held. The next frame stops the track and clears both request
  // and playing.
  EXPECT_EQ(Control->GetMusicRequest(), 1);
  EXPECT_EQ(Frame(), Log{"stop"});
  EXPECT_EQ(Control->GetMusicRequest(), NO_MUSIC);
  EXPECT_EQ(Control->GetMusicPlaying(), NO_MUSIC);

  // Until the next request every frame stops again; a finished track is not restarted.
  Player->Finished = true;
  EXPECT_EQ(Frame(), Log{"stop"});
  // The fading flag outlives the stop, and only a new request clears it.
  EXPECT_TRUE(Control->IsMusicFading());
  Control->RequestMusic(1);
  EXPECT_FALSE(Control->IsMusicFading());
  EXPECT_EQ(Frame(), (Log{"stop", "load 01_bgm.mp3", "play", Volume(1.0f)}));
}

TEST_F(MusicControlTest, ARequestCancelsAFadeAndTheNextStartRestoresTheVolume) {
  Control->RequestMusic(1);
  Frame();
  Control->FadeOutMusic(2);
  EXPECT_EQ(Frame(), Log{Volume(0.5f)});
  Control->RequestMusic(4);
  // The new track's start sets the full volume 1.0 again, not the faded 0.5.
  EXPECT_EQ(Frame(), (Log{"stop", "load 04_bgm.mp3", "play", Volume(1.0f)}));
}

TEST_F(MusicControlTest, AStopRequestStopsOnTheNextFrame) {
  Control->RequestMusic(6);
  Frame();
  Control->RequestMusicStop();
  EXPECT_EQ(Frame(), Log{"stop"});
  EXPECT_EQ(Control->GetMusicRequest(), NO_MUSIC);
}

TEST_F(MusicControlTest, ARequestOfNoneLeavesTheTrackPlayingButForgetsIt) {
  Control->RequestMusic(2);
  Frame();
  Control->RequestMusic(NO_MUSIC);
  Player->Finished = true;  // not even a finished track is looped any more
  // Requesting NO_MUSIC makes no call to the player but forgets the playing track. A finished
  // track is then not reloaded, and asking for track 2 again counts as a change, with a stop
  // first.
  EXPECT_EQ(Frame(), Log());
  EXPECT_EQ(Control->GetMusicPlaying(), NO_MUSIC);
  Control->RequestMusic(2);
  EXPECT_EQ(Frame(), (Log{"stop", "load 02_bgm.mp3", "play", Volume(1.0f)}));
}

TEST_F(MusicControlTest, AfterAClearTrackZeroStartsOnlyOnceNothingPlays) {
  Control->RequestMusic(7);
  Frame();
  Control->FadeOutMusic(30);
  Control->ClearMusicState();
  // ClearMusicState sets both numbers to 0, which is a real track, not NO_MUSIC. Since track 0
  // then counts as playing, it is loaded only once the player reports finished.
  EXPECT_EQ(Control->GetMusicRequest(), 0);
  EXPECT_EQ(Control->GetMusicPlaying(), 0);
  EXPECT_FALSE(Control->IsMusicFading());
  EXPECT_EQ(Frame(), Log());
  Player->Finished = true;
  EXPECT_EQ(Frame(), Start("00_bgm.mp3"));
}

TEST_F(MusicControlTest, VolumesAreTheFactorTimesTheOptionsShareOfTwenty) {
  struct Case {
    float Factor;
    int Option;
    float Volume;
  };
  // Each case expects factor times option / 20; for example, 0.5 times 10 / 20 = 0.25.
  for (const Case& c : {Case{1.0f, 20, 1.0f}, Case{1.0f, 10, 0.5f}, Case{1.0f, 0, 0.0f}, Case{0.5f, 10, 0.25f}}) {
    Calls.clear();
    Control->SetMusicVolume(c.Factor, c.Option);
    EXPECT_EQ(Calls, Log{Volume(c.Volume)}) << c.Factor << " x " << c.Option;
  }
  Calls.clear();
  Control->PauseMusic(true);
  Control->PauseMusic(false);
  Control->StopMusic();
  // Unpausing is passed on as a plain play call.
  EXPECT_EQ(Calls, (Log{"pause", "play", "stop"}));
}

TEST(MusicTrackPath, SeventeenTracksInTheMusicFolder) {
  // The base is used as given, followed by backslash-separated folder parts and a two-digit track
  // number.
  EXPECT_EQ(MusicTrackPath("/game/", 0), "/game/files\\BGM\\00_bgm.mp3");
  EXPECT_EQ(MusicTrackPath("/game/", 9), "/game/files\\BGM\\09_bgm.mp3");
  EXPECT_EQ(MusicTrackPath("/game/", 16), "/game/files\\BGM\\16_bgm.mp3");
}

// The real player with a real track: a request loads the file from the program folder at the option's
// volume, and a missing track neither plays nor counts as finished, so it is not loaded again each frame.
TEST(MusicControlWithMusic, LoadsTheRequestedTrackFromTheProgramFolder) {
  soundtest::UseDummyAudio();
  soundtest::TempDir dir;
  const std::string wav = dir.Get() + "/track.wav";
  soundtest::WriteWav(wav, 0.3, 44100);
  std::filesystem::create_directories(dir.Get() + "/files/BGM");
  // The track is made by encoding a generated 0.3-second wave, so a missing encoder skips the test
  // rather than failing it.
  if (!soundtest::EncodeMp3(wav, dir.Get() + "/files/BGM/03_bgm.mp3")) {
    GTEST_SKIP() << "no mp3 encoder";
  }
  CMusic music;
  CMusicControl control(std::make_unique<CMusicPlayer>(music), dir.Get() + "/");

  control.RequestMusic(3);
  control.Update(10);
  // The stop position follows the loaded track's length of about 0.3 seconds. The 0.06 tolerance
  // allows for the encoded length differing from the wave's.
  EXPECT_NEAR(music.GetStopPosition(), 0.3f, 0.06f);
  // Option 10 of 20 gives 0.5.
  EXPECT_FLOAT_EQ(music.GetVolume(), 0.5f);
  EXPECT_FALSE(music.IsFinished());

  control.RequestMusic(4);
  control.Update(20);
  // Track 4 has no file, so the stop position reads 0.
  EXPECT_FLOAT_EQ(music.GetStopPosition(), 0.0f);
  EXPECT_FALSE(music.IsFinished());
}

}  // namespace
