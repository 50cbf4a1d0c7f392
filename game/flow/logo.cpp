/*
 * Counts Update frames after the constructor's fade-in and, once past ShowLength, fades out toward
 * the title.
 */
#include "game/flow/logo.h"

#include "libgame/texture.h"

CCircleLogo::CCircleLogo() { Game->Fader->FadeIn(FadeLength); }

void CCircleLogo::Update() {
  Timer += 1;
  if (Timer > ShowLength) {
    StartFadeOut();
    SetNextScene(SCENE_TITLE);
  }
}

void CCircleLogo::Draw() { Game->TX_9004->DrawRect(0, 0, 1024, 1300, 800, 600, 0, GreyTint(Brightness)); }
