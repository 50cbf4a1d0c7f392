// The route select: the chosen character's first story route or its second, stored as the game's route.
// It makes no scene itself: whoever made it goes on once it has gone.
#pragma once

#include <cstdint>

#include "game/flow/scene.h"

class CRoutSelect : public CScene {
 public:
  // Stores the character's first route and opens the route flags of the live save header (not the file).
  CRoutSelect();

  bool Move() override;
  void Draw() override;

  static constexpr int32_t FadeFrames = 60;

  int32_t FrameCount = 0;
  int32_t EndCount = 0;
  int32_t Route = 0;
  int32_t Choice = 0;
  int32_t PrevChoice = 0;
  uint8_t Decided = 0;
};

static_assert(FitsSlot<CRoutSelect, SceneSlotSize>);
