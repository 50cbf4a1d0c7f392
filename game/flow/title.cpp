/*
 * Runs the title menu. Update moves a cursor over four items; on shot or slow it starts the fade
 * and picks the next scene. After IdleLength frames without a cursor move it hands over to the
 * ranking. Draw shows the backdrop, the half-transparent menu and a lit copy of the chosen item.
 * KeyHeld makes every action need a fresh press.
 */
#include "game/flow/title.h"

#include <algorithm>

#include "game/core/padmap.h"
#include "libgame/texture.h"

namespace {

// Where the lit copy of each menu item lies over the half-transparent menu.
constexpr float kLitItemX[4] = {160, 131, 155, 182};
constexpr float kLitItemY[4] = {250, 317, 382, 440};

}  // namespace

CTitle::CTitle() { Game->RequestMusic(0); }

void CTitle::Update() {
  const PAD_STATE& pad = *Game->GetPad();
  Timer += 1;
  if (Timer > IdleLength) {
    StartFadeOut();
    SetNextScene(SCENE_RANKING);
  } else if (!KeyHeld) {
    if (IsPadHeld(pad, PAD_UP) && Cursor > 0) Cursor -= 1;
    if (IsPadHeld(pad, PAD_DOWN) && Cursor < 3) Cursor += 1;
    if (IsPadHeld(pad, PAD_SHOT) || IsPadHeld(pad, PAD_SLOW)) {
      Game->Fader->FadeOutIn(FadeLength);
      Game->PlaySound(20);
      StartFadeOut();
      switch (Cursor) {
        case 0:
          SetNextScene(SCENE_SELECT_CHARACTER);
          Game->SetMode(0);
          break;
        case 1:
          SetNextScene(SCENE_SELECT_CHARACTER);
          Game->SetMode(1);
          break;
        case 2:
          SetNextScene(SCENE_CONFIG);
          break;
        default:
          SetNextScene(SCENE_QUIT);
          break;
      }
    }
  }
  // A cursor move resets the idle timer, which also restarts the lit item's fade-in in Draw.
  if (Cursor != PrevCursor) {
    Timer = 0;
    Game->PlaySound(14);
  }
  PrevCursor = Cursor;
  KeyHeld = IsPadHeld(pad, PAD_UP) || IsPadHeld(pad, PAD_DOWN) || IsPadHeld(pad, PAD_SHOT) ||
            IsPadHeld(pad, PAD_SLOW);
}

void CTitle::Draw() {
  const D3DCOLOR grey = GreyTint(Brightness);
  Game->TX_9004->DrawRect(0, 0, 1024, 680, 800, 600, 0, grey);
  // Keeps the colour of the grey tint and sets the alpha to 0x80.
  Game->TX_9006->DrawRect(130, 250, 0, 0, 256, 256, 0, (grey & 0xFFFFFFu) + 0x80000000u);
  // The lit item fades in over 30 frames after each cursor move and after the fade-in.
  const int alpha = Timer < 60 ? std::min(int(Timer / 30.0f * 255), 255) : 255;
  Game->TX_9006->DrawCell(kLitItemX[Cursor], kLitItemY[Cursor], Cursor + 4, 0,
                          uint32_t(alpha) * 0x1000000u + (grey & 0xFFFFFFu));
}
