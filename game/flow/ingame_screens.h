// The overlays of a stage: the pause menu, the continue prompt, the game-over screen and the stage-clear
// tally. Each ends by clearing its alive flag; the pause choice and the continue answer stay in the task's
// result, where the owner's CTaskWatch reads them after the overlay has gone.
#pragma once

#include <cstdint>

#include "game/core/hud.h"
#include "game/flow/scene.h"

class CPause : public CScene {
 public:
  // Pauses the game from the next frame on. resumeOnly offers nothing but resume.
  explicit CPause(uint8_t resumeOnly);

  bool Move() override;
  void Draw() override;

  int32_t GetChoice() const { return Choice; }

  enum : int32_t { CHOICE_RESUME = 0, CHOICE_RESTART = 1, CHOICE_SELECT = 2, CHOICE_TITLE = 3 };
  // Frames without input after opening, and closing frames.
  static constexpr int32_t FadeLength = 30;

  int32_t OpenCount = 0;
  int32_t CloseCount = 0;
  int32_t Choice = CHOICE_RESUME;
  uint8_t ResumeOnly;
};

class CContinue : public CScene {
 public:
  // Freezes the play until it ends; without a continue left it ends at once with no.
  CContinue();
  ~CContinue() override;

  bool Move() override;
  void Draw() override;

  int32_t OpenCount = 0;
  int32_t Selection = 0;  // 0 yes, 1 no
  int32_t EndCount = 0;
  uint8_t Decided = 0;
  uint8_t NoCredit = 0;
  uint8_t Accepted = 0;
};

class CGameOver : public CScene {
 public:
  // Keeps the play's high score as the route's.
  CGameOver();

  bool Move() override;
  void Draw() override;

  static constexpr int32_t Length = 300;

  int32_t OpenCount = 0;
};

class CClear : public CScene {
 public:
  // Freezes the play, stops the music and works out the total.
  CClear();
  // The total becomes the score.
  ~CClear() override;

  bool Move() override;
  void Draw() override;

  static constexpr int32_t Length = 520;
  // What the tally shows and ranks stops here; the score itself stops at SetScore's cap.
  static constexpr int64_t TotalLimit = 2147483647;

  // The rank mark's cell for a total.
  static int RankCell(int32_t total);

  int32_t OpenCount = 0;
  uint8_t Shown[10] = {};
  int32_t Score = 0;
  int32_t Total = 0;
  int32_t Lives = 0;
  int32_t Rate = 0;
  CDigitCounter ScoreCounter{12};
  CDigitCounter RateCounter{6};
  CDigitCounter LivesCounter{2};
};

static_assert(FitsSlot<CPause, SceneSlotSize>);
static_assert(FitsSlot<CContinue, SceneSlotSize>);
static_assert(FitsSlot<CGameOver, SceneSlotSize>);
static_assert(FitsSlot<CClear, SceneSlotSize>);
