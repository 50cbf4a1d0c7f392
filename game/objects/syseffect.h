// System effects: screen-level effects that lie over the HUD, in the game object's SysEffectList. They
// stop while the game is paused and are still drawn; neither moves by the game step.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"

class CSysEffect : public CMover {
 public:
  // At (x, y, 0) in SysEffectList; null from new when the list is full.
  CSysEffect(float x, float y) : CMover(Game->SysEffectList.get(), x, y, 0) {}

  TASK_FAMILY_ALLOCATION(Game->SysEffectList.get())

  int32_t Count = 0;
};

// A particle of a boss title's burst: flies off in a random direction, stretched sideways by the spread,
// spins slowly, shrinks from twice its cell to nothing and turns from white to yellow over 30 frames.
class CSysEffect01 : public CSysEffect {
 public:
  CSysEffect01(float x, float y, float spread);

  bool Move() override;
  void Draw() override;

  int32_t Life = 30;
  float VelX = 0;
  float VelY = 0;
};

// A full-screen quad in the fader's grey whose opacity rises to full over `ramp` frames; it ends after
// `frames` frames.
class CSysWhiteOut : public CSysEffect {
 public:
  CSysWhiteOut(float frames, int32_t ramp);

  bool Move() override;
  void Draw() override;

  int32_t Life;
  int32_t Frames = 0;
  int32_t Ramp;
};

static_assert(FitsSlot<CSysEffect01, SysEffectSlotSize>);
static_assert(FitsSlot<CSysWhiteOut, SysEffectSlotSize>);
