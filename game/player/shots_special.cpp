#include "game/player/shots_special.h"

#include <cmath>

#include "game/core/item.h"
#include "game/objects/bullet.h"
#include "game/objects/effects_bursts.h"
#include "libgame/texture.h"

namespace {

constexpr D3DCOLOR Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

constexpr int FreezeSound = 11;
constexpr int FlameSound = 48;
constexpr int ShieldSound = 54;
constexpr int SlashSound = 55;

// A bullet's appearing box: the freeze pieces of shapes the bullet table lacks hit nothing either.
constexpr MOVER_RECT NoBox = {-10000, -10000, -10000, -10000};

D3DXVECTOR2 AtAngle(float speed, float turns) {
  return {speed * std::cos(CShot::TwoPi * turns), speed * std::sin(CShot::TwoPi * turns)};
}

// The catch of a shield or a frozen piece: every live enemy bullet or spawner whose box, from 16 left of
// and above it to 32 right of and below it, the catcher's rectangle overlaps. The bullet's own rectangle
// plays no part.
void CatchBullets(const CMover& catcher, float life) {
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    CBullet* bullet = static_cast<CBullet*>(it.Next());
    if (!bullet->Alive || bullet->Kind == CMover::KindNeverHit) continue;
    if (bullet->HitsBox(&catcher, -16, -16, 32, 32)) FreezeBullet(catcher, bullet, life);
  }
}

}  // namespace

void FreezeBullet(const CMover& catcher, CBullet* bullet, float life) {
  if (!Game->CanAddFreezeShot()) {
    new CShotEffect(1, catcher.X, catcher.Y);
  } else if (bullet->Drawn) {
    Game->PlaySound(FreezeSound);
    new CShotFreeze(bullet->X, bullet->Y, life, bullet->Type, bullet->Spin, bullet->Heading);
    new CShotEffect(1, catcher.X, catcher.Y);
  } else {
    // Never on screen: it has no picture to freeze.
    new CItemScore01(bullet->X, bullet->Y, 0, 2.0f, 0.001f);
  }
  bullet->Kill();
}

CShotBulletBreak::CShotBulletBreak(int32_t, float x, float y, float scale, int32_t life)
    : CShot(x, y), Life(life), Scale(scale) {
  SetHitRect(-16 * Scale, -16 * Scale, 32 * Scale, 32 * Scale);
}

bool CShotBulletBreak::Move() {
  if (Game->HitList(this, KindBullet)) Game->CancelBulletsByShot(this);
  Frames += 1;
  if (Frames > Life) return false;
  return !IsOut(50);
}

void CShotBulletBreak::Draw() { SetHitRect(-16 * Scale, -16 * Scale, 32 * Scale, 32 * Scale); }

CShotShield::CShotShield(int32_t, int32_t life) : CShot(0, 0), Life(life) {
  SetHitRect(-50, -50, 100, 100);
  Game->PlaySound(ShieldSound);
  Game->ResetFreezeShotCount();
}

bool CShotShield::Move() {
  X = Game->GetShipX();
  Y = Game->GetShipY();
  // A bullet caught now lives on as a piece for the shield's frames left plus 60.
  CatchBullets(*this, float(90 - Frames));
  Frames += 1;
  if (Frames > Life) return false;
  return !IsOut(50);
}

void CShotShield::Draw() {
  const uint32_t alpha = AlphaOf(1.0f - float(Frames) / float(Life));
  SetHitRect(-50, -50, 100, 100);
  BeginAdditive();
  for (int twice = 0; twice < 2; ++twice) Game->TX_0201->DrawCell(X - 64, Y - 64, 7, 0, Tint(alpha));
  EndAdditive();
}

CShotFreeze::CShotFreeze(float x, float y, float life, int32_t bulletType, float spin, float heading)
    : CShot(x, y), Life(CBullet::Truncate(life)), BulletType(bulletType), Spin(spin), Heading(heading) {
  Game->AddFreezeShot();
  SetShapeBox();
}

void CShotFreeze::SetShapeBox() {
  const BULLET_DRAW d = CBullet::ShapeDrawOf(BulletType / 8, 7, 1, 0xFFFFFFFF, X, Y, Spin, Heading);
  if (d.InTable) {
    SetDrawOffset(d.Offset.DX, d.Offset.DY);
    HitRect = BaseHitRect = d.HitRect;
  } else {
    HitRect = BaseHitRect = NoBox;
  }
}

bool CShotFreeze::Move() {
  if (Frames > 7) CatchBullets(*this, float(Life - Frames));
  Frames += 1;
  if (Frames > Life) {
    Game->PlaySound(FreezeSound);
    new CShotEffect(1, X, Y);
    Game->GameSystem->AddScore(10);
    return false;
  }
  return !IsOut(50);
}

// The bullet in its white variant, still, opaque and unblended, under a cell of ice.
void CShotFreeze::Draw() {
  const int32_t shape = BulletType / 8;
  BULLET_DRAW d = CBullet::ShapeDrawOf(shape, 7, 1, 0xFFFFFFFF, X, Y, Spin, Heading);
  SetShapeBox();
  d.Additive = false;
  CBullet::DrawShape(d);
  SetDrawOffset(-32, -32);
  const bool large =
      shape == 4 || shape == 6 || (shape >= 8 && shape <= 11) || shape == 13 || shape == 14 || shape == 15;
  Game->TX_2107->DrawCellScale(X - 32, Y - 32, large ? 8 : 9, 1, 0, 0xFFFFFFFF);
}

CShotPowder::CShotPowder(float x, float y) : CShot(x, y) { SetHitRect(-4, -4, 8, 8); }

bool CShotPowder::Move() {
  if (Game->HitList(this, KindBullet) || Game->HitBy(this, KindShot, 10) || Detonate) {
    new CShotFlame(X, Y);
    return false;
  }
  Fall += 0.02f * Game->Random();
  Y += Fall;
  Frames += 1;
  if (Frames > 180) return false;
  return !IsOut(50);
}

// Grows in from twice its size while it fades in over 60 frames, then shrinks to nothing by frame 180.
void CShotPowder::Draw() {
  D3DCOLOR colour = 0xFFFFFFFF;
  float s;
  if (Frames < 60) {
    const float f = float(Frames) / 60.0f;
    colour = Argb(AlphaOf(f), 255, 255, 255);
    s = 2.0f - f;
  } else {
    s = 1.0f - float(Frames - 60) / 120.0f;
  }
  SetDrawOffset(-16 * s, -16 * s);
  SetHitRect(-4, -4, 8, 8);
  BeginAdditive();
  Game->TX_2103->DrawRectScale(X + DrawOffset.DX, Y + DrawOffset.DY, 128, 0, 32, 32, s, 1, colour);
  EndAdditive();
}

CShotFlame::CShotFlame(float x, float y) : CShot(x, y) {
  const float r1 = Game->Random();
  const float r2 = Game->Random();
  Velocity = AtAngle(12.0f * r2, -0.15f + 0.3f * r1);
  SetHitRect(-32, -32, 64, 64);
  SetDrawOffset(-128, -128);
  Game->PlaySound(FlameSound);
}

// It drifts left while its x velocity lasts, then right ever faster; first it cancels bullets, later it
// sets off the shots it covers, so the flames spread from grain to grain.
bool CShotFlame::Move() {
  Frames += 1;
  Velocity.x -= 1;
  X -= Velocity.x;
  Y += Velocity.y;
  Cell = Frames;
  if (Frames < 7) Game->CancelBulletsByShot(this);
  if (Frames > 7) {
    CTaskIterator it(Game->ShotList.get());
    while (it.HasNext()) {
      CShot* shot = static_cast<CShot*>(it.Next());
      if (shot->Overlaps(this)) shot->Detonate = 1;
    }
  }
  return Frames < 64;
}

void CShotFlame::Draw() {
  BeginAdditive();
  for (int twice = 0; twice < 2; ++twice) {
    Game->TX_2003->DrawCellScale(X - 128, Y - 128, Cell, 2, 0, Argb(255, 255, 16, 16));
  }
  EndAdditive();
}

// Its rectangle lies far off the field.
CShotSlash::CShotSlash(float x, float y, float direction) : CShot(x, y), Direction(direction) {
  SetHitRect(-50000, -50000, 1, 1);
  Velocity = AtAngle(15, Direction);
  Accel = AtAngle(0.05f, Direction);
  Game->PlaySound(SlashSound);
}

bool CShotSlash::Move() {
  X += Velocity.x;
  Y += Velocity.y;
  Velocity.x += Accel.x;
  Velocity.y += Accel.y;
  Frames += 1;
  return Frames <= 15;
}

// A 256 by 32 streak along the stroke that fades in over 5 frames and out over the last 5.
void CShotSlash::Draw() {
  float f = 1.0f;
  if (Frames < 5) {
    f = float(Frames) / 5.0f;
  } else if (Frames > 10) {
    f = 1.0f - float(Frames - 10) / 5.0f;
  }
  SetDrawOffset(-128, -16);
  BeginAdditive();
  Game->TX_2100->DrawRectScaleXY(X + DrawOffset.DX, Y + DrawOffset.DY, 192, 0, 32, 32, 8, 1, Direction,
                                 Argb(AlphaOf(f), 255, 255, 255));
  EndAdditive();
}
