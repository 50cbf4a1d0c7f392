/*
 * Moves and draws the sub-weapon shots, each once a frame: Move returns false to end its shot and
 * Draw paints it. Every type reads the shared Game state, and IsBombActive switches most of them
 * to cancelling bullets, to losing the combo on bullet contact and to their bomb art. Some shots
 * chain. A falling bomb turns into a blast, and the blast throws out energy particles and sets
 * Detonate on every shot it covers, so another falling bomb inside it bursts on its own next Move.
 * A gas shot turns into a gas cloud.
 */
#include "game/player/shots_sub.h"

#include <algorithm>
#include <cmath>

#include "game/objects/effects_bursts.h"
#include "libgame/texture.h"

namespace {

// Each part must stay within 0 to 255, or it spills into its neighbour; for example Argb(255, 128,
// 128, 255) packs to 0xFF8080FF.
constexpr D3DCOLOR Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

constexpr int BeamSound = 21;
constexpr int BombSound = 23;
constexpr int BlastSound = 27;

// turns are whole circles: speed 4 at 0.25 turns gives about (0, 4), and at 0.5 turns about (-4,
// 0).
D3DXVECTOR2 AtAngle(float speed, float turns) {
  return {speed * std::cos(CShot::TwoPi * turns), speed * std::sin(CShot::TwoPi * turns)};
}

// A particle of a blast or a gas shot; the first of its three draws is not used.
void NewEnergy(float x, float y, int32_t life, float angleBase, float angleSpread) {
  Game->Random();
  const float speed = 4.0f * Game->Random();
  // The angle is in turns, so base 0 with spread 1 lets a blast's particles head any way, while
  // the gas shot's 0.25 and 0.5 keep them on its back half.
  const float angle = angleBase + angleSpread * Game->Random();
  new CShotEnergy(1, x, y, life, angle, speed);
}

}  // namespace

// The origin is only a start, since Move puts the beam on the ship every frame.
CShotBeam::CShotBeam() : CShot(0, 0) {
  SetDrawOffset(14, -32);
  SetHitRect(0, -14, 800, 28);
  Game->PlaySound(BeamSound);
}

bool CShotBeam::Move() {
  // This is reset first on every frame, so the taller box of a bomb frame does not outlast the
  // bomb.
  SetHitRect(0, -14, 800, 28);
  X = float(Game->GetShipIntX());
  Y = float(Game->GetShipIntY());
  Count += 1;
  // The release is seen only after this frame's growth. From full strength the fade then runs 90,
  // 80, ... 0, -10, so the beam ends on the 11th frame after release.
  if (Held) {
    Width = std::min(Width + 10, 100);
    if (!IsShotHeld()) Held = 0;
  } else {
    Width -= 10;
    if (Width < 0) return false;
  }
  if (Game->IsFrozen() || Game->GameSystem->IsCrashing()) return false;
  if (IsBombActive()) {
    SetHitRect(0, -28, 800, 56);
    Game->CancelBulletsByShot(this);
  }
  // The beam tries to hit only on even counts, and it scores 2 for each frame that hits.
  if (Count % 2 == 0 && Game->HitBy(this, KindShot, 3)) Game->GameSystem->AddScore(2);
  return true;
}

void CShotBeam::Draw() {
  const float srcY = IsBombActive() ? 64.0f : 0.0f;
  // The 512-pixel strip is doubled across, and its alpha follows Width, so the beam fades as it
  // grows and shrinks.
  Game->TX_2004->DrawRectScaleXY(X + 14, Y - 32, 0, srcY, 512, 64, 2, 1, 0, Tint(AlphaOf(float(Width) / 100.0f)));
}

CShotBoom::CShotBoom(float x, float y, float direction) : CShot(x, y), Direction(direction) {
  SetDrawOffset(-64, -64);
  SetHitRect(-42, -42, 84, 84);
}

bool CShotBoom::Move() {
  Frames += 1;
  // Speed drops 0.5 a frame from 24, so the boomerang stops on frame 48. It then flies back and
  // reaches its cap of -22 on frame 92.
  Speed = std::max(Speed - 0.5f, -22.0f);
  const D3DXVECTOR2 step = AtAngle(Speed, Direction);
  X += step.x;
  Y += step.y;
  // A hit scores 45 but does not end the boomerang, so it can hit again on later frames.
  if (Game->HitBy(this, KindShot, 1)) {
    Game->GameSystem->AddScore(45);
    new CShotEffect(1, X, Y);
  }
  if (IsBombActive()) {
    Game->CancelBulletsByShot(this);
    if (Game->HitList(this, KindBullet)) {
      Game->GameSystem->ClearCombo();
      new CShotEffect(4, X, Y);
    }
  }
  // It lasts 120 frames at most, or less if it gets 240 pixels off screen.
  if (Frames > 120) return false;
  return !IsOut(240);
}

// Fades out over frames 61 to 75; after that it is invisible and still hits.
void CShotBoom::Draw() {
  const float f = Frames <= 60 ? 1.0f : std::max(1.0f - float(Frames - 60) / 15.0f, 0.0f);
  const uint32_t b = Brightness();
  const uint32_t alpha = AlphaOf(f);
  // Red in a bomb, blue otherwise; the two weak channels are a sixth of the brightness.
  const D3DCOLOR colour = IsBombActive() ? Argb(alpha, b, b / 6, b / 6) : Argb(alpha, b / 6, b / 6, b);
  // This value cycles every 10 frames, and the five copies lag it in steps of 0.1 to leave a
  // trail.
  const float a = float(Frames % 10) / 10.0f;
  BeginAdditive();
  for (int i = 0; i < 5; ++i) {
    Game->TX_2004->DrawRect(X - 64, Y - 64, 0, 192, 128, 128, a - 0.1f * float(i), colour);
  }
  EndAdditive();
}

CShotExpload::CShotExpload(float x, float y) : CShot(x, y) {
  // Gravity of 0.4 a frame turns the upward speed of 8 around after 20 frames.
  Velocity = {8, -8};
  SetHitRect(-12, -12, 24, 24);
  Game->PlaySound(BombSound);
}

bool CShotExpload::Move() {
  Velocity.y += 0.4f;
  X += Velocity.x;
  Y += Velocity.y;
  Count += 1;
  // Detonate is set by a blast that covers this bomb, so blasts chain through any bombs still in
  // flight.
  if (Game->HitBy(this, KindShot, 10) || Detonate) {
    new CShoBlast(X, Y, 3.0f);
    return false;
  }
  return !IsOut(200);
}

void CShotExpload::Draw() {
  const float f = float(Count % 20) / 20.0f;
  // The scale pulses from 0.8 to 1.0 every 20 frames. The offset is recomputed so the scaled
  // 64-pixel cell stays centred.
  const float s = 0.8f + 0.2f * f;
  SetDrawOffset(-32 * s, -32 * s);
  BeginAdditive();
  Game->TX_2104->DrawCellScale(X + DrawOffset.DX, Y + DrawOffset.DY, IsBombActive() ? 4 : 1, s, f, Tint(255));
  EndAdditive();
}

// The three-argument form cancels bullets only during a bomb.
CShoBlast::CShoBlast(float x, float y, float scale) : CShoBlast(x, y, scale, 0) {}

CShoBlast::CShoBlast(float x, float y, float scale, uint8_t cancelBullets)
    : CShot(x, y), Scale(scale), CancelBullets(cancelBullets) {
  Game->PlaySound(BlastSound);
  SetHitRect(-32, -32, 64, 64);
  SetDrawOffset(-64, -64);
  SetScale(scale);
  for (int i = 0; i < 128; ++i) NewEnergy(X, Y, 25, 0, 1);
}

bool CShoBlast::Move() {
  // Count steps by 2, so the blast lives 16 frames and is active only on frames 4 to 11, where
  // Count runs from 8 to 22.
  Count += 2;
  if (Count > 6 && Count < 24) {
    Game->HitBy(this, KindShot, 8);
    CTaskIterator it(Game->ShotList.get());
    while (it.HasNext()) {
      CShot* shot = static_cast<CShot*>(it.Next());
      // Flagging the shots instead of ending them lets each one react in its own Move, a falling
      // bomb by bursting.
      if (shot->Overlaps(this)) shot->Detonate = 1;
    }
    if (IsBombActive() || CancelBullets) Game->CancelBulletsByShot(this);
  }
  return Count < 32;
}

CShotEnergy::CShotEnergy(int32_t cell, float x, float y, int32_t life, float angle, float speed)
    : CShot(x, y), Life(life), Cell(cell) {
  SetHitRect(-8, -8, 16, 16);
  Velocity = AtAngle(speed, angle);
}

bool CShotEnergy::Move() {
  Count += 1;
  X += Velocity.x;
  Y += Velocity.y;
  // The particle lives exactly Life frames: the Move that takes Count past Life ends it.
  return Count <= Life;
}

void CShotEnergy::Draw() {
  // f falls from 1 towards 0, shrinking and fading the particle together, and the offset keeps the
  // shrinking cell centred.
  const float f = 1.0f - float(Count) / float(Life);
  SetDrawOffset(-32 * f, -32 * f);
  const int cell = Cell + 4 + (IsBombActive() ? 3 : 0);
  BeginAdditive();
  Game->TX_2103->DrawCellScale(X + DrawOffset.DX, Y + DrawOffset.DY, cell, f, float(Count % 120) / 120.0f,
                               Tint(AlphaOf(f)));
  EndAdditive();
}

CShotHoming::CShotHoming(float x, float y) : CShot(x, y) {
  SetHitRect(0, 0, 32, 32);
  for (D3DXVECTOR2& point : Trail) point = {x, y};
  // Each enemy hit costs 1 point and each bullet contact in a bomb costs 5. The shot ends once the
  // total goes below zero, so 20 points outlast 20 enemy hits.
  HitPoints = IsBombActive() ? 100 : 20;
}

bool CShotHoming::Move() {
  Frames += 1;
  // It goes in the frame after the one that found the button up.
  if (!Held) return false;
  if (!IsShotHeld()) Held = 0;

  const bool bomb = IsBombActive();
  float best = 1000000.0f;
  const CMover* target = FindNearest(Game->EnemyList.get(), KindEnemy, X, Y, best, true);
  if (bomb) {
    if (const CMover* bullet = FindNearest(Game->BulletList.get(), KindBullet, X, Y, best, true)) target = bullet;
  }
  // With no target the shot flies straight right at 10 pixels a frame.
  Angle = target ? std::atan2(target->Y - Y, target->X - X) : 0.0f;
  Velocity = {10.0f * std::cos(Angle), 10.0f * std::sin(Angle)};
  X += Velocity.x;
  Y += Velocity.y;

  if (Game->HitBy(this, KindShot, 1)) {
    Game->GameSystem->AddScore(10);
    HitPoints -= 1;
  }
  if (bomb) {
    Game->CancelBulletsByShot(this);
    if (Game->HitList(this, KindBullet)) {
      HitPoints -= 5;
      Game->GameSystem->ClearCombo();
    }
  }
  if (HitPoints < 0) return false;
  // The trail is shifted oldest end first so no point is overwritten before it is copied, and the
  // oldest point drops off.
  for (int i = TrailLength - 2; i >= 0; --i) Trail[i + 1] = Trail[i];
  Trail[0] = {X, Y};
  return !IsOut(100);
}

void CShotHoming::Draw() {
  const int base = IsBombActive() ? 2 : 0;
  const float spin = float(Frames % 60) / 60.0f;
  for (int i = 1; i <= 9; ++i) {
    // The nine older points go from Trail[9] at tint 215 to Trail[1] at tint 135. The head is
    // drawn last, facing its velocity converted to turns.
    Game->TX_2001->DrawCell(Trail[10 - i].x, Trail[10 - i].y, base + 1, spin, Tint(uint32_t(225 - 10 * i)));
  }
  Game->TX_2001->DrawCell(Trail[0].x, Trail[0].y, base, std::atan2(Velocity.y, Velocity.x) / TwoPi, Tint(135));
}

CShoGusS::CShoGusS(float x, float y) : CShot(x, y) {
  Velocity = {10, 0};
  SetDrawOffset(-32, -32);
  SetHitRect(-8, -8, 16, 16);
}

bool CShoGusS::Move() {
  Velocity.x -= 0.1f;
  // Losing 0.1 a frame from 10, the shot stops after about 100 frames and becomes a cloud where it
  // stands.
  if (Velocity.x < 0) {
    new CShoGusE(X, Y);
    return false;
  }
  X += Velocity.x;
  Y += Velocity.y;
  if (Game->HitBy(this, KindShot, 2)) {
    Game->GameSystem->AddScore(100);
    new CShoGusE(X, Y);
    return false;
  }
  // Backwards, living shorter as the shot slows.
  NewEnergy(X, Y, int32_t(Velocity.x / 6.0f * 25.0f), 0.25f, 0.5f);
  return !IsOut(5);
}

CShoGusE::CShoGusE(float x, float y) : CShot(x, y) {
  Game->PlaySound(BombSound);
  SetHitRect(-64, -64, 128, 128);
  SetDrawOffset(-128, -128);
}

bool CShoGusE::Move() {
  Count += 1;
  // The count doubles as the animation cell, so the cloud's picture and its active window advance
  // together.
  Frame = Count;
  if (Frame > 3 && Frame < 60) {
    Game->HitBy(this, KindShot, 2);
    if (IsBombActive()) Game->CancelBulletsByShot(this);
  }
  return Frame < 64;
}

// Its own colours, not darkened by the fader.
void CShoGusE::Draw() {
  const D3DCOLOR colour = IsBombActive() ? Argb(255, 255, 64, 64) : Argb(255, 128, 128, 255);
  BeginAdditive();
  // The cell is drawn twice at double scale, which doubles its additive glow.
  for (int twice = 0; twice < 2; ++twice) Game->TX_2003->DrawCellScale(X - 128, Y - 128, Frame, 2, 0, colour);
  EndAdditive();
}

CShotChat::CShotChat(float x, float y) : CShot(x, y) {
  SetDrawOffset(-32, -32);
  SetHitRect(-12, -12, 24, 24);
  // The heading lands within 0.0625 turn of straight right, and the speed lies between 15 and 20.
  const float a = 0.9375f + 0.125f * Game->Random();
  const float s = 15.0f + 5.0f * Game->Random();
  Velocity = AtAngle(s, a);
}

bool CShotChat::Move() {
  Frames += 1;
  X += Velocity.x;
  Y += Velocity.y;
  if (Game->HitBy(this, KindShot, 4)) {
    Game->GameSystem->AddScore(45);
    new CShotEffect(1, X, Y);
    return false;
  }
  if (IsBombActive()) {
    Game->CancelBulletsByShot(this);
    if (Game->HitList(this, KindBullet)) {
      Game->GameSystem->ClearCombo();
      new CShotEffect(4, X, Y);
      return false;
    }
  }
  return !IsOut(5);
}

void CShotChat::Draw() {
  const float srcX = IsBombActive() ? 128.0f : 64.0f;
  BeginAdditive();
  Game->TX_2004->DrawRect(X - 32, Y - 32, srcX, 128, 64, 64, float(Frames % 30) / 30.0f, Tint(196));
  EndAdditive();
}

CShotLaser::CShotLaser() : CShot(0, 0) {
  SetDrawOffset(0, 0);
  SetHitRect(0, 0, 800, 28);
}

bool CShotLaser::Move() {
  // For 60 frames the laser follows the ship at 20 pixels right and 16 up. After that it drifts
  // right 3 pixels a frame on its own.
  if (Grow < 60) {
    X = float(Game->GetShipIntX() + 20);
    Y = float(Game->GetShipIntY() - 16);
    Grow += 1;
  } else {
    X += 3;
  }
  Game->HitBy(this, KindShot, 2);
  // Once its left end is past the right edge nothing is left on screen to hit.
  return X <= 800;
}

void CShotLaser::Draw() {
  const uint32_t b = Brightness();
  // The 64-pixel strip stretches up to 72 times as Grow reaches 60, while the hit box stays 800
  // wide.
  Game->TX_2004->DrawRectScaleXY(X, Y, 0, 0, 64, 64, float(Grow) / 60.0f * 72.0f, 1, 0, Argb(b, b, b, b));
}

CShotLight::CShotLight(float x, float y) : CShot(x, y) {
  SetDrawOffset(-16, -16);
  SetHitRect(-6, -6, 12, 12);
  float best = 1000000.0f;
  const CMover* target = FindNearest(Game->EnemyList.get(), KindEnemy, x, y, best, true);
  float heading = target ? std::atan2(target->Y - y, target->X - x) : 0.0f;
  // The aim is spread by up to 0.0375 turn either way; with no enemy the shot starts straight
  // right.
  heading += (0.0375f - 0.075f * Game->Random()) * TwoPi;
  Velocity = {8.0f * std::cos(heading), 8.0f * std::sin(heading)};
}

bool CShotLight::Move() {
  Frames += 1;
  X += Velocity.x;
  Y += Velocity.y;
  if (Game->HitBy(this, KindShot, 2)) {
    Game->GameSystem->AddScore(45);
    return false;
  }
  if (IsBombActive()) {
    Game->CancelBulletsByShot(this);
    if (Game->HitList(this, KindBullet)) {
      Game->GameSystem->ClearCombo();
      return false;
    }
  }
  if (Frames > 40) return false;
  return !IsOut(5);
}

void CShotLight::Draw() {
  // The shot is opaque for 30 frames and then fades to nothing by frame 40, its last.
  const float f = Frames <= 30 ? 1.0f : 1.0f - float(Frames - 30) / 10.0f;
  const uint32_t b = Brightness();
  const uint32_t alpha = AlphaOf(f);
  const D3DCOLOR colour = IsBombActive() ? Argb(alpha, b, b / 2, b / 2) : Argb(alpha, b / 2, b / 2, b);
  BeginAdditive();
  Game->TX_2003->DrawCell(X - 16, Y - 16, 15, 0, colour);
  EndAdditive();
}

CShotDir::CShotDir(int32_t, float x, float y, float angle, float speed, float accel, int32_t delay)
    : CShot(x, y), Delay(delay), DirAccel(AtAngle(accel, angle)) {
  Velocity = AtAngle(speed, angle);
  SetHitRect(-4, -4, 8, 8);
}

bool CShotDir::Move() {
  Frames += 1;
  // While it waits, the shot neither moves nor cancels, and it never counts as out.
  if (Frames <= Delay) return true;
  X += Velocity.x;
  Y += Velocity.y;
  // The shot moves before it accelerates, so the first step uses the launch speed alone.
  Velocity.x += DirAccel.x;
  Velocity.y += DirAccel.y;
  if (IsBombActive()) {
    Game->CancelBulletsByShot(this);
    if (Game->HitList(this, KindBullet)) {
      Game->GameSystem->ClearCombo();
      return false;
    }
  }
  return !IsOut(50);
}

// Shrinks from twice its size while it waits; opaque white throughout.
void CShotDir::Draw() {
  const float spin = float(Frames % 120) / 120.0f;
  // With a delay of 0 the test is false, so the division never sees zero.
  const float s = Frames < Delay ? 2.0f - float(Frames) / float(Delay) : 1.0f;
  const int column = IsBombActive() ? 3 : 0;
  SetDrawOffset(-16 * s, -16 * s);
  SetHitRect(-4, -4, 8, 8);
  BeginAdditive();
  Game->TX_2102->DrawRectScale(X + DrawOffset.DX, Y + DrawOffset.DY, float(32 * column), 0, 32, 32, s, spin,
                               0xFFFFFFFFu);
  EndAdditive();
}
