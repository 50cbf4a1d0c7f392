#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace {

std::weak_ptr<AudioDevice> OpenDevice;
// The stream whose track the mixer's one music channel holds; main thread only.
MusicStream* MusicOwner = nullptr;

// Every sound and track asks for the device: the player hears of its absence once, with SDL's reason.
void ReportNoDevice() {
  static bool said = false;
  if (said) return;
  said = true;
  const char* reason = SDL_GetError();
  ReportLine(std::string("no audio device (") + (reason && *reason ? reason : "no reason given") +
             "): sound and music are off");
}

}  // namespace

int MixerVolumeFromHundredths(int hundredths) {
  const double amplitude = std::pow(10.0, std::min(hundredths, 0) / 2000.0);
  return static_cast<int>(std::lround(amplitude * MIXER_MAX_VOLUME));
}

std::shared_ptr<AudioDevice> AudioDevice::Acquire() {
  if (auto device = OpenDevice.lock()) {
    return device;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportNoDevice();
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    ReportNoDevice();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<AudioDevice> device(new AudioDevice);
  OpenDevice = device;
  return device;
}

AudioDevice::~AudioDevice() {
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetEffectsVolume(int volume) {
  EffectsVolume = std::clamp(volume, 0, MIXER_MAX_VOLUME);
  Mix_Volume(-1, EffectsVolume);
}

bool AudioDevice::PlayChunk(Mix_Chunk* chunk, int repeats) {
  if (Mix_PlayChannel(-1, chunk, repeats) >= 0) {
    return true;
  }
  const int channels = Mix_AllocateChannels(-1);
  if (Mix_Playing(-1) < channels) {
    return false;  // refused for another reason than a busy pool
  }
  Mix_AllocateChannels(std::max(channels * 2, MIX_CHANNELS));
  Mix_Volume(-1, EffectsVolume);  // new channels start at full volume
  return Mix_PlayChannel(-1, chunk, repeats) >= 0;
}

int AudioDevice::CountPlaying(const Mix_Chunk* chunk) const {
  int count = 0;
  const int channels = Mix_AllocateChannels(-1);
  for (int i = 0; i < channels; ++i) {
    count += Mix_Playing(i) != 0 && Mix_GetChunk(i) == chunk;
  }
  return count;
}

void AudioDevice::StopChunk(const Mix_Chunk* chunk) {
  const int channels = Mix_AllocateChannels(-1);
  for (int i = 0; i < channels; ++i) {
    if (Mix_GetChunk(i) == chunk) {
      Mix_HaltChannel(i);
    }
  }
}

void SoundChunk::Free::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SoundChunk::SoundChunk(std::shared_ptr<AudioDevice> device, const std::string& path) : Device(std::move(device)) {
  if (Device) {
    Chunk.reset(Mix_LoadWAV(path.c_str()));
  }
}

SoundChunk::SoundChunk(std::shared_ptr<AudioDevice> device, const void* data, size_t size)
    : Device(std::move(device)) {
  if (Device && data && size > 0 && size <= static_cast<size_t>(INT32_MAX)) {
    Chunk.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
  }
}

void SoundChunk::Play(int repeats) const {
  if (Chunk) {
    Device->PlayChunk(Chunk.get(), repeats);
  }
}

void SoundChunk::Stop() const {
  if (Chunk) {
    Device->StopChunk(Chunk.get());
  }
}

int SoundChunk::CountPlaying() const { return Chunk ? Device->CountPlaying(Chunk.get()) : 0; }

void MusicStream::Free::operator()(_Mix_Music* music) const { Mix_FreeMusic(music); }

MusicStream::MusicStream(std::shared_ptr<AudioDevice> device, const std::string& path) : Device(std::move(device)) {
  if (Device) {
    Music.reset(Mix_LoadMUS(path.c_str()));
  }
}

MusicStream::~MusicStream() {
  if (OwnsMixer()) {
    Halt();
  }
}

bool MusicStream::OwnsMixer() const { return MusicOwner == this; }

void MusicStream::Start() {
  if (MusicOwner) {
    // The previous holder keeps its place and waits as if paused.
    MusicStream& previous = *MusicOwner;
    previous.Poll();
    if (previous.OwnsMixer()) {
      previous.Position = previous.GetPosition();
      if (previous.Current == State::Running) {
        previous.Current = State::Paused;
      }
      previous.Halt();
    }
  }
  Current = State::Running;
  Finished = false;
  Mix_VolumeMusic(Volume);
  if (Mix_FadeInMusicPos(Music.get(), 1, 0, Position) == 0) {
    MusicOwner = this;
  }
}

void MusicStream::Halt() {
  Mix_HaltMusic();
  MusicOwner = nullptr;
}

// The mixer reports no end of its own that tells a halt from the end of the track, so the end is read
// here: a track this stream runs that the mixer no longer plays has run out.
void MusicStream::Poll() {
  if (OwnsMixer() && Current == State::Running && !Mix_PlayingMusic()) {
    MusicOwner = nullptr;
    Finished = true;
    Position = GetDuration();
  }
}

void MusicStream::Play() {
  Poll();
  if (!Music || Current == State::Running) {
    return;
  }
  if (OwnsMixer()) {
    Mix_ResumeMusic();
    Current = State::Running;
  } else {
    Start();
  }
}

void MusicStream::Pause() {
  Poll();
  if (!Music) {
    return;
  }
  if (OwnsMixer()) {
    Mix_PauseMusic();
  }
  Current = State::Paused;
  Finished = false;
}

void MusicStream::Stop() {
  Poll();
  if (!Music) {
    return;
  }
  if (OwnsMixer()) {
    Position = GetPosition();
    Halt();
  }
  Current = State::Stopped;
  Finished = false;
}

bool MusicStream::IsFinished() {
  Poll();
  return Finished;
}

double MusicStream::GetPosition() {
  Poll();
  if (OwnsMixer()) {
    const double position = Mix_GetMusicPosition(Music.get());
    if (position >= 0) {
      return position;
    }
  }
  return Position;
}

double MusicStream::GetDuration() const {
  return Music ? std::max(Mix_MusicDuration(Music.get()), 0.0) : 0;
}

void MusicStream::SetPosition(double seconds) {
  Poll();
  if (!Music) {
    return;
  }
  Position = std::max(seconds, 0.0);
  if (OwnsMixer()) {
    Mix_SetMusicPosition(Position);
  } else if (Current == State::Running) {
    Start();
  }
}

void MusicStream::SetVolume(int volume) {
  Volume = std::clamp(volume, 0, MIXER_MAX_VOLUME);
  if (OwnsMixer()) {
    Mix_VolumeMusic(Volume);
  }
}
