// Bursts and labels: the sparkle of a shot's hit and of a pick-up, the burst of a slow start, the slow
// gauge bursting at a special move, and the label of a reward shown over the ship. The bursts draw nothing
// themselves; their particles do.
#pragma once

#include <cstdint>

#include "game/objects/effect.h"

// Eight sparks of kind sparkKind + 40 flying right within 45 degrees of the horizontal; made on its first
// Move, after the sound of the hit.
class CShotEffect : public CEffect {
 public:
  static constexpr int Sound = 12;

  CShotEffect(int32_t sparkKind, float x, float y);
  bool Move() override;

  int32_t SparkKind;
};

// As CShotEffect, silent, with the sparks flying left.
class CGettingEffect : public CEffect {
 public:
  CGettingEffect(int32_t sparkKind, float x, float y);
  bool Move() override;

  int32_t SparkKind;
};

// The label of a reward (row `label` of the label strip: 0 level up, 1 extra life, 2 extra bomb), rising
// over the current ship and fading for 60 frames. It follows the ship and shows only while one lives.
class CGettingEffectChar : public CEffect {
 public:
  CGettingEffectChar(int32_t label, float x, float y) : CEffect(x, y), Label(label) {}
  bool Move() override;
  void Draw() override;

  // How far above the ship and how opaque the label is now.
  int32_t Rise() const;
  uint32_t Alpha() const;

  int32_t Label;
};

// The burst of a slow start: its sound and 64 particles of kind sparkKind, all made at once.
class CClockEffect : public CEffect {
 public:
  static constexpr int Sound = 11;

  CClockEffect(int32_t sparkKind, float x, float y);
  bool Move() override { return false; }

  int32_t SparkKind;
};

// The slow gauge at a special move: its bar (ratio 0 to 1 of 100 pixels) under the ship flashes yellow,
// turns red and bursts into 64 particles on its 11th frame.
class CGaugeEEffect : public CEffect {
 public:
  CGaugeEEffect(float x, float y, float ratio) : CEffect(x, y), Ratio(ratio) {}
  bool Move() override;
  void Draw() override;

  // The two colours of the bar: its face and its shadow.
  D3DCOLOR FaceColour() const;
  D3DCOLOR ShadowColour() const;

  float Ratio;
};

static_assert(FitsSlot<CShotEffect, EffectSlotSize>);
static_assert(FitsSlot<CGettingEffect, EffectSlotSize>);
static_assert(FitsSlot<CGettingEffectChar, EffectSlotSize>);
static_assert(FitsSlot<CClockEffect, EffectSlotSize>);
static_assert(FitsSlot<CGaugeEEffect, EffectSlotSize>);
