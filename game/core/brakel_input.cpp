// Game input and music control of the game object.
#include "game/core/brakel.h"
#include "game/core/padmap.h"
#include "libgame/music.h"
#include "libgame/sound.h"

void CBrakel::UpdatePad() { UpdateGamePad(*Pad, *PrevPad, *GetInput()->GetPad(0), *GameSystem->SaveData); }

void CBrakel::UpdateMusic() {}

void CBrakel::StopMusic() { Music->Stop(); }

void CBrakel::SetMusicVolume(float factor) {
  Music->SetVolume(factor * (float(GameSystem->SaveData->Header.MusicVolume) / 20.0f));
}

void CBrakel::SetSoundVolume(float factor) {
  SoundPlayer->SetVolume(factor * (float(GameSystem->SaveData->Header.SoundVolume) / 20.0f));
}
