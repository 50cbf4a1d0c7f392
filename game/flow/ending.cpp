/*
 * Plays the ending captions and then the staged tally of the whole game, both from constant tables
 * in 640 x 480 design units that are scaled by 1.25 when stored or drawn. CEnding copies its
 * caption table into Panels at construction; Move steps one caption at a time while Draw fades and
 * slides the current one. CTotalResult reads the score and per-level counts once in its
 * constructor. Its Move drives sounds and the close by frame number, while its Draw reveals each
 * figure once FrameCount passes that figure's threshold. The penalty factors are read again on
 * each Draw from the save header and the credits left.
 */
#include "game/flow/ending.h"

#include <algorithm>

#include "game/core/padmap.h"
#include "game/core/savedata.h"
#include "game/core/system.h"
#include "libgame/font.h"
#include "libgame/texture.h"

namespace {

// A caption in design units.
struct PANEL_ROW {
  // Frames is the caption's standing time only; CEnding adds PanelExtra on top for its fade in and
  // fade out.
  int32_t X, Y, SrcX, SrcY, Width, Height, Frames;
};
// Rows play in this order: the first caption stands 180 frames, the last 240, and the six between
// 90 each.
constexpr PANEL_ROW kPanels[8] = {
    {.X = 84, .Y = 208, .SrcX = 0, .SrcY = 640, .Width = 512, .Height = 128, .Frames = 180},
    {.X = 20, .Y = 100, .SrcX = 0, .SrcY = 0, .Width = 512, .Height = 128, .Frames = 90},
    {.X = 380, .Y = 120, .SrcX = 0, .SrcY = 128, .Width = 512, .Height = 128, .Frames = 90},
    {.X = 50, .Y = 260, .SrcX = 0, .SrcY = 256, .Width = 512, .Height = 128, .Frames = 90},
    {.X = 250, .Y = 220, .SrcX = 512, .SrcY = 128, .Width = 512, .Height = 128, .Frames = 90},
    {.X = 180, .Y = 330, .SrcX = 0, .SrcY = 512, .Width = 512, .Height = 128, .Frames = 90},
    {.X = 134, .Y = 208, .SrcX = 0, .SrcY = 768, .Width = 512, .Height = 128, .Frames = 90},
    {.X = 228, .Y = 392, .SrcX = 0, .SrcY = 896, .Width = 512, .Height = 128, .Frames = 240},
};

// A label of TX_9106: its rectangle and its place in design units.
struct LABEL_ROW {
  float SrcX, SrcY, Width, Height, X, Y;
};
// Every label is drawn on every Draw, so the labels stand from the first frame and only the
// figures beside them are staged.
constexpr LABEL_ROW kLabels[13] = {
    {.SrcX = 0, .SrcY = 0, .Width = 320, .Height = 128, .X = 45, .Y = 65},        // heading
    {.SrcX = 0, .SrcY = 128, .Width = 192, .Height = 64, .X = 45, .Y = 165},      // score
    {.SrcX = 192, .SrcY = 128, .Width = 192, .Height = 64, .X = 45, .Y = 205},    // phases ended
    {.SrcX = 0, .SrcY = 192, .Width = 128, .Height = 64, .X = 75, .Y = 245},      // level 0
    {.SrcX = 128, .SrcY = 192, .Width = 128, .Height = 64, .X = 95, .Y = 275},    // level 1
    {.SrcX = 256, .SrcY = 192, .Width = 128, .Height = 64, .X = 75, .Y = 305},    // level 2
    {.SrcX = 384, .SrcY = 192, .Width = 128, .Height = 64, .X = 95, .Y = 335},    // level 3
    {.SrcX = 0, .SrcY = 448, .Width = 192, .Height = 64, .X = 75, .Y = 365},      // level 4
    {.SrcX = 0, .SrcY = 256, .Width = 192, .Height = 64, .X = 45, .Y = 415},      // rate
    {.SrcX = 192, .SrcY = 256, .Width = 192, .Height = 64, .X = 345, .Y = 215},   // lives penalty
    {.SrcX = 0, .SrcY = 320, .Width = 192, .Height = 64, .X = 345, .Y = 255},     // bombs penalty
    {.SrcX = 192, .SrcY = 320, .Width = 128, .Height = 64, .X = 345, .Y = 295},   // continue penalty
    {.SrcX = 320, .SrcY = 320, .Width = 192, .Height = 64, .X = 345, .Y = 375},   // final rate
};

// A penalty line: from which frame on, its weight label and where, and where its factor stands.
struct PENALTY_ROW {
  int32_t After;
  LABEL_ROW Label;
  float FactorX, FactorY;
};
// After rises from row to row, which lets Draw stop at the first row whose frame has not come yet.
constexpr PENALTY_ROW kPenalties[3] = {
    {.After = 200, .Label = {.SrcX = 0, .SrcY = 384, .Width = 128, .Height = 64, .X = 527, .Y = 215},
     .FactorX = 590, .FactorY = 223},
    {.After = 220, .Label = {.SrcX = 128, .SrcY = 384, .Width = 128, .Height = 64, .X = 527, .Y = 255},
     .FactorX = 590, .FactorY = 263},
    {.After = 240, .Label = {.SrcX = 256, .SrcY = 384, .Width = 128, .Height = 64, .X = 508, .Y = 295},
     .FactorX = 590, .FactorY = 303},
};

// Background art is made for 640 x 480.
constexpr float kDesignScale = 1.25f;

// Only the place is scaled; the source rectangle stays in texture pixels.
void DrawLabel(const LABEL_ROW& label, D3DCOLOR colour) {
  Game->TX_9106->DrawRect(label.X * kDesignScale, label.Y * kDesignScale, label.SrcX, label.SrcY, label.Width,
                          label.Height, 0, colour);
}

void DrawFigure(std::string_view text, float x, float y, D3DCOLOR colour) {
  Game->NumberFont[4]->DrawString(text, x * kDesignScale, y * kDesignScale, colour);
}

}  // namespace

// Only the first PanelCount of the ten slots are filled. The first caption's length is set here
// because Move compares against PanelLength before any caption has advanced.
CEnding::CEnding() {
  Game->Freeze();
  Game->RequestMusic(12);
  for (int32_t i = 0; i < PanelCount; ++i) {
    const PANEL_ROW& row = kPanels[i];
    SetPanel(i, row.X, row.Y, row.SrcX, row.SrcY, row.Width, row.Height, row.Frames);
  }
  PanelLength = Panels[0].Frames + PanelExtra;
}

CEnding::~CEnding() { Game->Unfreeze(); }

void CEnding::SetPanel(int32_t index, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t width,
                       int32_t height, int32_t frames) {
  // The int conversion truncates the scaled value: x 17 gives 21.25, stored as 21.
  Panels[index] = {int32_t(x * 1.25), int32_t(y * 1.25), srcX, srcY, width, height, frames};
}

bool CEnding::Move() {
  if (!Alive) return false;
  // A caption advances once PanelFrame passes PanelLength, so the first caption (Frames 180,
  // length 300) gives way at frame 301. Past the last caption Alive drops and Draw shows nothing.
  PanelFrame += 1;
  if (PanelFrame > PanelLength) {
    PanelIndex += 1;
    if (PanelIndex < PanelCount) {
      PanelLength = Panels[PanelIndex].Frames + PanelExtra;
      PanelFrame = 0;
    } else {
      Alive = 0;
    }
  }
  // Skip frames are counted only while an earlier caption shows: holding bomb latches Skipping,
  // the fader starts at SkipCount 60 and Alive drops at 121. On the last caption the fader starts
  // 60 frames before its end instead.
  const int32_t last = PanelCount - 1;
  if (PanelIndex < last) {
    if (Skipping) {
      SkipCount += 1;
      if (SkipCount == FadeLength) Game->Fader->FadeOutIn(FadeLength);
      if (SkipCount > SkipLength) Alive = 0;
    } else if (IsPadHeld(*Game->GetPad(), PAD_BOMB)) {
      Skipping = 1;
    }
  } else if (PanelIndex == last && PanelFrame == PanelLength - FadeLength) {
    Game->Fader->FadeOutIn(FadeLength);
  }
  return true;
}

void CEnding::Draw() {
  if (PanelIndex >= PanelCount) return;
  const PANEL_DATA& panel = Panels[PanelIndex];
  float f = 1;
  // f rises from 0 to 1 over the first FadeLength frames and falls back over the last ones; with
  // PanelLength 300 at frame 270, f is 0.5.
  if (PanelFrame < FadeLength) {
    f = float(PanelFrame) / FadeLength;
  } else if (PanelLength - PanelFrame < FadeLength) {
    f = float(PanelLength - PanelFrame) / FadeLength;
  }
  const int32_t g = Game->Fader->GetBrightness();
  Game->TX_9004->DrawCellScale(0, 0, 6, kDesignScale, 0, GreyTint(g));
  // The caption slides right as it brightens, from X - 40 at f 0 to X - 10 at f 1. Alpha follows
  // f, and the fader's brightness greys it.
  Game->TX_9103->DrawRect(float(panel.X) - 40 + 30 * f, float(panel.Y), float(panel.SrcX), float(panel.SrcY),
                          float(panel.Width), float(panel.Height), 0, AlphaOverGrey(int32_t(255 * f), g));
}

CTotalResult::CTotalResult() {
  Game->Freeze();
  Game->RequestMusicStop();
  const CGameSystem& system = *Game->GameSystem;
  // Score, counts and rate are caught once here, so later changes in the game system don't reach
  // the tally.
  Score = system.GetScore();
  for (int i = 0; i < 5; ++i) Count[i] = system.GetTotalCount(i);
  Rate = RateOf(Count);
}

CTotalResult::~CTotalResult() { Game->Unfreeze(); }

int32_t CTotalResult::RateOf(const int32_t (&count)[5]) {
  // Counts {2, 3, 4, 1, 0} give high 5 and divisor 9, so 55.5 percent truncates to 55.
  const double high = double(count[2]) + count[3] + count[4];
  const double divisor = double(count[0]) + count[1] + high - 1;
  // With exactly one phase the quotient is no number at all.
  if (divisor == 0) return 0;
  const float rate = float(high * 100 / divisor);
  return int32_t(rate);
}

int32_t CTotalResult::FinalRateOf(int32_t rate, int32_t lives, int32_t bombs, int32_t credits) {
  // Lives 5, bombs 3 and one credit left give factors 2, 1 and 2, a penalty of 10 + 3 + 20 = 33. A
  // rate of 55 then ends at 22, and a penalty above the rate gives 0.
  const int32_t penalty = 5 * LivesFactor(lives) + 3 * BombsFactor(bombs) + 10 * ContinueFactor(credits);
  return std::max(rate - penalty, 0);
}

bool CTotalResult::Move() {
  if (!Alive) return false;
  FrameCount += 1;
  // One sound opens the tally at frame 20, before the first figure shows.
  if (FrameCount == 20) Game->PlaySound(32);
  // Every 20 frames from 40 to 220, and 260: the continue line at 240 and the final rate at 280 come silently.
  if (FrameCount >= 40 && FrameCount <= 260 && FrameCount % 20 == 0 && FrameCount != 240) Game->PlaySound(29);
  // With DimStart 380 the fader starts at 440, and Alive drops at frame 501.
  if (FrameCount == DimStart + 60) Game->Fader->FadeOutIn(60);
  if (FrameCount > DimStart + 120) {
    Game->RequestMusicStop();
    Alive = 0;
  }
  return true;
}

void CTotalResult::Draw() {
  float f = 1;
  // From DimStart the picture dims over 60 frames to 30 percent of the fader's brightness and
  // stays there: at frame 410, t is 0.5 and f is 0.65.
  if (FrameCount > DimStart) {
    const float t = std::min(float(FrameCount - DimStart) / 60, 1.0f);
    f = 0.3f + 0.7f * (1 - t);
  }
  const D3DCOLOR grey = GreyTint(int32_t(float(Game->Fader->GetBrightness()) * f));
  Game->TX_9004->DrawCellScale(0, 0, 2, kDesignScale, 0, grey);
  for (const LABEL_ROW& label : kLabels) DrawLabel(label, grey);

  // Each figure appears one frame after its threshold: the score at 41, the total of phases at 61,
  // the five levels at 81 to 161 in steps of 20, and the rate at 181.
  if (FrameCount > 40) {
    ScoreDigits.Set(Score);
    DrawFigure(ScoreDigits.GetText(), 213, 173, grey);
  }
  if (FrameCount > 60) {
    CountDigits.Set(Count[0] + Count[1] + Count[2] + Count[3] + Count[4]);
    DrawFigure(CountDigits.GetText(), 247, 213, grey);
  }
  // The thresholds rise with i, so the first level not yet due ends the loop.
  for (int i = 0; i < 5; ++i) {
    if (FrameCount <= 80 + 20 * i) break;
    DrawFigure(" x ", 195, 255.0f + 30 * i, grey);
    CountDigits.Set(Count[i]);
    DrawFigure(CountDigits.GetText(), 247, 253.0f + 30 * i, grey);
  }
  if (FrameCount > 180) {
    DrawFigure("%", 313, 426, grey);
    CountDigits.Set(Rate);
    DrawFigure(CountDigits.GetText(), 247, 423, grey);
  }
  // The options and the credits left are read on each Draw rather than kept, and the same values
  // feed the final rate below.
  const SAVE_HEADER& options = Game->GameSystem->SaveData->Header;
  const int32_t credits = Game->GameSystem->GetCredits();
  const int32_t factors[3] = {LivesFactor(options.Lives), BombsFactor(options.Bombs), ContinueFactor(credits)};
  for (int i = 0; i < 3; ++i) {
    const PENALTY_ROW& row = kPenalties[i];
    if (FrameCount <= row.After) break;
    DrawLabel(row.Label, grey);
    PenaltyDigits.Set(factors[i]);
    DrawFigure(PenaltyDigits.GetText(), row.FactorX, row.FactorY, grey);
  }
  // The final rate shows last, after all three penalty lines.
  if (FrameCount > 280) {
    CountDigits.Set(FinalRateOf(Rate, options.Lives, options.Bombs, credits));
    DrawFigure(CountDigits.GetText(), 477, 422, grey);
    DrawFigure("%", 547, 427, grey);
  }
}
