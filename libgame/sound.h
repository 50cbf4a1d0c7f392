// Sound effects: the shared loader, one effect with its retrigger guard, and the player that starts them
// (the game makes one). A missing file or audio device leaves silent objects; nothing is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"

class CArchiveFile;

// The process-wide loader behind every sound: it holds the audio device open.
class CSoundLoader {
 public:
  CSoundLoader() : Loader(AudioDevice::Acquire()) {}

  std::shared_ptr<AudioDevice> Loader;  // null when no audio device could be opened
  int32_t UserCount = 0;                // live CSound objects
};

// Made by the first CSound or CSoundPlayer; gone again with the last CSound.
extern std::unique_ptr<CSoundLoader> SoundLoader;

// One effect from a wave file, with its retrigger counter.
class CSound {
 public:
  // `path` is a game path ("files\SE\001.wav"), resolved next to the program's files. With an archive the
  // sound comes from a copy of its entry's bytes; a missing entry loads nothing.
  explicit CSound(const std::string& path, const CArchiveFile* archive = nullptr);
  ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  bool IsReady() const { return Wait == 0; }
  void SetWait() { Wait = 5; }
  // Once per frame for every loaded sound, before any game object moves.
  void Update() {
    if (Wait > 0) {
      --Wait;
    }
  }
  // n plays per start (0 counts as 1).
  void SetRepeats(int n);
  const SoundChunk& GetSegment() const { return Segment; }
  int GetRepeats() const { return Repeats; }

 private:
  SoundChunk Segment;
  std::vector<uint8_t> Data;  // the archive entry's bytes; empty for a file
  int32_t Wait = 0;
  int32_t Repeats = 0;  // plays after the first
};

// Starts effects so that any number of them overlap, at the player's own volume; a 3D player also places
// them around the listener. One player's volume, position and stops never reach another player's sounds.
class CSoundPlayer {
 public:
  // `pchannels` counts DirectMusic's performance channels, which route no audio: every count sounds alike.
  CSoundPlayer(bool use3D, int32_t pchannels);
  CSoundPlayer(const CSoundPlayer&) = delete;
  CSoundPlayer& operator=(const CSoundPlayer&) = delete;

  // Chunks are converted to the device's format as they load: nothing is left to download.
  void Download(CSound&) {}
  // Refused while the sound's counter runs; otherwise arms it, audible or not, and starts the sound.
  void Play(CSound& sound);
  // v from 0 (silence) to 1 (full).
  void SetVolume(float v);
  // The effects' attenuation in hundredths of a decibel.
  int GetVolume() const { return Volume; }
  // Where this player's sounds come from, those already sounding too; nothing without a 3D buffer.
  void SetPosition(float x, float y, float z);
  // The copies of the sound this player started; another player's copies play on.
  void Stop(CSound& sound);
  bool IsPlaying(const CSound& sound) const;
  // Not null only on a 3D player with an audio device.
  SoundBuffer3D* GetBuffer3D() const { return Buffer3D; }

  // Hears of every sound Play starts (audible or not): the headless runner's trace lists them.
  std::function<void(const CSound&)> OnPlay;

 private:
  std::shared_ptr<AudioDevice> Performance;  // null without an audio device
  std::unique_ptr<SoundPath> AudioPath;      // null without an audio device
  SoundBuffer3D* Buffer3D = nullptr;         // the path's, on a 3D player
  int32_t Volume = 0;
};

// The effects' volume law: 2000 log10(v) hundredths of a decibel, from -9600 to 0.
int SoundVolumeToHundredths(float v);
