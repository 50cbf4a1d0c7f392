// Music control: scripts and screens only request a track or a fade-out; a small state machine, run once
// per frame, loads and starts the track, loops it by loading it again when it has finished, fades it out
// and stops it. Volumes are scaled by the player's music volume option (0 to 20).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CMusic;

// The player the state machine drives: the game's CMusic, or a recorder in tests.
class IMusicPlayer {
 public:
  virtual ~IMusicPlayer() = default;
  virtual bool Load(const std::string& path) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Stops and rewinds.
  virtual void Stop() = 0;
  virtual bool IsFinished() = 0;
  // 0 to 1.
  virtual void SetVolume(float v) = 0;
};

// The game's CMusic behind the seam; the music stays owned by the game object.
class CMusicPlayer final : public IMusicPlayer {
 public:
  explicit CMusicPlayer(CMusic& music) : Music(music) {}

  bool Load(const std::string& path) override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  bool IsFinished() override;
  void SetVolume(float v) override;

 private:
  CMusic& Music;
};

constexpr int32_t NO_MUSIC = 9999;
constexpr int32_t MUSIC_TRACK_COUNT = 17;

// Track n (0 to 16) in the program folder `folder`: the music folder and the track's file name.
std::string MusicTrackPath(const std::string& folder, int32_t n);

class CMusicControl {
 public:
  // `folder` is the program's folder with its trailing separator. Nothing is requested at first.
  CMusicControl(std::unique_ptr<IMusicPlayer> player, std::string folder);

  // Track n (0 to 16) should play from the next frame on; NO_MUSIC requests none. Cancels a fade.
  void RequestMusic(int32_t n);
  // Fades the music out over n frames from the next frame on, then stops it and requests none.
  void FadeOutMusic(int32_t n);
  // Stops the music on the next frame and requests none.
  void RequestMusicStop() { FadeOutMusic(0); }
  // The state of a stage start: track 0 counts as requested and played, and no fade runs.
  void ClearMusicState();

  // The state machine, once per frame. `volume` is the music volume option.
  void Update(int volume);

  // Loads track n and starts it at the option's volume, without a fade factor.
  void PlayMusic(int32_t n, int volume);
  void StopMusic();
  void PauseMusic(bool pause);
  // The player's volume: factor times the option's share of 20.
  void SetMusicVolume(float factor, int volume);

  int32_t GetMusicRequest() const { return MusicRequest; }
  int32_t GetMusicPlaying() const { return MusicPlaying; }
  int32_t GetMusicFadeCount() const { return MusicFadeCount; }
  int32_t GetMusicFadeLength() const { return MusicFadeLength; }
  bool IsMusicFading() const { return MusicFading != 0; }

 private:
  std::unique_ptr<IMusicPlayer> Player;
  std::string Folder;
  int32_t MusicRequest = NO_MUSIC;
  int32_t MusicPlaying = NO_MUSIC;  // the request seen on the previous frame
  int32_t MusicFadeCount = 0;
  int32_t MusicFadeLength = 0;
  uint8_t MusicFading = 0;  // stays set after the fade has stopped the music, until the next request
};
