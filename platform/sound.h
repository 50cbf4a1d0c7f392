// Sound effects and one music stream on SDL2_mixer. Without an audio device nothing loads and every call
// does nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

// Mixer volumes run from 0 to this (MIX_MAX_VOLUME).
constexpr int MIXER_MAX_VOLUME = 128;

// An attenuation in hundredths of a decibel (0 or less) as a mixer volume: amplitude 10^(h / 2000).
int MixerVolumeFromHundredths(int hundredths);

// The audio device, open while anyone holds it: the first holder opens it, the last one closes it.
class AudioDevice {
 public:
  // Null when no device can be opened.
  static std::shared_ptr<AudioDevice> Acquire();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The volume of every sound effect, sounding or started later.
  void SetEffectsVolume(int volume);
  int GetEffectsVolume() const { return EffectsVolume; }

  // Starts a chunk on a free mixing channel; when every channel is busy the pool grows, so no sound is
  // ever dropped. `repeats` more plays follow the first. False when the mixer refuses it.
  bool PlayChunk(Mix_Chunk* chunk, int repeats);
  int CountPlaying(const Mix_Chunk* chunk) const;
  void StopChunk(const Mix_Chunk* chunk);

 private:
  AudioDevice() = default;
  int EffectsVolume = MIXER_MAX_VOLUME;
};

// One decoded wave file, converted to the device's format. Empty when the file could not be read.
class SoundChunk {
 public:
  SoundChunk() = default;
  SoundChunk(std::shared_ptr<AudioDevice> device, const std::string& path);
  // From a wave file's bytes in memory.
  SoundChunk(std::shared_ptr<AudioDevice> device, const void* data, size_t size);
  bool IsLoaded() const { return Chunk != nullptr; }
  // Overlaps freely with the copies already sounding.
  void Play(int repeats = 0) const;
  void Stop() const;
  // How many copies are sounding now.
  int CountPlaying() const;

 private:
  struct Free {
    void operator()(Mix_Chunk* chunk) const;
  };
  std::shared_ptr<AudioDevice> Device;  // outlives the chunk
  std::unique_ptr<Mix_Chunk, Free> Chunk;
};

// One music track. The mixer has a single music channel: starting a stream takes it from the stream that
// had it, which then holds as if paused.
class MusicStream {
 public:
  MusicStream(std::shared_ptr<AudioDevice> device, const std::string& path);
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  bool IsLoaded() const { return Music != nullptr; }
  // Runs from the current position. A track held at its end stays there.
  void Play();
  void Pause();
  // Halts where it is; the position is kept.
  void Stop();
  // True once the track has played to its end by itself; a stop or a pause is not an end.
  bool IsFinished();
  double GetPosition();
  double GetDuration() const;
  // Seeking a track held at its end runs it again from there.
  void SetPosition(double seconds);
  void SetVolume(int volume);
  int GetVolume() const { return Volume; }

 private:
  enum class State { Stopped, Paused, Running };
  struct Free {
    void operator()(_Mix_Music* music) const;
  };
  bool OwnsMixer() const;
  void Start();
  void Halt();
  void Poll();

  std::shared_ptr<AudioDevice> Device;  // outlives the track
  std::unique_ptr<_Mix_Music, Free> Music;
  State Current = State::Stopped;
  bool Finished = false;
  double Position = 0;  // where the track stands while the mixer does not hold it
  int Volume = MIXER_MAX_VOLUME;
};
