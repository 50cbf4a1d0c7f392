// Background music: one compressed track at a time with play, pause, stop and rewind, completion, seeking,
// and volume and balance on linear scales. A file that cannot be opened plays nothing; nothing is reported.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound.h"

class CMusic {
 public:
  CMusic();
  ~CMusic();
  CMusic(const CMusic&) = delete;
  CMusic& operator=(const CMusic&) = delete;

  void Release();
  // `path` is a game path ("files\BGM\00_bgm.mp3"). The track is left stopped at its start with volume 1
  // and balance 0. False when it cannot be opened; the player then plays nothing and never finishes, so
  // that a caller looping on completion does not reopen the file.
  bool Load(const std::string& path);
  void Play();
  void Pause();
  // Stops and rewinds: the next Play starts from the beginning.
  void Stop();
  // True when nothing was loaded, or once the track has played to its end by itself.
  bool IsFinished();
  float GetPosition();
  float GetStopPosition() const;
  void SetPosition(float seconds);
  void Seek(float seconds);
  // v from 0 (silence) to 1 (full); nothing before a load.
  void SetVolume(float v);
  float GetVolume() const { return Volume; }
  // -1 (left) to 1 (right). The mixer can only pan the whole mix, effects included, so the balance is kept
  // but not heard; the game only ever sets 0.
  float GetBalance() const;
  void SetBalance(float v);

 private:
  std::shared_ptr<AudioDevice> Device;  // held for the player's life, so tracks do not reopen the device
  std::optional<MusicStream> Graph;     // empty until a load
  float Volume = 1.0f;
  int32_t Balance = 0;  // hundredths of a decibel, -10000 to 10000
};

// The music's volume law: 1000 log10(v) hundredths of a decibel, from -10000 to 0.
int MusicVolumeToHundredths(float v);
