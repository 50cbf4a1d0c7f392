/*
 * The aim is turned into fixed velocity and acceleration vectors once, at construction. Each Move
 * then applies them by the current time-control step and passes control to the base Move.
 */
#include "game/objects/bullets_aim.h"

#include <cmath>

CAimBullet::CAimBullet(int32_t type, float x, float y, float targetX, float targetY, float angleOffset, float speed,
                       float accel, int32_t aimWait, int32_t delay)
    : CBullet(type, x, y, delay), AimWait(aimWait) {
  // Example: with the target straight along +x and an angleOffset of 0.25, a = 0 + 0.25 * TwoPi,
  // so the bullet starts with velocity (0, speed).
  const float a = std::atan2(targetY - y, targetX - x) + angleOffset * TwoPi;
  const float cosA = std::cos(a);
  const float sinA = std::sin(a);
  Velocity = {speed * cosA, speed * sinA};
  Accel = {accel * cosA, accel * sinA};
  Age = 0;
  Margin = 64;
}

bool CAimBullet::Move() {
  // Until both waits pass, the bullet holds still and its velocity does not build up.
  if (Age > AimWait && Age > Delay) {
    const float s = static_cast<float>(Game->TimeControler->GetSpeed());
    X += s * Velocity.x;
    Y += s * Velocity.y;
    Velocity.x += Accel.x;
    Velocity.y += Accel.y;
  }
  return CBullet::Move();
}
