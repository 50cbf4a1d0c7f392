// The ending and the total result that close a story game. For now each ends at its first move, so that the
// story flow goes on to the game-over screen.
#pragma once

#include "game/flow/scene.h"

class CEnding : public CScene {
 public:
  bool Move() override { return false; }
};

class CTotalResult : public CScene {
 public:
  bool Move() override { return false; }
};

static_assert(FitsSlot<CEnding, SceneSlotSize>);
static_assert(FitsSlot<CTotalResult, SceneSlotSize>);
