// The explosions that hurt: for a few ticks they take 1 hit point from the first enemy bullet and 2 from
// the first enemy they overlap. They draw nothing themselves; their look is their particles. The second
// constructors take a level that nothing reads.
#pragma once

#include <cstdint>

#include "game/objects/effect.h"

// What the three explosions share: the hurting window and the end, counted by the game step.
class CExplosion : public CEffect {
 public:
  // Between these frames (exclusive) the explosion hurts; at the last it ends.
  static constexpr int32_t HurtAfter = 3;
  static constexpr int32_t HurtBefore = 12;
  static constexpr int32_t LastFrame = 16;
  static constexpr int32_t Damage = 2;
  static constexpr int Particles = 128;

  bool Move() override;

  int32_t Frame = 0;  // Count / 2

 protected:
  // With the 64 x 64 box around (x, y) and the sound.
  CExplosion(float x, float y, int sound);
  // The 128 particles of cell `spriteKind` flying out from the centre.
  void Scatter(int32_t spriteKind);
};

// The death of a small enemy.
class CExploadEffect : public CExplosion {
 public:
  static constexpr int Sound = 11;

  CExploadEffect(float x, float y);
  CExploadEffect(float x, float y, float level);
};

// The explosion of the cutscenes.
class CExploadEEffect : public CExplosion {
 public:
  static constexpr int Sound = 40;

  CExploadEEffect(float x, float y);
  CExploadEEffect(float x, float y, float level);
};

// The big explosion of the cutscenes.
class CBigExploadEffect : public CExplosion {
 public:
  static constexpr int Sound = 25;
  static constexpr int QuietSound = 11;

  CBigExploadEffect(float x, float y);
  CBigExploadEffect(float x, float y, float level);
};

static_assert(FitsSlot<CExploadEffect, EffectSlotSize>);
static_assert(FitsSlot<CExploadEEffect, EffectSlotSize>);
static_assert(FitsSlot<CBigExploadEffect, EffectSlotSize>);
