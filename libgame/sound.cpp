/*
 * Shares one CSoundLoader, held in the global SoundLoader and made on first use, among every
 * CSound and CSoundPlayer. Each CSound adds itself to UserCount, and the last CSound destroyed
 * frees the loader. A sound loads from disk by path, or copies an archive entry into Data and is
 * built from that copy. CSoundPlayer plays sounds through its own SoundPath, which may carry a 3D
 * buffer for positioning.
 */
#include "libgame/sound.h"

#include <cmath>

#include "libutil/archive.h"
#include "platform/files.h"

std::unique_ptr<CSoundLoader> SoundLoader;

namespace {

CSoundLoader& UseLoader() {
  if (!SoundLoader) {
    SoundLoader = std::make_unique<CSoundLoader>();
  }
  return *SoundLoader;
}

}  // namespace

CSound::CSound(const std::string& path, const CArchiveFile* archive) {
  CSoundLoader& loader = UseLoader();
  ++loader.UserCount;
  if (!archive) {
    Segment = SoundChunk(loader.Loader, ResolvePath(path));
    // Without a device nothing loads, and the device has said so once already.
    if (!Segment.IsLoaded() && loader.Loader) {
      ReportLoadFailure(path, DescribeUnreadable(path, "not a wave file it can decode"));
    }
    return;
  }
  const ARCHIVE_ENTRY* entry = archive->Find(path);
  // A missing archive entry leaves Segment default-built and reports nothing.
  if (!entry) return;
  Data.assign(entry->Data, entry->Data + entry->Size);
  Segment = SoundChunk(loader.Loader, Data.data(), Data.size());
}

CSound::~CSound() {
  // This uses SoundLoader directly and relies on the constructor having counted this sound in.
  if (--SoundLoader->UserCount == 0) {
    SoundLoader.reset();
  }
}

void CSound::SetRepeats(int n) {
  if (Segment.IsLoaded()) {
    // n counts plays, not repeats: n = 3 stores 2, and 0 or a negative value plays once. Nothing
    // changes when the segment is not loaded.
    Repeats = n > 0 ? n - 1 : 0;
  }
}

CSoundPlayer::CSoundPlayer(bool use3D, int32_t) : Performance(UseLoader().Loader) {
  if (Performance) {
    AudioPath = std::make_unique<SoundPath>(Performance, use3D);
    Buffer3D = AudioPath->GetBuffer3D();
  }
}

void CSoundPlayer::Play(CSound& sound) {
  if (!sound.IsReady()) {
    return;
  }
  sound.SetWait();
  if (OnPlay) OnPlay(sound);
  if (AudioPath) {
    sound.GetSegment().Play(*AudioPath, sound.GetRepeats());
  }
}

void CSoundPlayer::SetVolume(float v) {
  if (!AudioPath) {
    return;
  }
  // Volume is kept in hundredths of a decibel, not as the linear value passed in.
  Volume = SoundVolumeToHundredths(v);
  AudioPath->SetVolume(MixerVolumeFromHundredths(Volume));
}

void CSoundPlayer::SetPosition(float x, float y, float z) {
  if (Buffer3D) {
    Buffer3D->SetPosition(x, y, z);
  }
}

void CSoundPlayer::Stop(CSound& sound) {
  if (AudioPath) {
    sound.GetSegment().Stop(*AudioPath);
  }
}

bool CSoundPlayer::IsPlaying(const CSound& sound) const {
  return AudioPath && sound.GetSegment().CountPlaying(*AudioPath) > 0;
}

int SoundVolumeToHundredths(float v) {
  const float x = 2000.0f * std::log10(v);
  // A negative or undefined volume is silence too.
  if (!(x >= -9600.0f)) {
    return -9600;
  }
  if (x > 0.0f) {
    return 0;
  }
  return static_cast<int>(x);
}
