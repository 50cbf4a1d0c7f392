/*
 * Plays one compressed track at a time on an audio device acquired when the player is built. Load
 * drops any previous track, then opens the new one. Before any load, each control method does
 * nothing or returns 0, and IsFinished reports true. Volume is clamped to 0 to 1 and passed
 * through MusicVolumeToHundredths; balance is only stored.
 */
#include "libgame/music.h"

#include <cmath>

#include "platform/files.h"

CMusic::CMusic() : Device(AudioDevice::Acquire()) {}

CMusic::~CMusic() { Release(); }

void CMusic::Release() { Graph.reset(); }

bool CMusic::Load(const std::string& path) {
  // Even a failed open leaves its stream in Graph, so later calls go to that stream rather than to
  // an empty player.
  Release();
  Graph.emplace(Device, ResolvePath(path));
  if (!Graph->IsLoaded()) {
    // Without a device nothing loads, and the device has said so once already.
    if (Device) ReportLoadFailure(path, DescribeUnreadable(path, "not a track it can decode"));
    return false;
  }
  SetVolume(1.0f);
  SetBalance(0.0f);
  return true;
}

void CMusic::Play() {
  if (Graph) {
    Graph->Play();
  }
}

void CMusic::Pause() {
  if (Graph) {
    Graph->Pause();
  }
}

void CMusic::Stop() {
  if (Graph) {
    Graph->Stop();
    SetPosition(0.0f);
  }
}

bool CMusic::IsFinished() { return !Graph || Graph->IsFinished(); }

float CMusic::GetPosition() { return Graph ? static_cast<float>(Graph->GetPosition()) : 0.0f; }

float CMusic::GetStopPosition() const { return Graph ? static_cast<float>(Graph->GetDuration()) : 0.0f; }

void CMusic::SetPosition(float seconds) {
  if (Graph) {
    Graph->SetPosition(seconds);
  }
}

void CMusic::Seek(float seconds) { SetPosition(GetPosition() + seconds); }

void CMusic::SetVolume(float v) {
  if (!Graph) {
    return;
  }
  // For example, 1.5 becomes 1, and -0.2 or NaN becomes 0, which then maps to -10000 hundredths.
  Volume = v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
  Graph->SetVolume(MixerVolumeFromHundredths(MusicVolumeToHundredths(Volume)));
}

float CMusic::GetBalance() const { return Graph ? static_cast<float>(Balance) / 10000.0f : 0.0f; }

void CMusic::SetBalance(float v) {
  if (Graph) {
    const float b = v * 10000.0f;
    // For example, 0.25 gives 2500, and NaN or anything at or below -1 gives -10000.
    Balance = !(b > -10000.0f) ? -10000 : (b < 10000.0f ? static_cast<int32_t>(b) : 10000);
  }
}

int MusicVolumeToHundredths(float v) {
  // log10(0) is minus infinity: clamp before converting, so silence is -10000 and not undefined.
  const float x = 1000.0f * std::log10(v);
  if (!(x >= -10000.0f)) {
    return -10000;
  }
  // Examples: v = 0.1 gives -1000, v = 0.5 gives -301.03, truncated to -301, and v above 1 gives
  // 0.
  return x > 0.0f ? 0 : static_cast<int>(x);
}
