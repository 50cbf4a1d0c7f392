// The practice stage: one attempt at one boss phase with one life and one bomb, the chosen character
// entering from the left and a practice runner making the phase. When the ship is lost or the phase is
// over a panel offers a retry or the way back to the pattern select. Every attempt ends with the best
// score kept and the save file written.
#pragma once

#include <cstdint>

#include "game/flow/scene.h"

class CStageControler : public CSceneCommon {
 public:
  // Sets up the attempt on the play state's pattern at the play state's level.
  CStageControler();
  // Empties the play's lists, keeps the best score and saves.
  ~CStageControler() override;

  void Update() override;
  // The result panel.
  void Draw() override;

  enum : int32_t { CHOICE_RETRY = 0, CHOICE_BACK = 1 };
  // Frames the panel takes to fade in over the running game.
  static constexpr int32_t ResultFadeLength = 60;

  int32_t ResultCount = 0;
  uint8_t ResultShown = 0;
  int32_t Track = 0;
};

static_assert(FitsSlot<CStageControler, SceneSlotSize>);
