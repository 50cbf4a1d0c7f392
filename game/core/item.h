// The item family: the pick-ups of the play, collected by touching them with the ship. The base holds
// what score items and bouncing items share; their fields read differently in the two (see each).
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"

class CItem : public CMover {
 public:
  TASK_FAMILY_ALLOCATION(Game->ItemList.get())

  // At (x, y), depth -300, kind 6.
  CItem(float x, float y);

  // The ship asks every item to fly to it while the shot button is up.
  void SetAttract() { Attract = 1; }

  int32_t Count = 0;  // score items: ticks lived; bouncing items: the step of this frame
  float PushX = 0;
  float PushY = 0;
  float DriftX = 0;
  float DriftY = 0;
  uint8_t Attract = 0;
  int32_t Points = 0;  // score given when collected
  int32_t Tally = 0;   // score items: rate given; bouncing items: wall bounces
  int32_t Age = 0;
  int32_t EffectKind = 0;  // kind of the pick-up burst
  float DriftFloor = 0;    // lowest DriftX of a score item
};

static_assert(FitsSlot<CItem, ItemSlotSize>);
