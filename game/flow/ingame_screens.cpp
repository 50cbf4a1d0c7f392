/*
 * Implements the screens that open over play: pause, continue, game over and the stage clear
 * tally. Each is driven through Move, which counts its own frames, reads the pad, reports an
 * outcome through SetResult where it has one, and drops Alive to close; Draw only reads that
 * state. Pause uses the game's pause, while continue and clear freeze the play for their life.
 * Game over and clear start fader fades at fixed frames. Coordinates are in the 800 x 600 screen.
 */
#include "game/flow/ingame_screens.h"

#include <algorithm>

#include "game/core/padmap.h"
#include "game/objects/effects_particles.h"
#include "libgame/font.h"
#include "libgame/texture.h"

namespace {

// True only on the frame a button goes down, comparing this frame's pad with the last frame's.
bool Pressed(int n) { return IsPadPressed(*Game->GetPad(), *Game->GetPrevPad(), n); }

void DarkenScreen(D3DCOLOR colour) { Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, colour); }

// A menu item of TX_9000: source rectangle and place.
struct ITEM_RECT {
  float SrcX, SrcY, W, H, X, Y;
};
// Indexed by Choice. Item 0 is always drawn; items 1 to 3 appear only when the pause is not
// resume-only.
constexpr ITEM_RECT kPauseItems[4] = {{280, 32, 160, 32, 450, 420},
                                      {280, 0, 90, 32, 450, 470},
                                      {128, 452, 256, 32, 450, 501.25f},
                                      {128, 420, 150, 32, 450, 532.5f}};

void DrawItem(const ITEM_RECT& item, D3DCOLOR colour) {
  Game->TX_9000->DrawRect(item.X, item.Y, item.SrcX, item.SrcY, item.W, item.H, 0, colour);
}

}  // namespace

// The sound and Pause happen at construction, so the game is paused before the first Move.
CPause::CPause(uint8_t resumeOnly) : ResumeOnly(resumeOnly) {
  Game->PlaySound(28);
  Game->Pause();
}

bool CPause::Move() {
  if (!Alive) return false;
  OpenCount += 1;
  // Input waits until the opening fade is done and stops once closing starts. The pause button
  // closes only while the game reports paused; shot closes with the current choice.
  if (OpenCount > FadeLength && CloseCount == 0) {
    if (Game->IsPaused() && Pressed(PAD_PAUSE)) CloseCount += 1;
    if (!ResumeOnly) {
      if (Pressed(PAD_UP)) {
        Game->PlaySound(14);
        // Up and down wrap across the four choices: up from 0 goes to 3, and down from 3 goes to
        // 0.
        Choice = Choice == 0 ? 3 : Choice - 1;
      }
      if (Pressed(PAD_DOWN)) {
        Game->PlaySound(14);
        Choice = Choice == 3 ? 0 : Choice + 1;
      }
    }
    if (Pressed(PAD_SHOT)) CloseCount += 1;
  }
  // Once a press has started it, CloseCount rises by one a frame. Past FadeLength it is held at
  // FadeLength, so Draw's closing fade ends at zero alpha, and only then does the game unpause.
  if (CloseCount > 0) {
    CloseCount += 1;
    if (CloseCount > FadeLength) {
      CloseCount = FadeLength;
      Alive = 0;
      Game->Unpause();
    }
  }
  // The choice is reported every frame, not only at the close, so the result holds the final
  // choice once Alive drops.
  SetResult({Choice, 0, 0});
  KeyHeld = GetPadByte(*Game->GetPad(), PAD_PAUSE);
  return true;
}

void CPause::Draw() {
  int a = std::min(OpenCount, FadeLength);
  // While closing, resume fades down from FadeLength, and the other choices use twice CloseCount.
  if (CloseCount > 0) a = Choice != 0 ? 2 * CloseCount : FadeLength - CloseCount;
  float f = a / 30.0f;
  D3DCOLOR backdrop = uint32_t(int(f * 127)) << 24;
  D3DCOLOR normal = (uint32_t(int(f * 127)) << 24) | 0xFFFFFFu;
  D3DCOLOR lit = (uint32_t(int(f * 255)) << 24) | 0xFFFFFFu;
  DarkenScreen(backdrop);
  if (CloseCount > 0) {
    // During the close, the second backdrop and every item use the fade of FadeLength -
    // CloseCount. At f 1, plain items stand at alpha 127 and lit ones at 255.
    f = (FadeLength - CloseCount) / 30.0f;
    backdrop = uint32_t(int(f * 127)) << 24;
    normal = (uint32_t(int(f * 127)) << 24) | 0xFFFFFFu;
    lit = (uint32_t(int(f * 255)) << 24) | 0xFFFFFFu;
  }
  DarkenScreen(backdrop);
  Game->TX_9000->DrawRect(400, 377.5f, 128, 0, 128, 32, 0, lit);
  DrawItem(kPauseItems[0], normal);
  if (!ResumeOnly) {
    for (int i = 1; i < 4; ++i) DrawItem(kPauseItems[i], normal);
  }
  if (Choice >= 0 && Choice < 4) DrawItem(kPauseItems[Choice], lit);
  // The line at the foot follows Choice: its source row is 64 + 32 times Choice, so choice 2 reads
  // from row 128.
  Game->TX_9000->DrawRect(456.25f, 563.75f, 280, 64.0f + 32 * Choice, 180, 32, 0, lit);
}

CContinue::CContinue() {
  // With no credits left, the screen closes on its first Move with result 0.
  NoCredit = Game->GameSystem->GetCredits() > 0 ? 0 : 1;
  Game->Freeze();
}

CContinue::~CContinue() { Game->Unfreeze(); }

bool CContinue::Move() {
  if (!Alive) return false;
  OpenCount += 1;
  if (NoCredit) {
    Alive = 0;
    SetResult({0, 0, 0});
    return true;
  }
  if (!Decided) {
    const PAD_STATE& pad = *Game->GetPad();
    PrevCursor = Selection;
    // Left and right are read as held, not pressed; Selection 0 is the option that accepts the
    // continue.
    if (IsPadHeld(pad, PAD_LEFT)) {
      Selection = 0;
    } else if (IsPadHeld(pad, PAD_RIGHT)) {
      Selection = 1;
    }
    if (Selection != PrevCursor) Game->PlaySound(20);
    if (Pressed(PAD_SHOT)) {
      Game->PlaySound(20);
      Game->Fader->FadeOutIn(60);
      if (Selection == 0) {
        // The burst is placed by the credit count before UseCredit takes one: with 2 credits it
        // stands at x 136.
        const float x = Game->GameSystem->GetCredits() * 40 + 56;
        for (int i = 0; i < 30; ++i) {
          const float lifeFactor = Game->Random();
          const float angle = Game->Random();
          const float speed = Game->Random() * 2;
          new CSplite01(85, x, 466, speed, angle, 120, lifeFactor);
        }
        Accepted = 1;
        Game->GameSystem->UseCredit();
      }
      Decided = 1;
    }
  }
  if (Decided) {
    EndCount += 1;
    // The screen stays 61 frames after the decision before it closes, reporting Accepted each
    // frame.
    if (EndCount > 60) Alive = 0;
  }
  SetResult({Accepted, 0, 0});
  return true;
}

void CContinue::Draw() {
  // Alpha rises over 60 frames. Both options draw at half alpha, and the selected one is drawn
  // again at full over its half-alpha copy.
  const float t = OpenCount < 60 ? OpenCount / 60.0f : 1.0f;
  const int a = int(t * 255);
  const int b = Game->Fader->GetBrightness();
  const D3DCOLOR full = AlphaOverGrey(a, b);
  const D3DCOLOR half = AlphaOverGrey(a / 2, b);
  DarkenScreen(uint32_t(a / 2) << 24);
  CSpriteSheet* sheet = Game->TX_9000;
  sheet->DrawRect(323.75f, 266.25f, 128, 256, 128, 28, 0, full);
  sheet->DrawRect(283.75f, 336.25f, 128, 288, 128, 28, 0, half);
  sheet->DrawRect(472.5f, 336.25f, 128, 320, 128, 28, 0, half);
  if (Selection == 0) {
    sheet->DrawRect(283.75f, 336.25f, 128, 288, 128, 28, 0, full);
  } else {
    sheet->DrawRect(472.5f, 336.25f, 128, 320, 128, 28, 0, full);
  }
  sheet->DrawRect(12.5f, 562.5f, 128, 384, 128, 28, 0, full);
  // One icon per remaining credit, 40 design units apart and scaled by 1.25.
  for (int i = 0; i < Game->GameSystem->GetCredits(); ++i) {
    sheet->DrawRect((i * 40 + 80) * 1.25f, 562.5f, 128, 352, 128, 28, 0, full);
  }
}

// The high score for the current route is stored as soon as the screen is made.
CGameOver::CGameOver() { Game->GameSystem->StoreHiScore(Game->GetRoute()); }

bool CGameOver::Move() {
  if (!Alive) return false;
  OpenCount += 1;
  if (OpenCount == 240) Game->Fader->FadeOutIn(60);
  // The test is for equality, so the scene ends on exactly frame Length.
  if (OpenCount == Length) Alive = 0;
  return true;
}

void CGameOver::Draw() {
  if (OpenCount > 120) {
    Game->TX_9000->DrawRect(325, 284, 128, 36, 148, 32, 0, GreyTint(Game->Fader->GetBrightness()));
  }
}

CClear::CClear() {
  Game->Freeze();
  Game->RequestMusicStop();
  Game->Fader->FadeOutIn(60);
  Score = Game->GameSystem->GetScore();
  Lives = Game->GameSystem->GetLives();
  Rate = Game->GameSystem->GetRate();
  // Worked out in 64 bits: a long game's total passes 32 bits.
  const int64_t total = int64_t(Lives) * 100000 + Score + int64_t(Rate) * 1000;
  // Lives 3, score 1234000 and rate 55 give 300000 + 1234000 + 55000 = 1589000, then clamped to 0
  // through TotalLimit.
  Total = int32_t(std::clamp<int64_t>(total, 0, TotalLimit));
}

CClear::~CClear() {
  // The score becomes the clear total only when the screen is destroyed.
  Game->GameSystem->SetScore(Total);
  Game->Unfreeze();
}

// Ranks are the odd cells of TX_9002, and the even cells hold the labels; a total of 1589000 gives
// cell 3.
int CClear::RankCell(int32_t total) {
  if (total < 10000) return 1;
  if (total < 5000000) return 3;
  if (total < 10000000) return 5;
  if (total < 15000000) return 7;
  if (total < 25000000) return 9;
  if (total < 35000000) return 11;
  return 13;
}

bool CClear::Move() {
  if (!Alive) return false;
  OpenCount += 1;
  for (int k = 0; k < 10; ++k) {
    // Item k appears after frame 100 + 20k, so the first label shows at 101 and the rank at 281.
    // Draw shows labels on even k and their figures on odd k.
    if (OpenCount > 100 + 20 * k) Shown[k] = 1;
  }
  if (OpenCount == 60) Game->PlaySound(32);
  if (OpenCount == 120 || OpenCount == 160 || OpenCount == 200 || OpenCount == 240 || OpenCount == 280) {
    Game->PlaySound(29);
  }
  if (OpenCount == 460) Game->Fader->FadeOutIn(60);
  if (OpenCount > Length) Alive = 0;
  return true;
}

void CClear::Draw() {
  const int b = Game->Fader->GetBrightness();
  const D3DCOLOR full = GreyTint(b);
  const D3DCOLOR half = GreyTint(b / 2);
  if (OpenCount > 60) Game->TX_9004->DrawCellScale(0, 0, 0, 1.25f, 0, full);
  for (int k = 0; k < 10; k += 2) {
    if (Shown[k]) Game->TX_9002->DrawCell(93.75f, 133.75f + 40 * k, k, 0, full);
  }
  CBitmapFont* font = Game->NumberFont[4];
  if (Shown[1]) {
    ScoreCounter.Set(Score);
    font->DrawString(ScoreCounter.GetText(), 312.5f, 141.25f, full);
  }
  if (Shown[3]) {
    LivesCounter.Set(Lives);
    font->DrawString(LivesCounter.GetText(), 312.5f, 221.25f, full);
    font->DrawString(" x 100000", 362.5f, 221.25f, full);
  }
  if (Shown[5]) {
    RateCounter.Set(Rate);
    font->DrawString(RateCounter.GetText(), 312.5f, 301.25f, full);
    font->DrawStringShadow("x 1000", 477.5f, 301.25f, full, half);
  }
  if (Shown[7]) {
    ScoreCounter.Set(Total);
    font->DrawString(ScoreCounter.GetText(), 312.5f, 381.25f, full);
  }
  if (Shown[9]) Game->TX_9002->DrawCell(312.5f, 453.75f, RankCell(Total), 0, full);
}
