/*
 * Four bullets that replace motion, drawing or both. CArcBullet sets its position on a circle each
 * tick. CHomingBullet steers by recomputing its direction and keeps a trail of past positions,
 * which Streak turns into draw parameters for Draw. CSpriteBullet and CLockBullet work out scale,
 * alpha and angle from Age at draw time. Each Draw switches the device to additive blending,
 * restores inverse-source-alpha afterwards, and takes its grey from the fader through FadedGrey.
 */
#include "game/objects/bullets_homing.h"

#include <algorithm>
#include <cmath>

#include "libgame/texture.h"

namespace {

// Grey of the fader's brightness under an alpha.
D3DCOLOR FadedGrey(uint32_t alpha) {
  const uint32_t b = static_cast<uint32_t>(Game->Fader->GetBrightness()) & 0xFF;
  // Multiplying by 0x010101 copies the brightness byte into red, green and blue. Brightness 200
  // with alpha 128 gives 0x80C8C8C8.
  return (alpha & 0xFF) << 24 | b * 0x010101;
}

// 0 to 255 of a factor, truncated; the low 8 bits, as the colour word takes them.
uint32_t AlphaOf(float factor) { return static_cast<uint32_t>(CBullet::Truncate(factor * 255)) & 0xFF; }

// The colour variant these draws take: the type itself, white while time is slowed.
int32_t ColourIndex(int32_t type, int32_t step) { return step == 1 ? 7 : type; }

}  // namespace

CArcBullet::CArcBullet(int32_t type, float x, float y, float radius, float angle, float angularSpeed,
                       float angularAccel)
    : CBullet(type, x, y),
      CentreX(x),
      CentreY(y),
      AngularSpeed(angularSpeed),
      AngularAccel(angularAccel),
      Radius(radius),
      ArcAngle(angle) {
  Margin = 64;
}

bool CArcBullet::Move() {
  const float s = static_cast<float>(Game->TimeControler->GetSpeed());
  // The angular speed is updated before the angle, so this tick's acceleration already counts.
  // Speed 0.01, accel 0.001 and step 1 give speed 0.011 and move the angle by 0.011 turns.
  AngularSpeed += s * AngularAccel;
  ArcAngle += s * AngularSpeed;
  const D3DXVECTOR2 u = Unit(ArcAngle);
  // The position is set outright from the centre, so Velocity plays no part in this bullet's
  // motion.
  X = CentreX + Radius * u.x;
  Y = CentreY + Radius * u.y;
  return CBullet::Move();
}

CHomingBullet::CHomingBullet(int32_t type, float x, float y, float targetX, float targetY, float curl,
                             float angleOffset, float speed, float accel, int32_t homingSteps)
    : CBullet(type, x, y),
      HomingSteps(homingSteps),
      Speed(speed),
      AccelValue(accel),
      Curl(curl),
      AngleOffset(angleOffset),
      TargetX(targetX),
      TargetY(targetY),
      Direction(0),
      Fixed(0) {
  // Every trail point starts at the spawn point, so until 18 moves have passed the older streaks
  // join equal points and are drawn at angle 0.
  Trail.fill({x, y});
  Margin = 320;
}

bool CHomingBullet::Move() {
  bool aimed = false;
  if (Age < HomingSteps) {
    // The fade runs from 1 at Age 0 towards 0. Curl 0.25, HomingSteps 40 and Age 10 give fade
    // 0.75, which adds 0.1875 turn beyond the aim. A HomingSteps of 0 or less skips straight to
    // the fixed aim.
    const float fade = 1 - static_cast<float>(Age) / static_cast<float>(HomingSteps);
    Direction = std::atan2(TargetY - Y, TargetX - X) + (AngleOffset + fade * Curl) * TwoPi;
    aimed = true;
  } else if (!Fixed) {
    Direction = std::atan2(TargetY - Y, TargetX - X) + AngleOffset * TwoPi;
    Fixed = 1;
    aimed = true;
  }
  if (aimed) {
    const float c = std::cos(Direction);
    const float s = std::sin(Direction);
    // While aiming, Velocity is reset from Speed every tick, so each of those ticks moves at Speed
    // plus one AccelValue.
    Velocity = {Speed * c, Speed * s};
    Accel = {AccelValue * c, AccelValue * s};
  }
  const float s = static_cast<float>(Game->TimeControler->GetSpeed());
  Velocity.x += Accel.x;
  Velocity.y += Accel.y;
  X += s * Velocity.x;
  Y += s * Velocity.y;
  // Every point shifts one place older and the oldest drops off, then the new head is stored at
  // index 0.
  std::copy_backward(Trail.begin(), Trail.end() - 1, Trail.end());
  Trail[0] = {X, Y};
  return CBullet::Move();
}

HOMING_STREAK CHomingBullet::Streak(int n) const {
  // The trail stretches to its full length over the first 30 ticks.
  const float length = 2 * Speed * std::min(static_cast<float>(Age) / 30, 1.0f);
  // Streak n = 1 takes Trail[17] and Trail[16]; n = 17 takes Trail[1] and Trail[0].
  const D3DXVECTOR2& older = Trail[static_cast<size_t>(TrailLength - n)];
  const D3DXVECTOR2& newer = Trail[static_cast<size_t>(TrailLength - n - 1)];
  HOMING_STREAK streak;
  // These offsets match the SetDrawOffset in Draw.
  streak.X = older.x - 16 * length;
  streak.Y = older.y - 16;
  streak.ScaleX = length;
  streak.Angle = std::atan2(newer.y - older.y, newer.x - older.x) / TwoPi;
  // This uses the stored Step, whereas the other draws read the current speed.
  streak.SrcX = 32.0f * static_cast<float>(ColourIndex(Type, Step));
  // The alpha rises from 2 for n = 1 to 43 for n = 17.
  streak.Colour = FadedGrey(AlphaOf(static_cast<float>(n) / 100));
  return streak;
}

void CHomingBullet::Draw() {
  IDirect3DDevice9* device = Game->Device;
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  for (int n = 1; n < TrailLength; ++n) {
    const HOMING_STREAK streak = Streak(n);
    // The offset and box are set on every pass, so the values of streak 17 are the ones left after
    // the loop.
    SetDrawOffset(-16 * streak.ScaleX, -16);
    SetHitRect(-4, -4, 8, 8);
    for (int twice = 0; twice < 2; ++twice) {
      Game->TX_2103->DrawRectScaleXY(streak.X, streak.Y, streak.SrcX, 0, 32, 32, streak.ScaleX, 1, streak.Angle,
                                     streak.Colour);
    }
  }
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Its box in the first half of its life is the size of the smallest bullets'.
CSpriteBullet::CSpriteBullet(int32_t type, float x, float y, float angle, float speed, int32_t life)
    : CBullet(type, x, y), Life(life) {
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Margin = 64;
  SetHitRect(-4, -4, 8, 8);
}

bool CSpriteBullet::Move() {
  X += static_cast<float>(Step) * Velocity.x;
  Y += static_cast<float>(Step) * Velocity.y;
  // With Life 30 the box goes once Age passes 15, since Life / 2 is integer division.
  if (Age > Life / 2) ClearHitBox();
  // The end test comes before the base Move, so the spark ends as soon as Age passes Life.
  if (Age > Life) return false;
  return CBullet::Move();
}

void CSpriteBullet::Draw() {
  // Age 15 of a Life of 30 gives f = 0.5: alpha 127, scale 0.5 and an offset of -8.
  const float f = 1 - static_cast<float>(Age) / static_cast<float>(Life);
  const D3DCOLOR colour = FadedGrey(AlphaOf(f));
  IDirect3DDevice9* device = Game->Device;
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  SetDrawOffset(-16 * f, -16 * f);
  const int32_t c = ColourIndex(Type, Game->TimeControler->GetSpeed());
  // A whole turn: drawn upright.
  Game->TX_2103->DrawRectScale(X - 16 * f, Y - 16 * f, 32.0f * static_cast<float>(c), 0, 32, 32, f, 1.0f, colour);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Kind 99: the hit tests pass it by, yet it goes with the bullets when they turn into items.
CLockBullet::CLockBullet(int32_t type, float x, float y, int32_t spinPeriod, uint8_t forward, float grow,
                         float angleOffset, int32_t appearSteps, int32_t life)
    : CBullet(type, x, y),
      Life(life),
      AppearSteps(appearSteps),
      SpinPeriod(spinPeriod),
      Grow(grow),
      AngleOffset(angleOffset),
      Forward(forward) {
  Kind = KindNeverHit;
  ClearHitBox();
  Margin = 64;
}

bool CLockBullet::Move() {
  if (Age > Life) return false;
  return CBullet::Move();
}

float CLockBullet::DrawAngle() const {
  // A marker without a spin period does not spin.
  const float spin =
      SpinPeriod == 0 ? 0.0f : static_cast<float>(Age % SpinPeriod) / static_cast<float>(SpinPeriod);
  const float angle = spin + AngleOffset;
  // When Forward is 0, the angle is mirrored and the marker spins the other way. SpinPeriod 60,
  // Age 15 and offset 0 give 0.25 forward or 0.75 back.
  return Forward ? angle : 1 - angle;
}

float CLockBullet::DrawScale() const {
  // An AppearSteps of 0 or less gives scale 1 at once, without dividing. Grow 2, AppearSteps 20
  // and Age 10 give a scale of 2.
  if (Age >= AppearSteps) return 1;
  const float t = static_cast<float>(Age) / static_cast<float>(AppearSteps);
  return (1 - t) * Grow + 1;
}

uint32_t CLockBullet::DrawAlpha() const {
  // The alpha rises from 0 to 225 over the appearance; Age 10 of 20 gives 112.
  if (Age >= AppearSteps) return 225;
  const float t = static_cast<float>(Age) / static_cast<float>(AppearSteps);
  return static_cast<uint32_t>(Truncate(225 * t)) & 0xFF;
}

void CLockBullet::Draw() {
  const float g = DrawScale();
  const D3DCOLOR colour = FadedGrey(DrawAlpha());
  const int32_t c = ColourIndex(Type, Game->TimeControler->GetSpeed());
  IDirect3DDevice9* device = Game->Device;
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  SetDrawOffset(-32 * g, -32 * g);
  Game->TX_2106->DrawCellScale(X - 32 * g, Y - 32 * g, c, g, DrawAngle(), colour);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
