// Background effects: the ship's exhaust and the dark overlay of slowed time. Their list is drawn right
// after the backgrounds, so both lie behind every game object.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"

class CBGEffect : public CMover {
 public:
  TASK_FAMILY_ALLOCATION(Game->BGEffectList.get())

  CBGEffect(float x, float y) : CMover(Game->BGEffectList.get(), x, y, 0) {}

  int32_t Age = 0;
};

// One exhaust particle: it flies away from the direction being steered, shrinks and turns from white to
// yellow. It ages by the game step but moves by frames, so slowed time doubles its trail.
class CBGEffect01 : public CBGEffect {
 public:
  CBGEffect01(float x, float y, int32_t exhaustKind);

  bool Move() override;
  void Draw() override;

  int32_t ExhaustKind;
  int32_t Life = 180;
  float VX;
  float VY;
};

// Black at alpha 96 over the whole play area while time runs slowed without a bomb.
class CBGEffect02 : public CBGEffect {
 public:
  CBGEffect02() : CBGEffect(0, 0) {}

  bool Move() override;
  void Draw() override;
};

static_assert(FitsSlot<CBGEffect01, BGEffectSlotSize>);
static_assert(FitsSlot<CBGEffect02, BGEffectSlotSize>);
