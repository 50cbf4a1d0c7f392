/*
 * Emitter bullets that make CAimBullet or reflecting children with bare new, keep no handle to
 * them, and end by returning false from Move. CDir2AimBullet replaces itself after its first
 * course. CAppearCircBullet lays a ring round a point, all at once or one bullet per interval.
 * CCircBullet fires its whole ring from the constructor. CSpiralBullet drifts and fires one aimed
 * shot each interval until its count is spent.
 */
#include "game/objects/bullets_circ.h"

#include <cmath>

#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_straight.h"

CDir2AimBullet::CDir2AimBullet(CMover* target, int32_t type, int32_t aimType, float x, float y, float angle,
                               float speed, float accel, int32_t turnSteps, int32_t aimWait)
    : CBullet(type, x, y),
      TurnSteps(turnSteps),
      AimWait(aimWait),
      Target(target),
      Speed(speed),
      AimType(aimType) {
  // Velocity and acceleration share one direction, so accel changes the speed along the course and
  // does not bend it.
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Accel = {accel * u.x, accel * u.y};
  Age = 0;
}

// The first course ignores the field's edges, the wipe, hits and kills: the base Move is never called.
bool CDir2AimBullet::Move() {
  const int32_t s = Game->TimeControler->GetSpeed();
  X += static_cast<float>(s) * Velocity.x;
  Y += static_cast<float>(s) * Velocity.y;
  Velocity.x += Accel.x;
  Velocity.y += Accel.y;
  // Age is kept here because the base Move is never reached. With step 2 and turnSteps 10, Age
  // runs 2, 4 … 10 and the turn happens when it reaches 12.
  Age += s;
  if (Age <= TurnSteps) return true;
  // The target's position in whole pixels.
  float targetX = static_cast<float>(Game->GetShipIntX());
  float targetY = static_cast<float>(Game->GetShipIntY());
  if (const CMover* target = Target.Get()) {
    targetX = static_cast<float>(Truncate(target->X));
    targetY = static_cast<float>(Truncate(target->Y));
  }
  // The child has no offset or acceleration and starts from this bullet's spot. Returning false
  // ends this bullet in the frame it is replaced.
  new CAimBullet(AimType, X, Y, targetX, targetY, 0, Speed / 2, 0, AimWait, 0);
  return false;
}

CAppearCircBullet::CAppearCircBullet(CMover* target, int32_t type, int32_t x, int32_t y, int32_t count,
                                     int32_t interval, int32_t radius)
    : CBullet(type, static_cast<float>(x), static_cast<float>(y)),
      Target(target),
      Count(count),
      Done(0),
      Interval(interval),
      Radius(radius) {
  Age = 0;
}

// Counts frames, not ticks, and ends only on its own count.
bool CAppearCircBullet::Move() {
  Age += 1;
  float targetX = Game->GetShipX();
  float targetY = Game->GetShipY();
  if (const CMover* target = Target.Get()) {
    targetX = target->X;
    targetY = target->Y;
  }
  const float radius = static_cast<float>(Radius);
  // With Interval 0 the whole ring is laid in the first Move and the emitter ends. Bullet i sits
  // at angle i / Count: Count 4 and Radius 50 give (X+50, Y), (X, Y+50), (X-50, Y), (X, Y-50). A
  // Count of 0 or less lays nothing and still ends.
  if (Interval == 0) {
    for (int32_t i = 0; i < Count; ++i) {
      const float a = TwoPi * static_cast<float>(i) / static_cast<float>(Count);
      // Every child is type 0 at speed 0.5 with an aim wait of 30, whatever this emitter's own
      // type.
      new CAimBullet(0, X + radius * std::cos(a), Y + radius * std::sin(a), targetX, targetY, 0, 0.5f, 0, 30, 0);
    }
    return false;
  }
  // Age resets to 0 and must exceed Interval, so Interval 5 gives one bullet every 6 frames.
  if (Age > Interval) {
    Age = 0;
    Done += 1;
    // Done is counted first, so bullet k sits at k / Count of a turn and the last one closes the
    // turn at angle 1. A Count of 0 or less ends after one bullet.
    const D3DXVECTOR2 u = Unit(static_cast<float>(Done) / static_cast<float>(Count));
    // Here the spots are cut to whole pixels, unlike the all-at-once ring.
    const float x = static_cast<float>(Truncate(X + radius * u.x));
    const float y = static_cast<float>(Truncate(Y + radius * u.y));
    new CAimBullet(0, x, y, targetX, targetY, 0, 0.5f, 0, 30, 0);
    if (Done >= Count) return false;
  }
  return true;
}

CCircBullet::CCircBullet(int32_t mode, int32_t type, float x, float y, float targetX, float targetY, float,
                         float speed, float accel, int32_t count)
    : CBullet(type, x, y) {
  FireRing(mode, type, x, y, targetX, targetY, speed, accel, count);
}

void CCircBullet::FireRing(int32_t mode, int32_t type, float x, float y, float targetX, float targetY, float speed,
                           float accel, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // In mode 0 this is an offset added to the aim, so bullet 0 flies straight at the target. In
    // mode 1 it is the absolute direction. A count of 4 gives 0, 0.25, 0.5 and 0.75. A count of 0
    // or less fires nothing.
    const float angle = static_cast<float>(i) / static_cast<float>(count);
    switch (mode) {
      case 0: new CAimBullet(type, x, y, targetX, targetY, angle, speed, accel, 0, 0); break;
      case 1: new CDirBulletReflect(type, x, y, angle, speed, accel); break;
      // An unknown mode returns on the first pass, before any bullet is made.
      default: return;
    }
  }
}

bool CCircBullet::Move() { return false; }

CSpiralBullet::CSpiralBullet(int32_t, int32_t type, float x, float y, float targetX, float targetY, float,
                             float speed, float accel, int32_t shots, int32_t interval)
    : CBullet(type, x, y),
      Speed(speed),
      AccelValue(accel),
      TypeValue(static_cast<float>(type)),
      TargetX(targetX),
      TargetY(targetY),
      Shots(shots),
      Interval(interval),
      Fired(0) {
  Margin = 64;
}

// Never ends by the base Move: only the shot that brings Fired to Shots ends it (the first, for a count
// of 0 or less).
bool CSpiralBullet::Move() {
  // This Move advances Age itself by the time-control speed, and resets it at each shot.
  Age += Game->TimeControler->GetSpeed();
  X -= 13;
  if (Age > Interval) {
    Age = 0;
    Fired += 1;
    const float offset = Game->RandomSigned();
    // The target point is fixed at construction, so each shot aims at that point from wherever the
    // emitter has drifted. The random offset is in turns.
    new CAimBullet(Truncate(TypeValue), X, Y, TargetX, TargetY, offset, Speed, AccelValue, 0, 0);
    if (Fired >= Shots) return false;
  }
  return true;
}
