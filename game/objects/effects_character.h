// Scenery of the cutscenes: small enemies flying past, a surprise balloon over a character, and the
// streaks that fly across the screen to a point, alone or in the timed scripts of five.
#pragma once

#include <cstdint>

#include "game/objects/effect.h"

// A small enemy of kind 0 to 4 crossing the screen at speed along angle, by the game step; it never
// collides and goes once it is more than 128 pixels off the screen.
class CEnemyEffect : public CEffect {
 public:
  CEnemyEffect(int32_t enemyKind, float x, float y, float angle, float speed);
  bool Move() override;
  void Draw() override;

  D3DXVECTOR2 Velocity;
  int32_t EnemyKind;
};

// A surprise balloon over a character for 120 frames; it rises by 5 pixels over its first five.
class CEmotionSurpriseEffect : public CEffect {
 public:
  CEmotionSurpriseEffect(float x, float y);
  bool Move() override;
  void Draw() override;
  // How far it has risen: 0 to 1 of its 5 pixels.
  float Pop() const;
};

// A streak shaped like a homing bullet's trail: it homes on (targetX, targetY) with a fading curl while
// its count is below homingSteps, aims once more without the curl and flies straight. It counts 2 a
// frame and moves twice its velocity a frame, whatever the game step; it never collides.
class CHomingBulletEffect : public CEffect {
 public:
  static constexpr int TrailPoints = 18;

  CHomingBulletEffect(int32_t trailKind, float x, float y, float targetX, float targetY, float curl,
                      float angleOffset, float speed, float accel, int32_t homingSteps);
  bool Move() override;
  // 17 additive segments between the trail's points, each drawn twice, the oldest the faintest.
  void Draw() override;
  // The width of the segments: it grows over the first 15 frames.
  float Stretch() const;

  D3DXVECTOR2 Velocity{};
  int32_t HomingSteps;
  float Speed;
  float Accel;
  float Curl;
  float AngleOffset;
  float TargetX;
  float TargetY;
  float Heading = 0;  // radians
  int32_t TrailKind;
  D3DXVECTOR2 AccelVector{};
  uint8_t Aimed = 0;
  D3DXVECTOR2 Trail[TrailPoints];  // newest first

 private:
  void Aim(float curl);
};

// One streak of the scripts: when it starts, how far below the script's Y it starts, and its target's y.
struct HOMING_STREAK {
  int32_t Count;
  float StartDY;
  float TargetY;
};

// Five streaks from the left edge to x 400, one every 20 frames, each with sound 22; it draws nothing.
class CHomingEEffect : public CEffect {
 public:
  static constexpr int Sound = 22;
  static const HOMING_STREAK Streaks[5];

  CHomingEEffect(float x, float y) : CEffect(x, y) {}
  bool Move() override;
};

// As CHomingEEffect, from the right edge to x 260.
class CHomingEEffectRev : public CEffect {
 public:
  CHomingEEffectRev(float x, float y) : CEffect(x, y) {}
  bool Move() override;
};

static_assert(FitsSlot<CEnemyEffect, EffectSlotSize>);
static_assert(FitsSlot<CEmotionSurpriseEffect, EffectSlotSize>);
static_assert(FitsSlot<CHomingBulletEffect, EffectSlotSize>);
static_assert(FitsSlot<CHomingEEffect, EffectSlotSize>);
static_assert(FitsSlot<CHomingEEffectRev, EffectSlotSize>);
