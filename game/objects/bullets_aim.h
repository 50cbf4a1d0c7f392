// Bullets aimed at a point.
#pragma once

#include "game/objects/bullet.h"

// Heads for (targetX, targetY) turned by angleOffset turns, the aim taken once; moves by the current step
// once its age passes both aimWait and delay.
class CAimBullet : public CBullet {
 public:
  CAimBullet(int32_t type, float x, float y, float targetX, float targetY, float angleOffset, float speed,
             float accel, int32_t aimWait, int32_t delay);
  bool Move() override;

  int32_t AimWait;
};

static_assert(FitsSlot<CAimBullet, BulletSlotSize>);
