// The route's epilogue. The story flow ends it again one frame after making it; for now it ends at its first
// move.
#pragma once

#include <cstdint>

#include "game/flow/scene.h"

class CEpilouge : public CScene {
 public:
  explicit CEpilouge(int32_t route) : Route(route) {}

  bool Move() override { return false; }

  int32_t Route;
};

static_assert(FitsSlot<CEpilouge, SceneSlotSize>);
