/*
 * A scene that lets the player choose between the current character's two story routes and stores
 * the choice as the game's route. Left picks the first route and right the second, and the shot
 * key confirms, starts the fader and adds one to Route for the second. Once the choice is made,
 * EndCount runs past FadeFrames, Alive clears, and the next Move returns false. Draw fades the
 * panel in over the first 60 frames and highlights the chosen half.
 */
#include "game/flow/routselect.h"

#include <algorithm>

#include "game/core/padmap.h"
#include "game/core/savedata.h"
#include "game/core/system.h"
#include "game/core/timecontroler.h"
#include "game/flow/select.h"
#include "libgame/texture.h"

namespace {

constexpr int SoundChoice = 20;

}  // namespace

CRoutSelect::CRoutSelect() {
  const int character = Game->GetCharacter();
  // Characters outside 0 to 2 fall back to route 0; character 2, for example, starts on RouteOf[2]
  // = 4.
  Route = character >= 0 && character < 3 ? CSelectCharacter::RouteOf[character] : 0;
  CSaveData& save = *Game->GameSystem->SaveData;
  save.SetRouteOpen5(1);
  save.SetRouteOpen1(1);
  save.SetRouteOpen3(1);
  Game->SetRoute(Route);
}

bool CRoutSelect::Move() {
  if (!Alive) return false;
  FrameCount += 1;
  if (!Decided) {
    const PAD_STATE& pad = *Game->GetPad();
    PrevChoice = Choice;
    if (IsPadHeld(pad, PAD_LEFT)) {
      Choice = 0;
    } else if (IsPadHeld(pad, PAD_RIGHT)) {
      Choice = 1;
    }
    // The sound plays only when the choice changes, so holding a direction does not repeat it.
    if (Choice != PrevChoice) Game->PlaySound(SoundChoice);
    if (IsPadHeld(pad, PAD_SHOT)) {
      Game->PlaySound(SoundChoice);
      Game->Fader->FadeOutIn(FadeFrames);
      Decided = 1;
      if (Choice == 1) Route += 1;
      Game->SetRoute(Route);
    }
  }
  if (Decided) {
    EndCount += 1;
    // EndCount must pass FadeFrames, so the scene stays for 61 frames after the choice is
    // confirmed.
    if (EndCount > FadeFrames) Alive = 0;
  }
  return true;
}

void CRoutSelect::Draw() {
  const float fade = std::min(float(FrameCount) / FadeFrames, 1.0f);
  const int a = int(255 * fade);
  const int g = Game->Fader->GetBrightness();
  Game->TX_9101->DrawRect(113, 213, 1460, 1840, 308, 52, 0, AlphaOverGrey(a, g));
  Game->TX_9101->DrawRect(200, 269, 1768, 1840, 308, 52, 0, AlphaOverGrey(a / 2, g));
  if (Choice == 0) {
    Game->TX_9101->DrawRect(200, 269, 1768, 1840, 120, 52, 0, AlphaOverGrey(a, g));
  } else {
    Game->TX_9101->DrawRect(312, 269, 1880, 1840, 120, 52, 0, AlphaOverGrey(a, g));
  }
}
