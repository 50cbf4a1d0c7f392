/*
 * Implements the minion, the scripted large enemy, the gunship, the turret, CEnemy07 and the
 * organiser. All but the organiser run on the CSmallEnemy base step. Each Move tests Alive, sets
 * AnimFrame from Ticks or a Timer slot, fires, and then returns the base step; CEnemy06 instead
 * reads Advance's STEP_END to add a drop. FireKind and Armed are latches that fire once and are
 * then cleared. The gunship fires through a clock window in Timer[0] and paces its shots with
 * Timer[1]. Bullet counts and speeds grow with the difficulty level, read on each call.
 */
#include "game/enemy/enemies_05_09.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/core/item.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "libgame/texture.h"

namespace {

// A full turn in radians; bullet angles here are in turns and are multiplied by it only to place
// the ring bullets.
constexpr float TwoPi = 6.2831855f;

// The shape base of CEnemy06's spray for each draw 0 to 12; a draw of 13 gives 0.
constexpr std::array<int32_t, 14> SprayBases = {160, 152, 168, 176, 184, 192, 208, 208, 216, 168, 216, 240, 160, 0};

// The gunship's rate by difficulty level: the top level fires like the lowest.
constexpr std::array<int32_t, 5> GunRateByLevel = {1, 2, 3, 4, 1};

// Looks the level up in the table and falls back to 1 outside 0 to 4; level 2 gives 3.
int32_t GunRate() {
  const int32_t level = CSmallEnemy::Level();
  return level >= 0 && level < int32_t(GunRateByLevel.size()) ? GunRateByLevel[size_t(level)] : 1;
}

}  // namespace

// ---- CEnemy05 ----

CEnemy05::CEnemy05(float x, float y, float angle, float speed, float accelX, float accelY, int32_t kind)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY), FireKind(kind), Look(kind) {
  // Level 0 gives 5 hit points, level 4 gives 13.
  HitPoints = MaxLife = 2 * Level() + 5;
  AnimFrame = 0;
  SetHitRect(-20, -28, 42, 50);
  SetDrawOffset(-50, -65);
}

bool CEnemy05::Move() {
  if (!Alive) return false;
  // Look 0 gives cells -8 to -1; the sheet's wrap addressing decides what they show.
  AnimFrame = Ticks % 64 / 8 + 8 * Look - 8;
  // Volley reads FireKind, so it must run before the reset; zeroing the latch keeps the volley
  // from repeating once Ticks is past 120.
  if (FireKind != 0 && Ticks > 120) {
    Volley();
    FireKind = 0;
  }
  return CSmallEnemy::Move();
}

void CEnemy05::Volley() const {
  const int32_t level = Level();
  const float shipX = Game->GetShipX();
  const float shipY = Game->GetShipY();
  switch (FireKind) {
    case 1:
      for (int32_t i = 0; i < level + 3; ++i) {
        // At level 2 this makes five aimed bullets at speeds 3, 3.5, 4, 4.5 and 5, so the faster
        // ones lead and the volley strings out toward the ship.
        new CAimBullet(0, X, Y, shipX, shipY, 0, 2 + 0.5f * float(level) + 0.5f * float(i), 0, 0, 0);
      }
      break;
    case 2:
      // Makes level + 1 homing bullets that differ only in the value 0.2 x i passed after the
      // ship's position.
      for (int32_t i = 0; i <= level; ++i) new CHomingBullet(0, X, Y, shipX, shipY, 0.2f * float(i), 0, 3, 0, 120);
      break;
    case 3:
      // Every bullet goes at 0.75 turns; level 1 makes four, ramping from 2 to 1.5 up to 3.5 to 3.
      for (int32_t i = 0; i < level + 3; ++i) Shoot(104, 0.75f, 2 + 0.5f * float(i), 1.5f + 0.5f * float(i), 120, 0);
      break;
    case 4:
      // Level 0 fires nothing here; each further bullet turns 0.0725 of a turn more from 0.5.
      for (int32_t i = 0; i < level; ++i) {
        Shoot(104, 0.5f + 0.0725f * float(i), 2 + 0.5f * float(i), 1.5f + 0.5f * float(i), 120, 0);
      }
      break;
    default:
      break;
  }
}

void CEnemy05::Draw() {
  Game->TX_1001->DrawCell(X + DrawOffset.DX, Y + DrawOffset.DY, AnimFrame, 0, FaderGrey());
}

// ---- CEnemy06 ----

CEnemy06::CEnemy06(float x, float y, float angle, float speed, float accelX, float accelY, int32_t mode)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY), Mode(mode) {
  HitPoints = MaxLife = 500;
  AnimFrame = 0;
  SetHitRect(-20, -28, 42, 50);
  // Only the script moves it, in every mode.
  VelX = VelY = AccX = AccY = 0;
}

bool CEnemy06::Move() {
  if (!Alive) return false;
  // Ten cells of 16 ticks, 0 to 9; the script overwrites this once the entry phase is over.
  AnimFrame = Ticks % 160 / 16;
  // In other modes Timer[0] stays 0, StateEntering, so Draw keeps them on the top row.
  if (Mode == 0) Script();
  // Advance is called directly rather than the base Move, so a kill can be told apart from a wipe
  // or leaving the area.
  const STEP_END end = Advance();
  // Killed, it leaves an extra life after the explosion and the score items.
  if (end == STEP_END::Killed) new CItem1Up(X, Y, 0.5f, 2.0f, 0);
  return end == STEP_END::Lives;
}

void CEnemy06::Script() {
  const int32_t step = FrameStep();
  // Timer slots: 0 holds the state, 4 the turning clock, 3 the pausing clock and 2 the leaving
  // counter; entering zeroes the last three on each tick.
  int32_t& state = Timer[0];
  if (Ticks <= 239) {
    state = StateEntering;
    Timer[2] = Timer[3] = Timer[4] = 0;
    X -= 1.2f * float(step);
  } else if (Ticks <= 287) {
    // The turning sound plays on the first turning frame, while Timer[4] is still 0.
    if (Timer[4] == 0) Game->PlaySound(22);
    state = StateTurning;
    Timer[4] += step;
    // Timer[4] from 0 to 47 gives cells 0 to 5; past 47 it rests on 0.
    AnimFrame = Timer[4] > 47 ? 0 : Timer[4] % 48 / 8;
  } else if (Ticks <= 319) {
    state = StatePausing;
    Timer[3] += step;
    // Timer[3] from 0 to 63 gives cells 6 to 13; after that it holds 13.
    AnimFrame = Timer[3] > 63 ? 13 : Timer[3] % 64 / 8 + 6;
  } else {
    if (Timer[2] == 0) Game->PlaySound(10);
    // Timer[2] grows by 1 per call, not by the step, so the leaving sound plays only on the first
    // leaving frame.
    Timer[2] += 1;
    state = StateLeaving;
    AnimFrame = 13;
    X += 0.7f * float(step);
    Spray();
  }
}

// Level bullets of random shape and colour, downward-ish and spreading over half a turn.
void CEnemy06::Spray() const {
  const int32_t level = Level();
  for (int32_t i = 0; i < level; ++i) {
    // The first draw picks a base from SprayBases, clamped into the table; the type then adds
    // int(7 x a second draw) to it.
    const int32_t b = int32_t(13 * Game->Random());
    const int32_t base = SprayBases[size_t(std::clamp(b, 0, 13))];
    const int32_t type = int32_t(7 * Game->Random() + float(base));
    const float m = Game->Random();
    const float r = Game->Random();
    // The angle is 0.25 + 0.5 r turns, and the speed ramps from 1 + m to 3 + 2m over 120 steps.
    Shoot(type, 0.25f + 0.5f * r, 1 + m, 3 + 2 * m, 120, 0);
  }
}

void CEnemy06::Draw() {
  const float row = Timer[0] == StateEntering ? 0 : 80;
  Game->TX_0500->DrawRect(X - 29, Y - 31, 64 * float(AnimFrame), row, 64, 80, 0, FaderGrey());
}

// ---- CEnemy08 ----

CEnemy08::CEnemy08(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY), Type(type) {
  // Type 3 has 200 hit points, and Carrier makes its death drop a difficulty-up item instead of
  // score items.
  HitPoints = type == 3 ? 200 : 30;
  if (type == 3) Carrier = 1;
  MaxLife = HitPoints;
  SetHitRect(-48, -15, 100, 40);
  SetDrawOffset(-59, -61);
}

bool CEnemy08::Move() {
  if (!Alive) return false;
  const int32_t step = FrameStep();
  Timer[0] += step;
  Timer[1] += step;
  // Timer[0] advances by the frame step, so the window is measured in game ticks; only type 3
  // resets it.
  if (Timer[0] > 240 && Timer[0] < 600) Fire();
  // Five cells of 4 ticks starting at 96 + 8 x Type; for type 0 that is 96 to 100, which the base
  // Draw takes from TX_1002 as cells 32 to 36.
  AnimFrame = CycleCell(Ticks, 5, 4) + 8 * Type + 96;
  return CSmallEnemy::Move();
}

void CEnemy08::Fire() {
  const int32_t k = GunRate();
  // The muzzle, ahead of the body.
  const float mx = X - 80;
  const float my = Y + 26;
  switch (Type % 4) {
    case 0:
      // This is integer division: k = 3 gives 16 / 3 = 5, so a shot fires whenever Timer[1] passes
      // 5.
      if (Timer[1] > 16 / k) {
        Timer[1] = 0;
        new CDirBulletNew(166, mx, my, 0.5f, 1, 24, 60, 120);
      }
      break;
    case 1:
      if (Timer[1] > 16 / k) {
        Timer[1] = 0;
        const float r = Game->Random();
        new CDirBulletNew(163, mx, my, 0.375f + 0.25f * r, 1, 1.5f * float(k), 120, 120);
      }
      break;
    case 2:
      if (Timer[1] > 60) {
        Timer[1] = 0;
        // k = 2 puts 16 bullets on a circle of radius 60, each aimed at the ship from its own
        // spot; at Timer[0] 300 the wait is (1 - 60/240) x 120 = 90, and at 500 it is -10.
        const int32_t n = 8 * k;
        // The wait shrinks through the window, below 0 late in it: those bullets move at once.
        const int32_t delay = int32_t((1 - float(Timer[0] - 240) / 240) * 120);
        for (int32_t i = 0; i < n; ++i) {
          const float a = float(i) / float(n) * TwoPi;
          const float px = X + 30 * float(k) * std::cos(a);
          const float py = Y + 30 * float(k) * std::sin(a);
          const float aim = CBrakel::AngleTo(px, py, Game->GetShipX(), Game->GetShipY());
          new CDirBulletNew(160, px, py, aim, 1, 12, 120, delay);
        }
      }
      break;
    case 3:
      // The window starts again, so the volley repeats each time the clock passes 240.
      Timer[0] = 0;
      Fired = 0;
      ThreePartVolley(k);
      break;
    default:
      break;
  }
}

// ---- CEnemy09 ----

CEnemy09::CEnemy09(int32_t kind, float x, float y, float angle, int32_t openTicks)
    : CSmallEnemy(x, y, angle, 0, 0, 0), BurstKind(kind), OpenTicks(openTicks) {
  HitPoints = MaxLife = 200;
  SetHitRect(-20, -8, 40, 16);
  SetDrawOffset(-38, -16);
  // The opening sound plays when the turret is made.
  Game->PlaySound(19);
}

bool CEnemy09::Move() {
  if (!Alive) return false;
  Timer[0] += FrameStep();
  // Opening: six cells of 5 ticks fill the first 30 ticks.
  if (Timer[0] < 30) {
    AnimFrame = CycleCell(Timer[0], 6, 5);
  } else if (Timer[0] < OpenTicks + 30) {
    AnimFrame = 5;
  } else if (Timer[0] < OpenTicks + 60) {
    // Armed lets the burst fire on the first closing frame only.
    if (Armed) {
      Armed = 0;
      Fire();
    }
    // Closing runs the cells back from 5 to 0 over 30 ticks.
    AnimFrame = 5 - CycleCell(Timer[0] - OpenTicks - 30, 6, 5);
  } else {
    // Closed: it ends without a step, items or effects.
    AnimFrame = 0;
    return false;
  }
  return CSmallEnemy::Move();
}

void CEnemy09::Fire() {
  // Angle is in turns, so a turret facing 0.25 fires toward 0.75.
  const float back = Angle + 0.5f;
  switch (BurstKind) {
    case 0:
      for (int i = 0; i < 10; ++i) {
        // Each of the ten rounds fires two bullets that share one random speed e; the second goes
        // at half the first's speeds.
        const float e = 3 + 7 * Game->Random();
        Shoot(48, back, e, e / 2, 120, 0);
        Shoot(40, back, e / 2, e / 4, 120, 0);
      }
      break;
    case 1:
      for (int i = 0; i < 10; ++i) {
        const float r1 = Game->Random();
        const float r2 = Game->Random();
        const float s = 3 + 7 * r1;
        // A random spread of 0.3 turns centred on the back direction.
        Shoot(211, back - 0.15f + 0.3f * r2, s, s / 2, 120, 0);
      }
      break;
    default:
      break;
  }
}

void CEnemy09::Draw() {
  Game->TX_3003->DrawRect(X + DrawOffset.DX, Y + DrawOffset.DY, 128, 32 * float(AnimFrame), 76, 32, Angle,
                          FaderGrey());
}

// ---- CEnemy07 ----

CEnemy07::CEnemy07(float x, float y, float angle, float speed, float accelX, float accelY, int32_t kind)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY), FireKind(kind), Look(kind) {
  HitPoints = MaxLife = 2 * Level() + 5;
  AnimFrame = 0;
  SetHitRect(-20, -28, 42, 50);
  SetDrawOffset(-29, -31);
}

bool CEnemy07::Move() {
  if (!Alive) return false;
  AnimFrame = Ticks % 64 / 8 + 8 * Look - 8;
  // Its volley fires nothing; the latch still closes.
  if (FireKind != 0 && Ticks > 120) FireKind = 0;
  return CSmallEnemy::Move();
}

void CEnemy07::Draw() {
  // The double modulo keeps negative cells in 0 to 7: an AnimFrame of -3 gives column 5.
  const int32_t column = (AnimFrame % 8 + 8) % 8;
  Game->TX_0500->DrawRect(X + DrawOffset.DX, Y + DrawOffset.DY, 64 * float(column), 80 * float(Look), 64, 80, 0,
                          FaderGrey());
}

// ---- CEnemyControler01 ----

CEnemyControler01::CEnemyControler01(float x, float y) : CEnemy(x, y) { Kind = KindNeverHit; }

bool CEnemyControler01::Move() {
  if (!Alive) return false;
  // It keeps its own clock, because it does not use the small-enemy step.
  StepTicks = Game->TimeControler->GetSpeed();
  Ticks += StepTicks;
  Age += StepTicks;
  // Age must exceed 30, so a period lasts 31 ticks at step 1; the sixth period makes Periods 6 and
  // ends it.
  if (Age > PeriodTicks) {
    Age = 0;
    Periods += 1;
  }
  return Periods <= LastPeriod;
}
