/*
 * Straight-flying bullets and their reflecting variants. Each Move advances through MoveDirect
 * (velocity plus acceleration, by the stored step), MoveRamped (speed eased over a ramp, by the
 * current step) or inline code of the same shape. It then returns the base Move's result, or, on
 * crossing a field edge, makes a replacement bullet with a mirrored or chosen direction and ends
 * itself. The replacements do not bounce again, except in CDirBulletReflectSeriesNew, which makes
 * its own kind and so can bounce repeatedly.
 */
#include "game/objects/bullets_straight.h"

#include <cmath>

#include "game/objects/bullets_aim.h"
#include "libgame/texture.h"

namespace {

// Direct motion: by the step the previous frame's Move stored (0 in the first frame), then the
// acceleration, once a frame whatever the step.
void MoveDirect(CBullet& b) {
  b.X += static_cast<float>(b.Step) * b.Velocity.x;
  b.Y += static_cast<float>(b.Step) * b.Velocity.y;
  b.Velocity.x += b.Accel.x;
  b.Velocity.y += b.Accel.y;
}

// Ramp motion along the unit Velocity, `ticks` into the ramp, by the current step. Returns the distance
// moved this frame. A ramp of 0 ticks is at its end speed at once.
float MoveRamped(CBullet& b, float startSpeed, float endSpeed, int32_t rampSteps, int32_t ticks) {
  float t = rampSteps == 0 ? 1.0f : static_cast<float>(ticks) / static_cast<float>(rampSteps);
  if (t > 1) t = 1;
  // Start 2, end 6, ramp 8 and 4 ticks in give a speed of 4; at step 2 the bullet moves 8 pixels.
  const float v = static_cast<float>(Game->TimeControler->GetSpeed()) * (startSpeed + (endSpeed - startSpeed) * t);
  b.X += b.Velocity.x * v;
  b.Y += b.Velocity.y * v;
  // The value returned includes the step; the reflecting bullets pass it on as the child's start
  // speed.
  return v;
}

// The direction, in turns, of the Velocity mirrored at a right or left edge and at a top or bottom edge,
// and reversed.
float MirroredX(const CBullet& b) { return std::atan2(b.Velocity.y, -b.Velocity.x) / CBullet::TwoPi; }
float MirroredY(const CBullet& b) { return std::atan2(-b.Velocity.y, b.Velocity.x) / CBullet::TwoPi; }
float Reversed(const CBullet& b) { return std::atan2(-b.Velocity.y, -b.Velocity.x) / CBullet::TwoPi; }

}  // namespace

CDirBullet::CDirBullet(int32_t type, float x, float y, float angle, float speed, float accel, int32_t delay)
    : CBullet(type, x, y, delay) {
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Accel = {accel * u.x, accel * u.y};
  Margin = 64;
}

bool CDirBullet::Move() {
  if (Age > Delay) MoveDirect(*this);
  return CBullet::Move();
}

CDirBulletWithGravity::CDirBulletWithGravity(int32_t type, float x, float y, float angle, float speed, float accel,
                                             int32_t delay)
    : CBullet(type, x, y, delay) {
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Accel = {accel * u.x, accel * u.y};
  Margin = 64;
}

bool CDirBulletWithGravity::Move() {
  if (Age > Delay) {
    // Like MoveDirect, this moves by the stored step. The y velocity gains (Accel.y + 0.1) × step
    // each frame, while x gains Accel.x once a frame.
    const float step = static_cast<float>(Step);
    X += step * Velocity.x;
    Y += step * Velocity.y;
    Velocity.x += Accel.x;
    Velocity.y += (Accel.y + 0.1f) * step;
  }
  return CBullet::Move();
}

CDirBulletNew::CDirBulletNew(int32_t type, float x, float y, float angle, float startSpeed, float endSpeed,
                             int32_t rampSteps, int32_t delay)
    : CBullet(type, x, y, delay), EndSpeed(endSpeed), StartSpeed(startSpeed), RampSteps(rampSteps) {
  Velocity = Unit(angle);
  Margin = 64;
}

bool CDirBulletNew::Move() {
  // The ramp is counted from the end of the delay, not from creation.
  if (Age > Delay) MoveRamped(*this, StartSpeed, EndSpeed, RampSteps, Age - Delay);
  return CBullet::Move();
}

CDirBulletGus::CDirBulletGus(int32_t type, float x, float y, float angle, float startSpeed, float endSpeed,
                             int32_t rampSteps, int32_t life)
    : CBullet(type, x, y, 0), EndSpeed(endSpeed), StartSpeed(startSpeed), RampSteps(rampSteps), Life(life) {
  Velocity = Unit(angle);
  Margin = 128;
  AnimFrame = 0;
  // The box is 64 × 64, centred on the cloud.
  SetHitRect(-32, -32, 64, 64);
}

bool CDirBulletGus::Move() {
  // This bullet has no delay, so it moves from its first frame. The cell index maps Age over Life
  // onto cells 0 to 63: Life 126 at Age 63 gives cell 31.
  MoveRamped(*this, StartSpeed, EndSpeed, RampSteps, Age);
  // A cloud without a life is at its end: its last, faded cell.
  AnimFrame = Life > 0 ? Truncate(static_cast<float>(Age) / static_cast<float>(Life) * 63) : 63;
  // The end test comes before the base Move, so the cloud ends as soon as Age passes Life.
  if (Age > Life) return false;
  return CBullet::Move();
}

D3DCOLOR CDirBulletGus::Tint(int32_t index) {
  switch (index) {
    case 0: return 0x10FF10;
    case 1: return 0xFF1010;
    case 2: return 0x1010FF;
    case 3: return 0xFF10FF;
    case 4: return 0x10FFFF;
    case 5: return 0xFFFF10;
    case 6: return 0xFF8010;
    case 7: return 0xFFFFFF;
    // Types above 7 fall to this default tint.
    default: return 0x80FF80;
  }
}

D3DCOLOR CDirBulletGus::Colour() const {
  // Alpha is full up to cell 54, then fades over the last 9 cells: cell 58 gives 5/9, so alpha
  // 141, and cell 63 gives 0.
  const float a = AnimFrame <= 54 ? 1.0f : static_cast<float>(63 - AnimFrame) / 9;
  const uint32_t alpha = static_cast<uint32_t>(Truncate(a * 255)) & 0xFF;
  const int32_t index = Game->TimeControler->GetSpeed() == 1 ? 7 : Type;
  // The tints carry no alpha byte, so the alpha is ORed in above them.
  return alpha << 24 | Tint(index);
}

void CDirBulletGus::Draw() {
  SetDrawOffset(-128, -128);
  const D3DCOLOR colour = Colour();
  IDirect3DDevice9* device = Game->Device;
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // Twice: the second draw doubles the light.
  Game->TX_2003->DrawCellScale(X - 128, Y - 128, AnimFrame, 2, 0, colour);
  Game->TX_2003->DrawCellScale(X - 128, Y - 128, AnimFrame, 2, 0, colour);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

CDirBulletReflectNew::CDirBulletReflectNew(int32_t type, float x, float y, float angle, float startSpeed,
                                           float endSpeed, int32_t rampSteps, int32_t delay)
    : CBullet(type, x, y, delay), EndSpeed(endSpeed), StartSpeed(startSpeed), RampSteps(rampSteps) {
  Velocity = Unit(angle);
  Margin = 64;
}

bool CDirBulletReflectNew::Move() {
  if (Age > Delay) {
    const float v = MoveRamped(*this, StartSpeed, EndSpeed, RampSteps, Age - Delay);
    // The left edge is not tested here. X is checked before Y, so a corner crossing mirrors only
    // the x direction.
    if (X > 782) {
      // With a ramp of 0 ticks, the child runs at EndSpeed from its first move.
      new CDirBulletNew(Type, X, Y, MirroredX(*this), v, EndSpeed, 0, 0);
      return false;
    }
    if (Y < 0 || Y > 582) {
      new CDirBulletNew(Type, X, Y, MirroredY(*this), v, EndSpeed, 0, 0);
      return false;
    }
  }
  return CBullet::Move();
}

CDirBulletReflectDivisionNew::CDirBulletReflectDivisionNew(int32_t type, int32_t childType, float x, float y,
                                                           float angle, float startSpeed, float endSpeed,
                                                           int32_t rampSteps, int32_t delay)
    : CBullet(type, x, y, delay),
      EndSpeed(endSpeed),
      StartSpeed(startSpeed),
      RampSteps(rampSteps),
      ChildType(childType) {
  Velocity = Unit(angle);
  Margin = 64;
}

bool CDirBulletReflectDivisionNew::Move() {
  if (Age > Delay) {
    const float v = MoveRamped(*this, StartSpeed, EndSpeed, RampSteps, Age - Delay);
    if (X > 782) {
      // One child bounces and one heads straight back. A velocity of (1, 0.5) at the right edge
      // becomes (-1, 0.5) and (-1, -0.5).
      new CDirBulletNew(ChildType, X, Y, MirroredX(*this), v, EndSpeed, 0, 0);
      new CDirBulletNew(ChildType, X, Y, Reversed(*this), v, EndSpeed, 0, 0);
      return false;
    }
    if (Y < 0 || Y > 582) {
      new CDirBulletNew(ChildType, X, Y, MirroredY(*this), v, EndSpeed, 0, 0);
      new CDirBulletNew(ChildType, X, Y, Reversed(*this), v, EndSpeed, 0, 0);
      return false;
    }
  }
  return CBullet::Move();
}

CDirBulletReflectSeriesNew::CDirBulletReflectSeriesNew(int32_t type, float x, float y, float angle,
                                                       float startSpeed, float endSpeed, int32_t rampSteps,
                                                       int32_t delay)
    : CBullet(type, x, y, delay), EndSpeed(endSpeed), StartSpeed(startSpeed), RampSteps(rampSteps) {
  Velocity = Unit(angle);
  Margin = 64;
}

bool CDirBulletReflectSeriesNew::Move() {
  if (Age > Delay) {
    const float v = MoveRamped(*this, StartSpeed, EndSpeed, RampSteps, Age - Delay);
    // Bounces are tested only once this bullet's own Age passes 60, so each child flies at least
    // that long before it can bounce. The right edge here is 792.
    if (Age > 60) {
      if (X > 792) {
        new CDirBulletReflectSeriesNew(Type, X, Y, MirroredX(*this), v, EndSpeed, 0, 0);
        return false;
      }
      if (Y < 0 || Y > 582) {
        new CDirBulletReflectSeriesNew(Type, X, Y, MirroredY(*this), v, EndSpeed, 0, 0);
        return false;
      }
    }
  }
  return CBullet::Move();
}

CDirBulletReflect::CDirBulletReflect(int32_t type, float x, float y, float angle, float speed, float accel)
    : CBullet(type, x, y), Speed(speed), AccelValue(accel) {
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Accel = {accel * u.x, accel * u.y};
  Margin = 64;
}

bool CDirBulletReflect::Move() {
  // There is no delay: the bullet moves from its first frame, and the tested edges are 800 and
  // 600.
  MoveDirect(*this);
  if (X > 800) {
    // The child restarts at the original speed and acceleration, not at the speed built up so far.
    new CDirBullet(Type, X, Y, MirroredX(*this), Speed, AccelValue, 0);
    return false;
  }
  if (Y < 0 || Y > 600) {
    new CDirBullet(Type, X, Y, MirroredY(*this), Speed, AccelValue, 0);
    return false;
  }
  return CBullet::Move();
}

CDirBulletReflectDir::CDirBulletReflectDir(int32_t type, float x, float y, float angle, float turnAngle,
                                           float speed, float accel)
    : CBullet(type, x, y), TurnAngle(turnAngle), Speed(speed), AccelValue(accel) {
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Accel = {accel * u.x, accel * u.y};
  Margin = 64;
}

bool CDirBulletReflectDir::Move() {
  MoveDirect(*this);
  if (X < 0 || X > 800 || Y < 0 || Y > 600) {
    // Whichever edge is crossed, the child flies at the fixed TurnAngle, in turns.
    new CDirBullet(Type, X, Y, TurnAngle, Speed, AccelValue, 0);
    return false;
  }
  return CBullet::Move();
}

CDirBulletReflectAim::CDirBulletReflectAim(int32_t type, float x, float y, float angle, float aimOffset,
                                           float speed, float accel, int32_t delay)
    : CBullet(type, x, y, delay), Speed(speed), AccelValue(accel), AimOffset(aimOffset) {
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Accel = {accel * u.x, accel * u.y};
  Margin = 64;
}

bool CDirBulletReflectAim::Move() {
  if (Age > Delay) {
    MoveDirect(*this);
    if (X > 800 || Y < 0 || Y > 600) {
      // Aimed at the ship's position in whole pixels.
      if (X > 200) {
        const float shipX = static_cast<float>(Game->GetShipIntX());
        const float shipY = static_cast<float>(Game->GetShipIntY());
        // AimOffset is in turns, and the child starts at the original speed and acceleration.
        new CAimBullet(Type, X, Y, shipX, shipY, AimOffset, Speed, AccelValue, 0, 0);
      }
      return false;
    }
  }
  return CBullet::Move();
}
