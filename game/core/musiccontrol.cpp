/*
 * Drives an IMusicPlayer from requests. RequestMusic and FadeOutMusic only set fields. Update runs
 * once a frame and compares the request with the previous frame's to load, restart, fade or stop a
 * track. A track's path joins the program folder, the music folder and a name from the catalogue's
 * table.
 */
#include "game/core/musiccontrol.h"

#include <cstddef>
#include <utility>

#include "game/core/catalogue.h"
#include "libgame/music.h"

bool CMusicPlayer::Load(const std::string& path) { return Music.Load(path); }
void CMusicPlayer::Play() { Music.Play(); }
void CMusicPlayer::Pause() { Music.Pause(); }
void CMusicPlayer::Stop() { Music.Stop(); }
bool CMusicPlayer::IsFinished() { return Music.IsFinished(); }
void CMusicPlayer::SetVolume(float v) { Music.SetVolume(v); }

static_assert(MusicTable.size() == MUSIC_TRACK_COUNT);

std::string MusicTrackPath(const std::string& folder, int32_t n) {
  return folder + std::string(MusicFolder) + std::string(MusicTable[static_cast<size_t>(n)]);
}

CMusicControl::CMusicControl(std::unique_ptr<IMusicPlayer> player, std::string folder)
    : Player(std::move(player)), Folder(std::move(folder)) {}

void CMusicControl::RequestMusic(int32_t n) {
  MusicRequest = n;
  MusicFading = 0;
}

void CMusicControl::FadeOutMusic(int32_t n) {
  MusicFadeCount = 0;
  MusicFadeLength = n;
  MusicFading = 1;
}

void CMusicControl::ClearMusicState() {
  MusicRequest = 0;
  MusicPlaying = 0;
  MusicFadeCount = 0;
  MusicFadeLength = 0;
  MusicFading = 0;
}

void CMusicControl::Update(int volume) {
  if (MusicFading) {
    ++MusicFadeCount;
    // The stop comes on the Update after the count passes the length. A 3-frame fade sets the
    // factors 2/3, 1/3 and 0, then stops the music on the fourth Update. A length of 0 stops it on
    // the first.
    if (MusicFadeLength < MusicFadeCount) {
      StopMusic();
      MusicRequest = NO_MUSIC;
    } else {
      SetMusicVolume(1.0f - static_cast<float>(MusicFadeCount) / static_cast<float>(MusicFadeLength), volume);
    }
  } else if (MusicRequest != NO_MUSIC) {
    // MusicPlaying holds the previous frame's request, so a new request starts its track on the
    // first Update that sees it.
    if (MusicPlaying != MusicRequest) {
      StopMusic();
      PlayMusic(MusicRequest, volume);
    } else if (Player->IsFinished()) {
      // Every track loops: a finished one is loaded again and starts from its beginning.
      PlayMusic(MusicRequest, volume);
    }
  }
  MusicPlaying = MusicRequest;
}

void CMusicControl::PlayMusic(int32_t n, int volume) {
  // Callers only pass tracks 0 to 16; any other number plays nothing.
  if (n < 0 || n >= MUSIC_TRACK_COUNT) {
    return;
  }
  Player->Load(MusicTrackPath(Folder, n));
  Player->Play();
  SetMusicVolume(1.0f, volume);
}

void CMusicControl::StopMusic() { Player->Stop(); }

void CMusicControl::PauseMusic(bool pause) {
  if (pause) {
    Player->Pause();
  } else {
    Player->Play();
  }
}

void CMusicControl::SetMusicVolume(float factor, int volume) {
  // For example, volume 10 with factor 1 gives 0.5, and volume 20 gives full volume.
  Player->SetVolume(factor * (static_cast<float>(volume) / 20.0f));
}
