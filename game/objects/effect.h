// The effect family: short-lived pictures in the game object's effect list (explosions, spark bursts,
// pick-up sparkles, the burst of a slow start, the labels of rewards). Most of them only scatter particles
// that do the drawing; the explosions also hurt enemy bullets and enemies for a few frames. Each effect
// counts its life in Count, by 1 per Move (per frame) or by the game step (per step), as each says.
#pragma once

#include <cmath>
#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"
#include "platform/d3dx9.h"

class CEffect : public CMover {
 public:
  // Angles are in turns.
  static constexpr float TwoPi = 6.2831855f;

  // A free slot of EffectList, or null when it is full: the effect is then not made.
  TASK_FAMILY_ALLOCATION(Game->EffectList.get())

  // At (x, y), depth -300, kind 5.
  CEffect(float x, float y);

  // A velocity of `speed` along `angle`, y down.
  static D3DXVECTOR2 AtAngle(float speed, float angle) {
    const float a = angle * TwoPi;
    return {speed * std::cos(a), speed * std::sin(a)};
  }
  // Opaque grey at the fader's brightness with the given alpha: effects darken with the screen fades.
  static D3DCOLOR Grey(uint32_t alpha);
  // One turn every 120 counts.
  float Spin() const { return float(Count % 120) / 120.0f; }

  int32_t Count = 0;
};

static_assert(FitsSlot<CEffect, EffectSlotSize>);
