#include "game/core/hud.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/brakel.h"
#include "game/objects/syseffect.h"
#include "libgame/font.h"
#include "libgame/texture.h"

namespace {

constexpr D3DCOLOR Argb(int32_t a, int32_t r, int32_t g, int32_t b) {
  return D3DCOLOR(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
}
constexpr D3DCOLOR White(int32_t alpha) { return Argb(alpha, 255, 255, 255); }

// A caption or icon of the HUD sheet (TX_9000): its source rectangle.
struct HUD_PICTURE {
  float SrcX, SrcY, SrcW, SrcH;
};
constexpr HUD_PICTURE ScoreCaption{0, 0, 128, 32};
constexpr HUD_PICTURE HiScoreCaption{0, 32, 128, 64};
constexpr HUD_PICTURE RateCaption{0, 192, 128, 32};
constexpr HUD_PICTURE LivesCaption{0, 128, 128, 32};
constexpr HUD_PICTURE LifeIcon{0, 224, 128, 32};
constexpr HUD_PICTURE BombsCaption{0, 160, 128, 32};
constexpr HUD_PICTURE BombIcon{0, 256, 128, 32};
constexpr HUD_PICTURE BonusCaption{0, 96, 128, 32};
constexpr HUD_PICTURE TimeCaption{0, 320, 128, 37};
constexpr float IconSpacing = 18;

void DrawHudPicture(const HUD_PICTURE& p, float x, float y, D3DCOLOR colour) {
  Game->TX_9000->DrawRect(x, y, p.SrcX, p.SrcY, p.SrcW, p.SrcH, 0, colour);
}

void DrawCounter(int32_t digits, int32_t value, float x, float y, D3DCOLOR colour) {
  CDigitCounter counter(digits);
  counter.Set(value);
  Game->NumberFont[0]->DrawString(counter.GetText(), x, y, colour);
}

void SetDestBlend(DWORD blend) { Game->Device->SetRenderState(D3DRS_DESTBLEND, blend); }

// Where a title picture comes from: its sheet and source rectangle.
struct TITLE_PICTURE {
  CSpriteSheet* Sheet;
  float SrcX, SrcY, SrcW, SrcH;

  void Draw(float x, float y, int32_t alpha) const { Sheet->DrawRect(x, y, SrcX, SrcY, SrcW, SrcH, 0, White(alpha)); }
};

// Pictures A, B and C of a phase's title: the first set of sheets for ids below 128, the second above; the
// picture is in column g of its sheet and in row r counted from 1.
struct TITLE_PICTURES {
  TITLE_PICTURE A, B, C;
};
TITLE_PICTURES TitlePicturesOf(int32_t id) {
  CSpriteSheet* const* sheets = Game->TitleSheets + (id < 128 ? 0 : 3);
  const float g = float(id % 128 / 32);
  const float r = float(id % 32 + 1);
  return {{sheets[0], 512 * g, 64 * r, 512, 64}, {sheets[1], 512 * g, 48 * r, 512, 48},
          {sheets[2], 256 * g, 32 * r, 256, 32}};
}

// Fades run by a single-precision fraction t of 30 frames; the alpha is 255 t truncated.
float FadeFraction(int32_t f, int32_t start) { return float(f - start) / 30.0f; }
int32_t AlphaOf(float t) { return int32_t(255.0f * t); }

constexpr float AX = 110, AY = 150;
constexpr float BX = 144, BY = 287.5f;
constexpr float CX = 280, CY = 256.25f;
constexpr float BottomX = 360, BottomY = 556.25f;

}  // namespace

CDigitCounter::CDigitCounter(int32_t digits) : Digits(std::clamp(digits, 1, MaxDigits)) {}

void CDigitCounter::Sub(int32_t n) { Value = std::max(Value - n, 0); }

std::string_view CDigitCounter::GetText() {
  std::snprintf(Work.data(), Work.size(), "%030d", Value);
  std::memcpy(Text.data(), Work.data() + (MaxDigits - Digits), size_t(Digits));
  return {Text.data(), size_t(Digits)};
}

CSystemLyric::CSystemLyric(int32_t y) {
  Y = float(y);
  X = -1024.0f * Game->Random();
  Speed = 1.0f + 2.0f * Game->Random();
}

bool CSystemLyric::Move() {
  Count += 1;
  Phase = float(Count % 60) / 60.0f;
  X -= Speed;
  if (Count < 60) {
    Alpha = int32_t(255.0f * Phase);
  } else if (Count > 180) {
    Alpha = int32_t(255.0f * (1.0f - Phase));
  } else {
    Alpha = 255;
  }
  return Count < Lifetime;
}

// Three copies side by side cover at least 2048 pixels right of the band's left edge, so the band spans
// the screen for its whole life.
void CSystemLyric::Draw() {
  for (int k = 0; k < 3; ++k) {
    Game->TX_9004->DrawRectScaleXY(X + 1024.0f * float(k), Y, 1024, 640, 1024, 40, 1, 1, 0, White(Alpha));
  }
}

void CGameSystem::Draw() {
  if (!IsHudShown()) return;
  const int32_t b = Game->Fader->GetBrightness();
  const D3DCOLOR grey = Argb(255, b, b, b);

  DrawHudPicture(ScoreCaption, 15, 10, grey);
  DrawCounter(10, GetScore(), 90, 16, grey);
  DrawHudPicture(HiScoreCaption, 560, 10, grey);
  DrawCounter(10, GetHiScore(), 620, 16, grey);
  DrawHudPicture(RateCaption, 3, 42, grey);
  DrawCounter(8, GetRate(), 22, 39, grey);
  DrawHudPicture(LivesCaption, 0, 558, grey);
  for (int32_t k = 0; k < GetLives() - 1; ++k) DrawHudPicture(LifeIcon, 50 + IconSpacing * float(k), 563, grey);
  DrawHudPicture(BombsCaption, 0, 580, grey);
  for (int32_t k = 0; k < GetBombs(); ++k) DrawHudPicture(BombIcon, 51 + IconSpacing * float(k), 586, grey);
  if (GetBonus() > 0) {
    DrawHudPicture(BonusCaption, 565, 39, grey);
    DrawCounter(8, GetBonus(), 635, 39, grey);
  }
  if (GetTimer() > 0) {
    DrawHudPicture(TimeCaption, 412, 34, grey);
    DrawCounter(5, GetTimer(), 472, 39, grey);
  }
  if (GetPhaseFrames() > 0) DrawBossTitle();
  Game->TX_9000->DrawRect(4, 63, 128, float(32 * (GetLevel() + 3)), 128, 32, 0, grey);
}

// The title of a boss phase, by the frames since the phase began: bands across the screen, picture A
// sliding in, B and C fading in beside it, all three fading out in a burst of particles, and B settling
// at the bottom of the screen, where it stays in normal blending until the phase ends. Everything up to
// the settling is additive light.
void CGameSystem::DrawBossTitle() {
  using namespace BossTitle;
  const int32_t f = GetPhaseFrames();
  const TITLE_PICTURES title = TitlePicturesOf(GetPhaseId());
  // The bands and the burst are made once per frame the play state reached, not once per drawing of it.
  const bool effectDue = IsTitleEffectDue() && (f == TITLE_BANDS_FRAME || f == TITLE_BURST_FRAME);
  if (effectDue) ClearTitleEffectDue();

  SetDestBlend(D3DBLEND_ONE);
  if (f < SlideFrame) {
    if (effectDue && f == TITLE_BANDS_FRAME) {
      for (int32_t i = 0; i < BandCount; ++i) new CSystemLyric(40 * i);
    }
  } else if (f < ShowFrame) {
    const float t = FadeFraction(f, SlideFrame);
    title.A.Draw(80 + 30 * t, AY, AlphaOf(t));
  } else if (f < HoldFrame) {
    const int32_t alpha = AlphaOf(FadeFraction(f, ShowFrame));
    title.A.Draw(AX, AY, 255);
    title.B.Draw(BX, BY, alpha);
    title.C.Draw(CX, CY, alpha);
  } else if (f < TITLE_BURST_FRAME) {
    title.A.Draw(AX, AY, 255);
    title.B.Draw(BX, BY, 255);
    title.C.Draw(CX, CY, 255);
  } else if (f < BottomFrame) {
    const int32_t alpha = AlphaOf(1.0f - FadeFraction(f, TITLE_BURST_FRAME));
    title.A.Draw(AX, AY, alpha);
    title.B.Draw(BX, BY, alpha);
    title.C.Draw(CX, CY, alpha);
  } else if (f < SettledFrame) {
    title.B.Draw(BottomX, BottomY, AlphaOf(FadeFraction(f, BottomFrame)));
  } else {
    SetDestBlend(D3DBLEND_INVSRCALPHA);
    title.B.Draw(BottomX, BottomY, 255);
  }
  if (effectDue && f == TITLE_BURST_FRAME) {
    for (int32_t i = 0; i < ParticleCount; ++i) new CSysEffect01(400, 307.5f, 10);
  }
  SetDestBlend(D3DBLEND_INVSRCALPHA);
}

void CBrakel::DrawNumber(int32_t x, int32_t y, int32_t digits, int32_t value) {
  DrawCounter(digits, value, float(x), float(y), White(255));
}
