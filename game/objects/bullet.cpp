/*
 * A bullet takes its shape from Type / 8 and its colour from Type % 8. Move ages it by the game
 * step and ends it when wiped, out of hit points, no longer alive, or outside the screen by
 * Margin. Draw refreshes Spin and Heading, builds a BULLET_DRAW from the shape's row in
 * BulletShapes, takes its offset and hit box, then draws. CreateBullet picks the class from a
 * spec.
 */
#include "game/objects/bullet.h"

#include <cmath>
#include <limits>

#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_straight.h"
#include "libgame/texture.h"

// Converting a NaN or out-of-range float to int32_t is undefined, so the value is clamped first:
// 3e9f gives INT32_MAX, -2.7f gives -2 and NaN gives 0. 2147483648.0f is exactly 2^31.
int32_t CBullet::Truncate(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Until its first draw, and for good when its type has no shape, the bullet hits nothing.
CBullet::CBullet(int32_t type, float x, float y) : CMover(Game->BulletList.get(), x, y, -100), Type(type) {
  Kind = KindBullet;
  HitPoints = 1;
  ClearHitBox();
  SetDrawOffset(0, 0);
}

CBullet::CBullet(int32_t type, float x, float y, int32_t delay) : CBullet(type, x, y) {
  Delay = delay;
  Margin = 64;
  Spin = 0;
  Heading = 0;
}

bool CBullet::Move() {
  Step = Game->TimeControler->GetSpeed();
  Age += Step;
  if (Game->BulletWipe->IsWiped(Truncate(X))) return false;
  if (HitPoints < 1) return false;
  if (!Alive) return false;
  return !IsOut(static_cast<float>(Margin));
}

BULLET_DRAW CBullet::ShapeDraw() const {
  // At speed 1 every bullet is drawn in colour 7. Type % 8 shows only while the speed differs from
  // 1.
  const int32_t c = Game->TimeControler->GetSpeed() == 1 ? 7 : Type % 8;
  float s = 1;
  D3DCOLOR colour = 0xFFFFFFFF;
  // During the delay the bullet fades in from double size. With Delay 30 and Age 15, t is 0.5,
  // alpha is 127 and scale is 1.5.
  if (Age < Delay) {
    const float t = static_cast<float>(Age) / static_cast<float>(Delay);
    colour = (static_cast<uint32_t>(Truncate(t * 255)) & 0xFF) << 24 | 0xFFFFFF;
    s = 2 - t;
  }
  return ShapeDrawOf(Type / 8, c, s, colour, X, Y, Spin, Heading);
}

BULLET_DRAW CBullet::ShapeDrawOf(int32_t shape, int32_t c, float s, D3DCOLOR colour, float x, float y, float spin,
                                 float heading) {
  BULLET_DRAW d;
  if (shape == InvisibleShape) {
    d.InTable = true;
    // The hit box is placed far off the screen so it meets nothing, and InTable makes Draw take
    // it.
    d.HitRect = {-10000, -10000, -10000, -10000};
    return d;
  }
  // Here InTable stays false, so Draw keeps the offset and hit box the bullet already had, which
  // the constructor cleared.
  if (shape < 0 || shape >= static_cast<int32_t>(BulletShapes.size())) return d;
  const BULLET_SHAPE& row = BulletShapes[static_cast<size_t>(shape)];
  d.Colour = colour;
  d.InTable = true;
  d.Offset = row.OffsetFixed ? MOVER_OFFSET{row.OffsetX, row.OffsetY} : MOVER_OFFSET{row.OffsetX * s, row.OffsetY * s};
  d.HitRect = {row.HitLeft, row.HitTop, row.HitLeft + row.HitWidth, row.HitTop + row.HitHeight};
  d.Sheet = Game->*row.Sheet;
  d.Kind = row.Kind;
  d.X = x + d.Offset.DX;
  d.Y = y + d.Offset.DY;
  switch (row.Kind) {
    case BULLET_DRAW_KIND::Cell:
      d.Cell = row.FirstCell + c;
      d.ScaleX = d.ScaleY = s;
      break;
    case BULLET_DRAW_KIND::Rect:
      // Colours sit in 32-pixel columns, so colour 3 is read from x 96.
      d.SrcX = 32.0f * static_cast<float>(c);
      d.SrcY = row.RectY;
      d.ScaleX = d.ScaleY = s;
      break;
    case BULLET_DRAW_KIND::RectXY:
      d.SrcX = 32.0f * static_cast<float>(c);
      d.SrcY = row.RectY;
      d.ScaleX = 2;
      d.ScaleY = 1;
      break;
  }
  switch (row.Angle) {
    case BULLET_ANGLE::Spin: d.Angle = spin; break;
    case BULLET_ANGLE::SpinBack: d.Angle = spin + 0.5f; break;
    case BULLET_ANGLE::Spin3: d.Angle = 3 * spin; break;
    case BULLET_ANGLE::Heading: d.Angle = heading; break;
    case BULLET_ANGLE::HeadingBack: d.Angle = heading + 0.5f; break;
    case BULLET_ANGLE::HeadingPlusSpin: d.Angle = heading + spin; break;
    case BULLET_ANGLE::HeadingMinusSpin: d.Angle = heading - spin; break;
  }
  d.Additive = row.Additive;
  return d;
}

void CBullet::Draw() {
  Drawn = 1;
  // Spin makes one turn every 120 steps of Age. Heading is the velocity's angle in turns, and
  // atan2 gives 0 for a still bullet.
  Spin = static_cast<float>(Age % 120) / 120;
  Heading = std::atan2(Velocity.y, Velocity.x) / TwoPi;
  if (Type / 8 == 14 && Velocity.x == 0) Spin = 0;

  const BULLET_DRAW d = ShapeDraw();
  if (d.InTable) {
    SetDrawOffset(d.Offset.DX, d.Offset.DY);
    HitRect = BaseHitRect = d.HitRect;
  }
  // This must come after the hit box copy above. Otherwise a bullet that is still fading in could
  // hit.
  if (Age < Delay) ClearHitBox();
  DrawShape(d);
}

void CBullet::DrawShape(const BULLET_DRAW& d) {
  if (!d.Sheet) return;
  IDirect3DDevice9* device = Game->Device;
  if (d.Additive) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  switch (d.Kind) {
    case BULLET_DRAW_KIND::Cell: d.Sheet->DrawCellScale(d.X, d.Y, d.Cell, d.ScaleX, d.Angle, d.Colour); break;
    case BULLET_DRAW_KIND::Rect:
      d.Sheet->DrawRectScale(d.X, d.Y, d.SrcX, d.SrcY, 32, 32, d.ScaleX, d.Angle, d.Colour);
      break;
    case BULLET_DRAW_KIND::RectXY:
      d.Sheet->DrawRectScaleXY(d.X, d.Y, d.SrcX, d.SrcY, 32, 32, d.ScaleX, d.ScaleY, d.Angle, d.Colour);
      break;
  }
  if (d.Additive) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void CBullet::Redirect(int32_t typeBase, float angle, float speed) {
  // A bullet turns only once and keeps its colour: Type 19 with typeBase 40 becomes 43.
  if (Redirected) return;
  const float a = angle * TwoPi;
  Velocity = {speed * std::cos(a), speed * std::sin(a)};
  Type = typeBase + Type % 8;
  Redirected = 1;
}

void CBullet::CreateBullet(BULLET_SPEC spec) {
  const BULLET_SPEC& s = spec;
  // Classes other than 0, 2, 5 and 8 make nothing, and the bullet that is made is not kept here.
  switch (s.BulletClass) {
    case 0: new CDirBullet(s.Type, s.X, s.Y, s.Angle, s.Speed, s.Accel, s.Delay); break;
    case 2: new CDirBulletReflect(s.Type, s.X, s.Y, s.Angle, s.Speed, s.Accel); break;
    case 5:
      new CAimBullet(s.Type, s.X, s.Y, s.TargetX, s.TargetY, s.Angle, s.Speed, s.Accel, s.AimWait, s.Delay);
      break;
    case 8: new CDirBulletNew(s.Type, s.X, s.Y, s.Angle, s.Speed, s.EndSpeed, s.RampSteps, s.Delay); break;
    default: break;
  }
}
