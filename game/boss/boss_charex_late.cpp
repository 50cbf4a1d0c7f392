/*
 * Holds the later phases of Char's extra form, CBoss611 and CBoss616 to CBoss622. Each constructor
 * sets life and GroupCount and queues per-group moves, waits, poses and dashes, and each Attack
 * runs once a frame before the family Move. The CBossCharExNoting phases compare CurrentKind with
 * PrevKind to catch an entry's first frame and restart their counters there. The others gate on
 * CurrentKind alone or fire by counters throughout. Several AttackTimer counters run side by side,
 * each stepped by StepTicks and cleared once it passes its period.
 */
#include <cmath>

#include "game/boss/boss_charex.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"

namespace {

// The time limit of CBoss611 and CBoss620.
constexpr int32_t NoTimeLimit = 99999;
constexpr int PictureSound = 17;  // "019.wav"
constexpr int DashSound = 18;     // "020.wav"
constexpr int32_t PictureBm0007 = 6;
constexpr float Ship = CBoss::ShipWaypoint;
constexpr float TwoPi = CBullet::TwoPi;

}  // namespace

CBoss611::CBoss611(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, NoTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1000;
  GroupCount = 1;
  AddMove(0, 500, 300, 360);
  AddWait(0, 56000);
}

void CBoss611::Attack() {
  const int level = CurrentLevel();
  const int n = level + 1;
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] > 80 / n) {
    AttackTimer[0] = 0;
    // 20 bullets at levels 0 to 2 and 80 at levels 3 and 4, as level / 3 truncates.
    const int k = 20 + 60 * (level / 3);
    const float aim = Aim();
    for (int i = 0; i < k; ++i) new CDirBulletNew(17, X, Y, aim + float(i) / float(k), 9, 0.7f, 75, 0);
  }
  AttackTimer[1] += StepTicks;
  // Counter 1 gates corners and spiral every 32 / n ticks; counters 2 and 4 then step once per
  // gated firing, not per tick.
  if (AttackTimer[1] <= 32 / n) return;
  AttackTimer[1] = 0;
  AttackTimer[2] += StepTicks;
  AttackTimer[4] += StepTicks;
  // A full turn of s takes 73 gated firings at a step of 1.
  const float s = float(AttackTimer[2]) / 72;
  if (AttackTimer[4] > 8 / n) {
    AttackTimer[4] = 0;
    // Four points 100 off the boss diagonally, each firing at ±s and half a turn on: eight
    // bullets.
    const float corners[4][3] = {{X - 100, Y - 100, s}, {X - 100, Y + 100, -s}, {X + 100, Y - 100, -s},
                                 {X + 100, Y + 100, s}};
    for (const float half : {0.0f, 0.5f}) {
      for (const auto& c : corners) new CDirBulletNew(10, c[0], c[1], c[2] + half, 2, 2, 50, 0);
    }
  }
  // 3, 4, 6, 9 and 18 arms for levels 0 to 4.
  const int m = 18 / (5 - level);
  for (int i = 0; i < m; ++i) {
    const float a = s + float(i) / float(m);
    // Counter 3 picks type 6 at +a while 0, type 3 mirrored at −a while 1.
    if (AttackTimer[3] <= 0) {
      new CDirBulletNew(6, X, Y, a, 6, 3, 120, 0);
    } else {
      new CDirBulletNew(3, X, Y, -a, 6, 3, 120, 0);
    }
  }
  // After each full turn the spiral turns back in the other colour.
  if (s > 1.0f) {
    AttackTimer[2] = 0;
    AttackTimer[3] = AttackTimer[3] == 0 ? 1 : 0;
  }
}

CBoss616::CBoss616(float x, float y, int32_t phaseId)
    : CBossCharExNoting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1500;
  GroupCount = 2;
  AddMove(0, 550, 320, 60);
  AddPoseC(0, 0, 600);
  AddMove(1, 550, 360, 60);
  AddPoseC(1, 0, 600);
}

void CBoss616::Attack() {
  if (CurrentKind() != ActPoseC2) return;
  // Each hold starts its ring afresh.
  if (PrevKind != ActPoseC2) AttackTimer[0] = AttackTimer[1] = AttackTimer[2] = 0;
  AttackTimer[0] += StepTicks;
  AttackTimer[2] += StepTicks;
  // Counter 2 turns the ring once every 240 ticks.
  if (AttackTimer[2] > 240) AttackTimer[2] = 0;
  const int n = LevelCount();
  if (AttackTimer[0] <= 16 / n) return;
  AttackTimer[0] = 0;
  const int count = 4 * n;
  for (int i = 0; i < count; ++i) {
    const float h = float(AttackTimer[2]) / 240 + float(i) / float(count);
    // Each of the 4n sources sits 80 from a point 10 above the boss in direction h + 0.5 and fires
    // along it, so the bullets fly outward.
    const float sx = X - 80 * std::cos(h * TwoPi);
    const float sy = Y - 10 - 80 * std::sin(h * TwoPi);
    new CDirBulletNew(172, sx, sy, h + 0.5f, 6, 2.8f, 60, 60);
  }
}

CBoss617::CBoss617(float x, float y, int32_t phaseId)
    : CBossCharExNoting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  // a to e of each group: the height of the first move and the ends of the four dashes.
  static constexpr float Heights[6][5] = {{Ship, 50, 240, 240, 430}, {Ship, 430, 240, 240, 50},
                                          {50, 50, 430, 430, 50},     {430, 430, 50, 50, 430},
                                          {Ship, Ship, 430, Ship, 430}, {Ship, Ship, 50, Ship, 430}};
  HitPoints = MaxLife = 1500;
  // The sixth group comes only on a draw of exactly 1.
  GroupCount = 5;
  for (uint8_t g = 0; g < 6; ++g) {
    const float* h = Heights[g];
    // Each group: a 60-frame move to x = 590 at height a, a wait, four 30-frame dashes between x =
    // 50 and 590 ending at b to e, then a return to (590, 240) and a wait.
    AddMove(g, 590, h[0], 60);
    AddWait(g, 60);
    AddDash(g, 50, h[1], 30);
    AddDash(g, 590, h[2], 30);
    AddDash(g, 50, h[3], 30);
    AddDash(g, 590, h[4], 30);
    AddMove(g, 590, 240, 60);
    AddWait(g, 60);
  }
}

void CBoss617::Attack() {
  if (CurrentKind() != ActDash) {
    AttackTimer[0] = 0;
    return;
  }
  const int n = LevelCount();
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 12 / n) return;
  AttackTimer[0] = 0;
  // n + 2 pairs at speeds 3, 3.7, 4.4 and so on; each pair fires at 0.5 and 0 turn.
  for (int i = 0; i <= n + 1; ++i) {
    const float w = 3 + 0.7f * float(i);
    new CDirBulletNew(164, X, Y, 0.5f, w, w, 60, 120);
    new CDirBulletNew(164, X + 32, Y - 1, 0, w, w, 60, 120);
  }
}

CBoss618::CBoss618(float x, float y, int32_t phaseId)
    : CBossCharExNoting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[5][2] = {{550, 120}, {560, Ship}, {570, 250}, {580, 420}, {590, Ship}};
  HitPoints = MaxLife = 1500;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 300);
    AddPoseB(g, 0, 320);
  }
}

void CBoss618::Attack() {
  if (CurrentKind() != ActPoseB2) {
    AttackTimer[0] = AttackTimer[1] = AttackTimer[2] = 0;
    return;
  }
  const int n = LevelCount();
  // 36 ticks at level 0, 7 at level 4.
  const int32_t interval = 36 / n;
  AttackTimer[0] += StepTicks;
  AttackTimer[1] += StepTicks;
  // Homing streams for 240 ticks of the hold, a pause, then straight at the ship.
  if (AttackTimer[1] <= 240) {
    if (AttackTimer[0] <= interval) return;
    AttackTimer[0] = 0;
    for (int i = 0; i < n; ++i) {
      // Two streams of n, from 50 above the boss, homing on the point 100 left of it.
      new CHomingBullet(1, X - 40, Y - 50, X - 100, Y, 0, -0.15f + 0.3f * Game->Random(), 4.5f, 0, 240);
    }
    for (int i = 0; i < n; ++i) {
      new CHomingBullet(4, X + 5, Y - 50, X - 100, Y, 0, -0.15f + 0.3f * Game->Random(), 4.5f, 0, 240);
    }
    return;
  }
  // Ticks 241 to 260 of the hold fire nothing; counter 2 lets the sound play once per hold.
  if (AttackTimer[1] <= 260 || AttackTimer[0] <= interval) return;
  AttackTimer[0] = 0;
  if (AttackTimer[2] == 0) {
    AttackTimer[2] = 1;
    Game->PlaySound(DashSound);
  }
  for (int i = 0; i < n; ++i) {
    new CHomingBullet(3, X - 100, Y, Game->GetShipX(), Game->GetShipY(), 0, 0, 4.5f, 0, 0);
  }
}

CBoss619::CBoss619(float x, float y, int32_t phaseId)
    : CBossCharExNoting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[5][2] = {{400, 350}, {450, 380}, {450, 350}, {550, 420}, {550, 400}};
  HitPoints = MaxLife = 2000;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 300);
    AddPoseA(g, 0, 320);
  }
}

void CBoss619::Attack() {
  const int n = LevelCount();
  switch (CurrentKind()) {
    case ActMove: {
      // The emptied queue still shows the group's first move: a new move seen is a change of group.
      if (PrevKind == ActMove || PhaseClock <= 2) return;
      const float aim = Aim();
      // 9n directions by n + 1 speeds: 18 bullets at n = 1, 270 at n = 5.
      const int directions = 9 * n;
      for (int i = 0; i < directions; ++i) {
        for (int j = 0; j <= n; ++j) {
          new CDirBulletNew(142, X, Y, aim + float(i) / float(directions), 0.8f + 2 * float(j), 0.5f, 120, 0);
        }
      }
      break;
    }
    case ActPoseA2:
      AttackTimer[0] += StepTicks;
      // 18 ticks at level 0, 3 at level 4; each bullet homes on the point 150 above its start.
      if (AttackTimer[0] <= 18 / n) return;
      AttackTimer[0] = 0;
      for (int i = 0; i < n; ++i) {
        new CHomingBullet(6, X - 40, Y - 70, X - 40, Y - 220, 0, -0.15f + 0.3f * Game->Random(), 4.5f, 0, 600);
      }
      break;
    default: AttackTimer[0] = 0; break;
  }
}

CBoss620::CBoss620(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, NoTimeLimit, DefaultBonus) {
  static constexpr float Points[4][2] = {{400, 240}, {500, 140}, {450, 320}, {600, 240}};
  HitPoints = MaxLife = 1000;
  GroupCount = 4;
  for (uint8_t g = 0; g < 4; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 120);
    AddWait(g, 240);
  }
}

void CBoss620::Attack() {
  struct PAIR {
    int FromLevel;
    int32_t Type;
    bool AtShip;  // else the midpoint of the boss and the ship
    float Curl;
  };
  static constexpr PAIR Pairs[6] = {{0, 1, true, 0.75f},  {0, 2, false, 0.5f}, {1, 3, false, 0.25f},
                                    {2, 4, false, 0.6f},  {3, 6, true, 0.55f}, {4, 5, true, 0.65f}};
  if (CurrentKind() != ActWait) {
    AttackTimer[0] = 0;
    return;
  }
  const int level = CurrentLevel();
  AttackTimer[0] += StepTicks;
  // 20 ticks at level 0, 4 at level 4.
  if (AttackTimer[0] <= 20 / (level + 1)) return;
  AttackTimer[0] = 0;
  // Rows join by FromLevel: 4 bullets at level 0, 12 at level 4, each row a pair of opposite
  // curls.
  for (const PAIR& p : Pairs) {
    if (p.FromLevel > level) continue;
    const float shipX = Game->GetShipX();
    const float shipY = Game->GetShipY();
    const float tx = p.AtShip ? shipX : (X + shipX) / 2;
    const float ty = p.AtShip ? shipY : (Y + shipY) / 2;
    new CHomingBullet(p.Type, X, Y, tx, ty, p.Curl, 0, 4.5f, 0, 60);
    new CHomingBullet(p.Type, X, Y, tx, ty, -p.Curl, 0, 4.5f, 0, 60);
  }
}

CBoss621::CBoss621(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[6][2] = {{550, 240}, {600, 140}, {620, 320}, {580, Ship}, {600, Ship}, {550, Ship}};
  HitPoints = MaxLife = 1000;
  // The period comes from the level the phase is made at, and stays.
  AttackTimer[1] = 150 / LevelCount();
  const int32_t d = AttackTimer[1];
  GroupCount = 5;
  for (uint8_t g = 0; g < 6; ++g) {
    AddMove(g, Points[g][0], Points[g][1], d);
    // Level 3 gives d = 37 and waits of 40; six groups are queued but GroupCount is 5.
    AddWait(g, int32_t(1.1 * d));
  }
}

void CBoss621::Attack() {
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= AttackTimer[1]) return;
  AttackTimer[0] = 0;
  Game->PlaySound(PictureSound);
  new CDrawStructGroup(480, Y - 42, 32, 7, 5, 0.5f, 40, PictureBm0007, 240, {});
}

CBoss622::CBoss622(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Lanes[2][2] = {{50, 430}, {430, 50}};
  HitPoints = MaxLife = 1000;
  GroupCount = 2;
  for (uint8_t g = 0; g < 2; ++g) {
    const float first = Lanes[g][0];
    const float second = Lanes[g][1];
    // Each group: a move to x = 600 in the first lane, a dash to x = −200, a move to the second
    // lane, a dash to x = 1000, a move to y = −200, a one-frame jump to x = 600, then a move to
    // (600, 240) and a wait.
    AddMove(g, 600, first, 120);
    AddDash(g, -200, first, 60);
    AddMove(g, -200, second, 30);
    AddDash(g, 1000, second, 60);
    AddMove(g, 1000, -200, 29);
    AddMove(g, 600, -200, 1);
    AddMove(g, 600, 240, 120);
    AddWait(g, 120);
  }
}

float CBoss622::PictureAngle(float x, float y, float shipX, float shipY) {
  // The picture's centre: its grid starts at (x, y), cells of 5 pixels, centre cell (32, 7).
  return CBrakel::AngleTo(shipX, shipY, x + 160, y + 35) + 0.5f;
}

void CBoss622::Attack() {
  AttackTimer[0] += StepTicks;
  // A dash counts its step twice.
  if (CurrentKind() != ActDash) {
    AttackTimer[0] = 0;
    return;
  }
  AttackTimer[0] += StepTicks;
  // With two steps a frame, at n = 1 and a step of 1 a picture comes every 17 frames.
  if (AttackTimer[0] <= 32 / LevelCount()) return;
  AttackTimer[0] = 0;
  Game->PlaySound(PictureSound);
  const float a = PictureAngle(X, Y, Game->GetShipX(), Game->GetShipY());
  new CDrawStructGroup(X, Y, 32, 7, 5, a, 40, PictureBm0007, 240, {});
}
