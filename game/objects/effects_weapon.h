// The weapons of the characters: the three steps of the weapon pose of Arc and her copies, and the props
// of the cutscenes: a thrown weapon that lands and fires a stream of bullets, a weapon that falls away, and
// a drifting feather.
#pragma once

#include <cstdint>

#include "game/objects/effect.h"

// First step of the pose: cells 0 to 12 of TX_3003, one every 6 steps; sound 17 as it starts.
class CWeapon01 : public CEffect {
 public:
  static constexpr int Sound = 17;

  CWeapon01(int32_t x, int32_t y);
  bool Move() override;
  void Draw() override;

  int32_t Frame = 0;
};

// Second step: cell 11 of TX_3003 fading out by 2 alpha a step, silent.
class CWeapon02 : public CEffect {
 public:
  CWeapon02(int32_t x, int32_t y) : CEffect(float(x), float(y)) {}
  bool Move() override;
  void Draw() override;

  int32_t Alpha = 255;
};

// Third step: cells 0 to 11 of TX_3002, one every 6 steps; sound 17 as it starts.
class CWeapon03 : public CEffect {
 public:
  static constexpr int Sound = 17;

  CWeapon03(int32_t x, int32_t y);
  bool Move() override;
  void Draw() override;

  int32_t Frame = 0;
};

// A thrown weapon: it spins and slides left to a stop over 180 frames, fires its one volley of 300
// ramped bullets to the right as it lands, rests upright and fades out over its last 60 frames.
class CWeaponE01 : public CEffect {
 public:
  static constexpr int FireSound = 31;
  static constexpr int RestSound = 18;
  // The bullet types of one round of the volley, in the order they are made.
  static constexpr int32_t VolleyTypes[3] = {65, 57, 41};
  static constexpr int VolleyRounds = 100;

  CWeaponE01(int32_t x, int32_t y) : CEffect(float(x), float(y)) {}
  bool Move() override;
  void Draw() override;

  float Turn = 0;
  float Fade = 0;
  uint8_t Fired = 0;
};

// A weapon that hangs for a second, then falls to the lower left and fades out in its last second.
class CWeaponE02 : public CEffect {
 public:
  CWeaponE02(int32_t x, int32_t y) : CEffect(float(x), float(y)) {}
  bool Move() override;
  void Draw() override;
  // The alpha of its draw now.
  uint32_t Alpha() const;

  D3DXVECTOR2 Velocity{-2.0f, 2.0f};
};

// A feather drifting at 2 pixels a frame in a random direction of the lower half-circle, fading out
// over 60 frames; its picture is mirrored at random.
class CFeatherE01 : public CEffect {
 public:
  CFeatherE01(int32_t featherKind, int32_t x, int32_t y);
  bool Move() override;
  void Draw() override;

  D3DXVECTOR2 Velocity{};
  int32_t FeatherKind;
  uint8_t Flip = 1;
};

static_assert(FitsSlot<CWeapon01, EffectSlotSize>);
static_assert(FitsSlot<CWeapon02, EffectSlotSize>);
static_assert(FitsSlot<CWeapon03, EffectSlotSize>);
static_assert(FitsSlot<CWeaponE01, EffectSlotSize>);
static_assert(FitsSlot<CWeaponE02, EffectSlotSize>);
static_assert(FitsSlot<CFeatherE01, EffectSlotSize>);
