// Sound effects and one music stream on SDL2_mixer. Without an audio device nothing loads and every call
// does nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

// Mixer volumes run from 0 to this (MIX_MAX_VOLUME).
constexpr int MIXER_MAX_VOLUME = 128;

// An attenuation in hundredths of a decibel (0 or less) as a mixer volume: amplitude 10^(h / 2000).
int MixerVolumeFromHundredths(int hundredths);

// How loud a sound is on each side, from 0 to 1.
struct StereoGains {
  float Left = 1;
  float Right = 1;
};

// DirectSound 3D's model at its defaults: the listener at the origin facing +z, +y up and +x to its right;
// amplitude 1 up to distance 1 and 1 / distance beyond it; the pan from the direction in the listener's
// horizontal plane, centred ahead, behind, straight above and at the listener.
StereoGains GainsAtPosition(float x, float y, float z);

// The audio device, open while anyone holds it: the first holder opens it, the last one closes it. Each
// mixing channel belongs to the owner that started a sound on it last; an owner's volume, position, stops
// and counts reach only the channels still playing its sounds.
class AudioDevice {
 public:
  // Null when no device can be opened.
  static std::shared_ptr<AudioDevice> Acquire();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // A new owner, never handed out before.
  int NewOwner() { return ++LastOwner; }

  // Starts a chunk on a free mixing channel at `volume`, placed by `gains` unless null; when every channel
  // is busy the pool grows, so no sound is ever dropped. `repeats` more plays follow the first. False when
  // the mixer refuses it.
  bool PlayChunk(Mix_Chunk* chunk, int repeats, int owner, int volume, const StereoGains* gains);
  void SetOwnerVolume(int owner, int volume);
  void SetOwnerGains(int owner, StereoGains gains);
  // Copies of a chunk sounding now, every owner's.
  int CountPlaying(const Mix_Chunk* chunk) const;
  // Owner's copies of a chunk only.
  int CountOwned(const Mix_Chunk* chunk, int owner) const;
  void StopOwned(const Mix_Chunk* chunk, int owner);

 private:
  struct Channel;
  AudioDevice();
  // The mixer's effect callback on a placed channel.
  static void Place(int channel, void* stream, int length, void* state);
  int FreeChannel();
  bool IsOwned(int channel, int owner) const;
  // Calls apply(channel) for each channel still playing owner's sounds.
  template <class Apply>
  void ForEachOwned(int owner, Apply apply) const {
    for (int i = 0; i < static_cast<int>(Channels.size()); ++i) {
      if (IsOwned(i, owner)) apply(i);
    }
  }

  int LastOwner = 0;
  std::vector<std::unique_ptr<Channel>> Channels;  // one per mixing channel, fixed in memory for the effects
};

// Where a 3D path's sounds are heard from; at first the listener's own place (full level, centred).
class SoundBuffer3D {
 public:
  SoundBuffer3D(AudioDevice& device, int owner) : Device(device), Owner(owner) {}
  // Moves the path's sounds already playing too.
  void SetPosition(float x, float y, float z);
  const StereoGains& GetGains() const { return Gains; }

 private:
  AudioDevice& Device;
  int Owner;
  StereoGains Gains;
};

// One player's way to the mixer, after DirectMusic's audio path: the sounds it starts keep its own volume
// and, on a 3D path, its own position.
class SoundPath {
 public:
  SoundPath(std::shared_ptr<AudioDevice> device, bool use3D);

  bool PlayChunk(Mix_Chunk* chunk, int repeats);
  // The copies of a chunk that this path started, none of another path's.
  int CountPlaying(const Mix_Chunk* chunk) const;
  void StopChunk(const Mix_Chunk* chunk);
  // Applies to the path's sounds already playing too.
  void SetVolume(int volume);
  // Null on a stereo path.
  SoundBuffer3D* GetBuffer3D() const { return Buffer3D.get(); }

 private:
  std::shared_ptr<AudioDevice> Device;  // outlives the buffer
  int Owner;
  int Volume = MIXER_MAX_VOLUME;
  std::unique_ptr<SoundBuffer3D> Buffer3D;
};

// One decoded wave file, converted to the device's format. Empty when the file could not be read.
class SoundChunk {
 public:
  SoundChunk() = default;
  SoundChunk(std::shared_ptr<AudioDevice> device, const std::string& path);
  // From a wave file's bytes in memory.
  SoundChunk(std::shared_ptr<AudioDevice> device, const void* data, size_t size);
  bool IsLoaded() const { return Chunk != nullptr; }
  // At the path's volume and place; overlaps freely with the copies already sounding.
  void Play(SoundPath& path, int repeats = 0) const;
  // The copies the path started only.
  void Stop(SoundPath& path) const;
  int CountPlaying(const SoundPath& path) const;
  // How many copies are sounding now, from every path.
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
