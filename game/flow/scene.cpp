/*
 * Moves the menu scenes through fade-in, Update and fade-out, and runs the one-frame tunnel that
 * makes the next scene only after the old one is gone.
 */
#include "game/flow/scene.h"


CScene::CScene() : CMover(Game->SceneList.get(), 0, 0, 0) {}

bool CSceneCommon::Move() {
  Frame += 1;
  if (!FadingIn && !FadingOut) {
    Update();
  } else {
    FadeCount += 1;
    // FadeCount must pass FadeLength, so each fade lasts 61 frames, and the reset below makes the
    // fade-out count from zero again.
    if (FadeCount > FadeLength) {
      FadingIn = 0;
      if (FadingOut) {
        if (UseTunnel) {
          new CSceneTunnel(NextScene);
        } else {
          ChangeScene(NextScene);
        }
        OnEnd();
        return false;
      }
      FadeCount = 0;
    }
  }
  Brightness = Game->Fader->GetBrightness();
  return true;
}

void CSceneCommon::StartFadeOut() {
  FadingOut = 1;
  Game->Fader->FadeOutIn(FadeLength);
}

CSceneTunnel::~CSceneTunnel() { ChangeScene(SceneId); }

bool CSceneTunnel::Move() {
  if (Started) return false;
  Started = 1;
  return true;
}
