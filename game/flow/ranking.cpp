/*
 * Shows the high-score ranking and drives the stage select. The ranking keeps a handle to the
 * background it creates, so its destructor touches that background only if it is still alive. It
 * returns to the title after ShowLength frames or on shot, bomb or slow. The stage select waits
 * WaitLength frames and takes up, down and a decision. It then runs another WaitLength frames
 * under a fader fade before Move returns false.
 */
#include "game/flow/ranking.h"

#include <algorithm>

#include "game/core/padmap.h"
#include "libgame/font.h"
#include "libgame/texture.h"

CDisplayRanking::CDisplayRanking() {
  const float r = Game->Random();
  if (auto* background = new CBGControler()) {
    Background = TaskHandle<CBGControler>(background);
    // With r = 0.5 this is 6 + int(2.5), which gives background 8.
    background->Change(6 + int(5 * r));
  }
}

CDisplayRanking::~CDisplayRanking() {
  if (CBGControler* background = Background.Get()) {
    background->Clear();
    background->Deactivate();
  }
}

void CDisplayRanking::Update() {
  const PAD_STATE& pad = *Game->GetPad();
  ShowCount += 1;
  if (IsPadHeld(pad, PAD_SHOT) || IsPadHeld(pad, PAD_BOMB) || IsPadHeld(pad, PAD_SLOW) ||
      ShowCount > ShowLength) {
    SetNextScene(SCENE_TITLE);
    StartFadeOut();
  }
}

void CDisplayRanking::Draw() {
  const D3DCOLOR opaque = GreyTint(Brightness);
  Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, 0xC4000000u);
  Game->TX_9105->DrawRect(47, 65, 0, 0, 256, 64, 0, opaque);
  const SAVE_HEADER& header = Game->GameSystem->SaveData->Header;
  for (int k = 0; k < 3; ++k) {
    const float y = 130 + 100.0f * k;
    Game->TX_9105->DrawRect(50, y, 0, 64.0f * (k + 1), 128, 64, 0, opaque);
    Game->TX_9105->DrawRect(100, y + 35, 128, 64, 128, 64, 0, opaque);
    // Row k shows HiScore[2 * k], so only entries 0, 2 and 4 appear.
    ScoreCounter.Set(header.HiScore[2 * k]);
    Game->NumberFont[2]->DrawString(ScoreCounter.GetText(), 210, y + 44, opaque);
  }
}

bool CSelectStage::Move() {
  const PAD_STATE& pad = *Game->GetPad();
  Frame += 1;
  if (Frame >= WaitLength) {
    if (Count != 0) Count += 1;
    // Count starts at 1 on a decision and grows each frame, so Move returns false 60 frames after
    // the decision.
    if (Count > WaitLength) return false;
    if (!KeyHeld) {
      if (IsPadHeld(pad, PAD_UP)) Cursor = std::max(Cursor - 1, 0);
      if (IsPadHeld(pad, PAD_DOWN)) Cursor = std::min(Cursor + 1, 4);
      const bool bomb = IsPadHeld(pad, PAD_BOMB);
      if (IsPadHeld(pad, PAD_SHOT) || IsPadHeld(pad, PAD_SLOW) || bomb) {
        Count = 1;
        Game->Fader->FadeOutIn(WaitLength);
        Game->PlaySound(20);
        if (bomb) Cursor = Cancelled;
      }
    }
    if (Cursor != PrevCursor) Game->PlaySound(14);
    PrevCursor = Cursor;
  }
  KeyHeld = IsPadHeld(pad, PAD_UP) || IsPadHeld(pad, PAD_DOWN) || IsPadHeld(pad, PAD_SHOT) ||
            IsPadHeld(pad, PAD_BOMB) || IsPadHeld(pad, PAD_SLOW);
  return true;
}

void CSelectStage::Draw() {
  const int32_t brightness = Game->Fader->GetBrightness();
  int alpha = 255;
  if (Frame < WaitLength) {
    alpha = int(Frame / 60.0f * 255);
  } else if (Count != 0) {
    // Fades from 250 at Count 1 down to 0 at Count 60; the max below keeps a later Count from
    // going negative.
    alpha = int((60 - Count) / 60.0f * 255);
  }
  const uint32_t grey = uint32_t(brightness) * 0x010101u;
  if (CTexture* backdrop = Game->StageSelectTexture[0]) backdrop->DrawWhole(0, 0, 0xFF000000u + grey);
  for (int i = 0; i < 5; ++i) {
    if (CTexture* line = Game->StageSelectTexture[Cursor == i ? 6 + i : 1 + i]) {
      line->DrawWhole(130, 100 + 70.0f * i, uint32_t(std::max(alpha, 0)) * 0x1000000u + grey);
    }
  }
}
