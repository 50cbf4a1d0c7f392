// The crash of a boss: an emitter that throws crash sparks for a number of frames, and the sparks, which
// drift ever faster to the left through the 64 cells of their sheet. CEnemyCrash only waits 26 frames.
#pragma once

#include <cstdint>

#include "game/objects/effect.h"

class CEnemyCrash : public CEffect {
 public:
  // The third argument, a value, is not used.
  CEnemyCrash(float x, float y, int32_t) : CEffect(x, y) {}
  bool Move() override;
};

// One crash spark: drawn additive at twice the size of its 64-pixel cell, opaque in the colour of its
// kind and not dimmed by the fader. It shows cell 64 on its last frame, past the sheet's last row, where
// the texture's wrap addressing decides what appears.
class CExploadCrash : public CEffect {
 public:
  static constexpr int32_t LastCount = 64;

  CExploadCrash(int32_t colorKind, float x, float y, float angle, float speed);
  bool Move() override;
  void Draw() override;

  // The opaque colour of a kind; other kinds are pale green.
  static D3DCOLOR Colour(int32_t colorKind);

  D3DXVECTOR2 Velocity;
  int32_t Frame = 0;
  int32_t ColorKind;
};

// Five sparks of sparkKind every frame for `frames` frames.
class CBossCrash : public CEffect {
 public:
  static constexpr int SparksPerFrame = 5;

  CBossCrash(int32_t sparkKind, float x, float y, int32_t frames)
      : CEffect(x, y), Frames(frames), SparkKind(sparkKind) {}
  bool Move() override;

  int32_t Frames;
  int32_t SparkKind;
};

static_assert(FitsSlot<CEnemyCrash, EffectSlotSize>);
static_assert(FitsSlot<CExploadCrash, EffectSlotSize>);
static_assert(FitsSlot<CBossCrash, EffectSlotSize>);
