#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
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

StereoGains GainsAtPosition(float x, float y, float z) {
  const double distance = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
  const double level = distance > 1 ? 1 / distance : 1;
  // -1 fully left to 1 fully right. atan2(0, 0) is 0: straight above or at the listener is centred.
  const double pan = std::sin(std::atan2(double(x), double(z)));
  // Balance law: the near side keeps the level, the far side falls linearly to silence at full pan, so a
  // centred source sounds as loud as an unplaced one.
  return {static_cast<float>(level * std::min(1.0, 1 - pan)), static_cast<float>(level * std::min(1.0, 1 + pan))};
}

struct AudioDevice::Channel {
  int Owner = 0;                   // main thread only
  std::atomic<StereoGains> Gains;  // read by the mixing thread
};

AudioDevice::AudioDevice() = default;

std::shared_ptr<AudioDevice> AudioDevice::Acquire() {
  if (auto device = OpenDevice.lock()) {
    return device;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportNoDevice();
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  // Always stereo 16-bit, the form the positional effect works on; SDL converts for the hardware.
  if (Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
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

int AudioDevice::FreeChannel() {
  const int channels = Mix_AllocateChannels(-1);
  while (Channels.size() < static_cast<size_t>(channels)) {
    Channels.push_back(std::make_unique<Channel>());
  }
  for (int i = 0; i < channels; ++i) {
    if (!Mix_Playing(i)) {
      return i;
    }
  }
  return -1;
}

bool AudioDevice::PlayChunk(Mix_Chunk* chunk, int repeats, int owner, int volume, const StereoGains* gains) {
  int channel = FreeChannel();
  if (channel < 0) {
    Mix_AllocateChannels(std::max(Mix_AllocateChannels(-1) * 2, MIX_CHANNELS));
    channel = FreeChannel();
    if (channel < 0) {
      return false;
    }
  }
  // The mixer leaves an idle channel alone, so it is set up for its new owner before its first sample
  // is mixed, with nothing left from the last one.
  Channel& state = *Channels[static_cast<size_t>(channel)];
  state.Owner = owner;
  Mix_UnregisterAllEffects(channel);
  Mix_Volume(channel, volume);
  if (gains) {
    state.Gains.store(*gains, std::memory_order_relaxed);
    Mix_RegisterEffect(channel, Place, nullptr, &state);
  }
  return Mix_PlayChannel(channel, chunk, repeats) >= 0;
}

// A placed sound is heard as its mono mix, each side scaled by its gain.
void AudioDevice::Place(int, void* stream, int length, void* state) {
  const StereoGains gains = static_cast<Channel*>(state)->Gains.load(std::memory_order_relaxed);
  auto* sample = static_cast<int16_t*>(stream);
  for (int frames = length / 4; frames > 0; --frames, sample += 2) {
    const float mono = (sample[0] + sample[1]) * 0.5f;
    sample[0] = static_cast<int16_t>(std::lround(mono * gains.Left));
    sample[1] = static_cast<int16_t>(std::lround(mono * gains.Right));
  }
}

bool AudioDevice::IsOwned(int channel, int owner) const {
  return Channels[static_cast<size_t>(channel)]->Owner == owner && Mix_Playing(channel);
}

void AudioDevice::SetOwnerVolume(int owner, int volume) {
  ForEachOwned(owner, [volume](int channel) { Mix_Volume(channel, volume); });
}

void AudioDevice::SetOwnerGains(int owner, StereoGains gains) {
  ForEachOwned(owner, [this, gains](int channel) {
    Channels[static_cast<size_t>(channel)]->Gains.store(gains, std::memory_order_relaxed);
  });
}

SoundPath::SoundPath(std::shared_ptr<AudioDevice> device, bool use3D)
    : Device(std::move(device)), Owner(Device->NewOwner()) {
  if (use3D) {
    Buffer3D = std::make_unique<SoundBuffer3D>(*Device, Owner);
  }
}

bool SoundPath::PlayChunk(Mix_Chunk* chunk, int repeats) {
  return Device->PlayChunk(chunk, repeats, Owner, Volume, Buffer3D ? &Buffer3D->GetGains() : nullptr);
}

int SoundPath::CountPlaying(const Mix_Chunk* chunk) const { return Device->CountOwned(chunk, Owner); }

void SoundPath::StopChunk(const Mix_Chunk* chunk) { Device->StopOwned(chunk, Owner); }

void SoundPath::SetVolume(int volume) {
  Volume = std::clamp(volume, 0, MIXER_MAX_VOLUME);
  Device->SetOwnerVolume(Owner, Volume);
}

void SoundBuffer3D::SetPosition(float x, float y, float z) {
  Gains = GainsAtPosition(x, y, z);
  Device.SetOwnerGains(Owner, Gains);
}

int AudioDevice::CountPlaying(const Mix_Chunk* chunk) const {
  int count = 0;
  const int channels = Mix_AllocateChannels(-1);
  for (int i = 0; i < channels; ++i) {
    count += Mix_Playing(i) != 0 && Mix_GetChunk(i) == chunk;
  }
  return count;
}

int AudioDevice::CountOwned(const Mix_Chunk* chunk, int owner) const {
  int count = 0;
  ForEachOwned(owner, [chunk, &count](int channel) { count += Mix_GetChunk(channel) == chunk; });
  return count;
}

void AudioDevice::StopOwned(const Mix_Chunk* chunk, int owner) {
  ForEachOwned(owner, [chunk](int channel) {
    if (Mix_GetChunk(channel) == chunk) {
      Mix_HaltChannel(channel);
    }
  });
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

void SoundChunk::Play(SoundPath& path, int repeats) const {
  if (Chunk) {
    path.PlayChunk(Chunk.get(), repeats);
  }
}

void SoundChunk::Stop(SoundPath& path) const {
  if (Chunk) {
    path.StopChunk(Chunk.get());
  }
}

int SoundChunk::CountPlaying(const SoundPath& path) const { return Chunk ? path.CountPlaying(Chunk.get()) : 0; }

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
