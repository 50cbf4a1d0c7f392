// The ending and the total result that close a story game. Both freeze the play while they show and end
// by clearing their alive flag; the story flow watches them.
#pragma once

#include <cstdint>

#include "game/core/hud.h"
#include "game/flow/scene.h"

// One caption of the ending: where it stands, its rectangle of TX_9103, and its length less 120 frames.
struct PANEL_DATA {
  int32_t X;
  int32_t Y;
  int32_t SrcX;
  int32_t SrcY;
  int32_t Width;
  int32_t Height;
  int32_t Frames;
};

// Eight captions, one after another, over a still background with its own music. Holding bomb skips to
// the end, except on the last caption, which always plays out with its own fade.
class CEnding : public CScene {
 public:
  // Freezes the play and asks for track 12.
  CEnding();
  ~CEnding() override;

  bool Move() override;
  void Draw() override;

  // x and y in 640 x 480 design units, stored times 1.25.
  void SetPanel(int32_t index, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                int32_t frames);

  static constexpr int32_t FadeLength = 60;
  // A caption's fades, in and out, on top of its Frames.
  static constexpr int32_t PanelExtra = 120;
  // Frames a skip runs before the ending is over.
  static constexpr int32_t SkipLength = 120;

  int32_t PanelFrame = 0;
  int32_t PanelLength = 0;
  int32_t PanelIndex = 0;
  int32_t PanelCount = 8;
  uint8_t Skipping = 0;
  int32_t SkipCount = 0;
  PANEL_DATA Panels[10] = {};
};

// The whole game in about eight seconds: the score, the boss phases ended at each level, the rate, the
// penalties of easier options and continues, and the final rate. Reads no input.
class CTotalResult : public CScene {
 public:
  // Freezes the play, stops the music and works out the rate.
  CTotalResult();
  ~CTotalResult() override;

  bool Move() override;
  void Draw() override;

  // The share in percent of the ended phases (one less) that ended at level 2 or above; 0 when at most
  // one phase ended.
  static int32_t RateOf(const int32_t (&count)[5]);
  // Penalty factors, none below 0.
  static int32_t LivesFactor(int32_t lives) { return lives > 3 ? lives - 3 : 0; }
  static int32_t BombsFactor(int32_t bombs) { return bombs > 2 ? bombs - 2 : 0; }
  static int32_t ContinueFactor(int32_t credits) { return credits < 3 ? 3 - credits : 0; }
  // The rate less 5, 3 and 10 per unit of the factors, not below 0.
  static int32_t FinalRateOf(int32_t rate, int32_t lives, int32_t bombs, int32_t credits);

  int32_t FrameCount = 0;
  int32_t DimStart = 380;
  int32_t Score = 0;
  int32_t Count[5] = {};
  int32_t Rate = 0;
  CDigitCounter PenaltyDigits{1};
  CDigitCounter CountDigits{3};
  CDigitCounter ScoreDigits{12};
};

static_assert(FitsSlot<CEnding, SceneSlotSize>);
static_assert(FitsSlot<CTotalResult, SceneSlotSize>);
