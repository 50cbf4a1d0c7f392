// Game input and music control of the game object.
#include "game/core/brakel.h"
#include "game/core/padmap.h"
#include "game/core/system.h"
#include "libgame/sound.h"

namespace {

int MusicVolumeOption(const CGameSystem& system) { return system.SaveData->Header.MusicVolume; }

}  // namespace

// Both read the options of the play state, which a full system list leaves out: then they wait for it.
void CBrakel::UpdatePad() {
  if (GameSystem) UpdateGamePad(*Pad, *PrevPad, *GetInput()->GetPad(0), *GameSystem->SaveData);
}

void CBrakel::UpdateMusic() {
  if (GameSystem) MusicControl->Update(MusicVolumeOption(*GameSystem));
}

void CBrakel::RequestMusic(int n) { MusicControl->RequestMusic(n); }

void CBrakel::FadeOutMusic(int n) { MusicControl->FadeOutMusic(n); }

void CBrakel::RequestMusicStop() { MusicControl->RequestMusicStop(); }

void CBrakel::ClearMusicState() { MusicControl->ClearMusicState(); }

void CBrakel::PlayMusic(int n) { MusicControl->PlayMusic(n, MusicVolumeOption(*GameSystem)); }

void CBrakel::StopMusic() { MusicControl->StopMusic(); }

void CBrakel::PauseMusic(bool pause) { MusicControl->PauseMusic(pause); }

void CBrakel::SetMusicVolume(float factor) {
  MusicControl->SetMusicVolume(factor, MusicVolumeOption(*GameSystem));
}

void CBrakel::SetSoundVolume(float factor) {
  SoundPlayer->SetVolume(factor * (static_cast<float>(GameSystem->SaveData->Header.SoundVolume) / 20.0f));
}
