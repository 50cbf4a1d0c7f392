/*
 * Implements Char's extra-form family and the phases CBoss600 to CBoss607 and CBoss615.
 * Constructors queue per-group entries with AddMove, AddWait, AddPose* and AddDash. Each frame
 * RunKind hands the running entry's kind to one Do handler, which sets AnimFrame from a clock and
 * calls NextAction once that clock passes its limit. Attack methods read the running kind, step
 * their AttackTimer counters by StepTicks and spawn bullets and spawner groups with new, keeping
 * no pointer to them. MakeBulletData and MakeAimBulletData fill the BULLET_SPEC records those
 * groups pass on.
 */
#include "game/boss/boss_charex.h"

#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_circ.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_laser.h"
#include "game/objects/bullets_straight.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t CharExCrashKind = 5;
constexpr int DashSound = 18;  // "020.wav"
constexpr int32_t SlowLife = 1000;
constexpr int32_t HighLife = 1500;
// The aimed-bullet class of the records.
constexpr int32_t AimClass = 5;
constexpr int32_t DirClass = 0;
constexpr int32_t PictureBm0005 = 1;

// The five waypoints most phases of the family move between.
constexpr float Waypoints[5][2] = {{400, 240}, {450, 100}, {450, 350}, {550, 240}, {550, 350}};

}  // namespace

// BULLET_SPEC is filled by position, so this parameter order must follow the struct's field order;
// reordering either one swaps fields of the same type without any error.
BULLET_SPEC MakeBulletData(int32_t kind, int32_t type, int32_t reserved, int32_t aimWait, int32_t delay, float x,
                           float y, float targetX, float targetY, float angle, float speed, float endSpeed,
                           float accel, float reserved2, int32_t rampSteps) {
  return {kind, type, reserved, aimWait, delay, x, y, targetX, targetY, angle, speed, endSpeed, accel, reserved2,
          rampSteps};
}

// Fixes the class to AimClass and zeroes reserved, endSpeed, reserved2 and rampSteps; aimWait and
// delay come last here but fourth and fifth in MakeBulletData. CBoss606's call gives type 80 + k,
// speed 1, accel 0.001, aimWait 0 and delay 60.
BULLET_SPEC MakeAimBulletData(int32_t type, float x, float y, float targetX, float targetY, float angle, float speed,
                              float accel, int32_t aimWait, int32_t delay) {
  return MakeBulletData(AimClass, type, 0, aimWait, delay, x, y, targetX, targetY, angle, speed, 0, accel, 0, 0);
}

CBossCharEx::CBossCharEx(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = CharExCrashKind;
  SetHitRect(-10, -40, 32, 68);
  // Hold raises Firing in the first frame of a hold.
  Firing = 0;
}

bool CBossCharEx::Move() {
  if (!Alive) return false;
  return FamilyMove();
}

void CBossCharEx::Draw() {
  // The cell is drawn 56 left of and 65 above the boss position; without the texture only the
  // gauge is drawn.
  if (Game->TX_0202) Game->TX_0202->DrawCellScale(X - 56, Y - 65, AnimFrame, 1, 0, White);
  DrawLifeGauge();
}

// The three entries take the boss position at the time of the call, not the target of a move
// queued before them. Their kinds are first, first + 1 and first + 2, which relies on each pose's
// kinds being consecutive in CharExAction (A 2 to 4, B 5 to 7, C 8 to 10); the end entry gets 0
// frames.
void CBossCharEx::AddPose(uint8_t group, int32_t windUp, int32_t hold, uint8_t first) {
  AddPattern(group, X, Y, windUp, first);
  AddPattern(group, X, Y, hold, uint8_t(first + 1));
  AddPattern(group, X, Y, 0, uint8_t(first + 2));
}

void CBossCharEx::AddPoseA(uint8_t group, int32_t windUp, int32_t hold) { AddPose(group, windUp, hold, ActPoseA1); }
void CBossCharEx::AddPoseB(uint8_t group, int32_t windUp, int32_t hold) { AddPose(group, windUp, hold, ActPoseB1); }
void CBossCharEx::AddPoseC(uint8_t group, int32_t windUp, int32_t hold) { AddPose(group, windUp, hold, ActPoseC1); }

float CBossCharEx::Aim() const { return CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY()); }

void CBossCharEx::RunKind(uint8_t kind) {
  switch (kind) {
    case ActWait: DoWait(); break;
    case ActMove: DoMove(); break;
    case ActPoseA1: DoPoseA1(); break;
    case ActPoseA2: DoPoseA2(); break;
    case ActPoseA3: DoPoseA3(); break;
    case ActPoseB1: DoPoseB1(); break;
    case ActPoseB2: DoPoseB2(); break;
    case ActPoseB3: DoPoseB3(); break;
    case ActPoseC1: DoPoseC1(); break;
    case ActPoseC2: DoPoseC2(); break;
    case ActPoseC3: DoPoseC3(); break;
    case ActDash: DoDash(); break;
    default: break;
  }
}

void CBossCharEx::DoWait() {
  // The idle cycle follows PhaseClock and keeps its place across entries; DoMove uses ActionClock,
  // so its cycle restarts with each move.
  AnimFrame = CycleCell(PhaseClock, 6, 12);
  WaitStep();
}

void CBossCharEx::DoMove() {
  AnimFrame = CycleCell(ActionClock, 6, 12);
  MoveStep();
}

// For pose A with a wind-up of 0, as every phase here registers: at ActionClock 50, below 72, the
// cell is 8 + CycleCell(50, 6, 12); at 80 it is 14 + CycleCell(8, 6, 12); the entry ends once the
// clock passes 144, at 145.
void CBossCharEx::WindUp(int firstCell, int cells, int ownTicks, int holdCell, int holdCells) {
  const int32_t c = ActionClock;
  AnimFrame = c < ownTicks ? firstCell + CycleCell(c, cells, 12) : holdCell + CycleCell(c - ownTicks, holdCells, 12);
  // The wind-up outlasts its entry by the 144 ticks of its own cells.
  if (c > CurrentAction().Frames + 144) NextAction();
}

// ActionStarted guards the one-time set-up; the entry ends once ActionClock passes Frames, at 321
// for a hold of 320.
void CBossCharEx::Hold(int firstCell, int cells) {
  if (!ActionStarted) {
    ActionStarted = 1;
    Firing = 1;
  }
  AnimFrame = firstCell + CycleCell(ActionClock, cells, 12);
  if (ActionClock > CurrentAction().Frames) NextAction();
}

void CBossCharEx::DoPoseA1() { WindUp(8, 6, 72, 14, 6); }
void CBossCharEx::DoPoseA2() { Hold(14, 6); }

void CBossCharEx::DoPoseA3() {
  // The end entry shows its one cell and calls NextAction in its first frame.
  AnimFrame = 20;
  NextAction();
}

void CBossCharEx::DoPoseB1() { WindUp(24, 6, 72, 30, 6); }
void CBossCharEx::DoPoseB2() { Hold(30, 6); }

void CBossCharEx::DoPoseB3() {
  AnimFrame = 36;
  NextAction();
}

void CBossCharEx::DoPoseC1() { WindUp(40, 10, 120, 50, 2); }
void CBossCharEx::DoPoseC2() { Hold(50, 2); }

void CBossCharEx::DoPoseC3() {
  // The release plays the wind-up's cells backwards, 51 down to 41, whatever the entry's length; its
  // last cell stays for the frame that ends it.
  if (ActionClock >= 132) {
    NextAction();
    return;
  }
  // The limit of 132 ticks is the eleven cells from 51 to 41 at 12 ticks each.
  AnimFrame = 51 - CycleCell(ActionClock, 12, 12);
}

void CBossCharEx::DoDash() {
  // MoveStep runs first, so MoveDelta and ActionStarted already describe this frame; cells 56 and
  // 57 alternate, shifted to 58 and 59 while x grows.
  MoveStep();
  AnimFrame = 56 + CycleCell(ActionClock, 2, 8) + (MoveDelta[0] > 0 ? 2 : 0);
  // The move clears ActionStarted only in the frame it arrives.
  if (!ActionStarted) Game->PlaySound(DashSound);
}

// The phases of ids 160 to 166 and the two that nothing makes.

CBoss600::CBoss600(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = HighLife;
  GroupCount = 7;
  // With no Attack override this phase only walks its seven moves.
  for (uint8_t g = 0; g < 5; ++g) AddMove(g, Waypoints[g][0], Waypoints[g][1], 300);
  AddMove(5, 600, 400, 120);
  AddMove(6, 400, 240, 120);
}

CBoss601::CBoss601(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = HighLife;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) AddMove(g, Waypoints[g][0], Waypoints[g][1], 300);
  // Starting at 600, the first volley comes after about 120 ticks instead of 720.
  AttackTimer[0] = 600;
}

void CBoss601::Attack() {
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 720) return;
  AttackTimer[0] = 0;
  const int n = LevelCount();
  const float r1 = Game->Random();
  const float r2 = Game->Random();
  const int32_t type = int32_t(6 * r1);
  const float rotation = 6 * r2;
  const BULLET_SPEC spec = MakeBulletData(AimClass, type, 0, 240, 60, 0, 0, 0, 0, 0, 0, 0, 0.005f, 0, 0);
  const float shipX = float(Game->GetShipIntX());
  const float shipY = float(Game->GetShipIntY());
  // Carriers sit i / n turns apart plus one random rotation: n = 3 and rotation 2.4 give 2.4,
  // about 2.733 and about 3.067.
  for (int i = 0; i < n; ++i) {
    new CReflectGroup(X, Y, shipX, shipY, float(i) / float(n) + rotation, 2, 0, 25, 0, n, 1, spec);
  }
}

CBoss602::CBoss602(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = HighLife;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) {
    AddMove(g, Waypoints[g][0], Waypoints[g][1], 300);
    // Each group: a 300-frame move, then pose A with a wind-up of 0 and a hold of 320.
    AddPoseA(g, 0, 320);
  }
}

void CBoss602::Attack() {
  const int n = LevelCount();
  switch (CurrentKind()) {
    case ActPoseA1: {
      AttackTimer[0] += StepTicks;
      // Integer division: a fan every 40 ticks at n = 1, every 8 at n = 5. With i starting at 0
      // the aim line gets two extra bullets, so a fan is 2n + 1 bullets.
      if (AttackTimer[0] <= 120 / (3 * n)) return;
      AttackTimer[0] = 0;
      const float aim = Aim();
      new CDirBulletNew(185, X, Y, aim, 6, 4, 120, 120);
      for (int i = 0; i < n; ++i) {
        new CDirBulletNew(185, X, Y, aim - 0.1f * float(i), 4, 4, 120, 120);
        new CDirBulletNew(185, X, Y, aim + 0.1f * float(i), 6, 4, 120, 120);
      }
      break;
    }
    case ActPoseA2: {
      AttackTimer[0] += StepTicks;
      // 120 / (2n + 4) ticks: 20 at n = 1, 8 at n = 5; each laser starts at x = 800 and y = 60 +
      // 360 × the draw, aimed at the ship.
      if (AttackTimer[0] <= 120 / (2 * n + 4)) return;
      AttackTimer[0] = 0;
      const float ly = 60 + 360 * Game->Random();
      const float a = CBrakel::AngleTo(800, ly, Game->GetShipX(), Game->GetShipY());
      new CLineBullet(9, 800, ly, a, 8, 6, 2, 120, 0, 30);
      break;
    }
    // Every other kind clears the counter, so each wind-up and hold counts from 0.
    default: AttackTimer[0] = 0; break;
  }
}

CBoss603::CBoss603(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr int32_t Frames[5] = {300, 300, 300, 300, 400};
  HitPoints = MaxLife = 1200;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) AddMove(g, Waypoints[g][0], Waypoints[g][1], Frames[g]);
}

void CBoss603::Attack() {
  static constexpr int Carriers[5] = {2, 2, 3, 5, 5};
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 480) return;
  AttackTimer[0] = 0;
  // Indexed by CurrentLevel, so the level must stay within 0 to 4; level 4 makes 12 × 5 = 60
  // carriers a volley.
  const int count = Carriers[CurrentLevel()];
  const float shipX = Game->GetShipX();
  const float shipY = Game->GetShipY();
  for (int d = 0; d < 12; ++d) {
    for (int c = 0; c < count; ++c) {
      // The carriers of one direction drop their bullets at angles spread over half a turn.
      const float angle = 0.5f * float(c) / float(count);
      // With count 3 the angles are 0, 1/6 and 1/3 turn; the carriers head d / 12 turns.
      const BULLET_SPEC spec = MakeBulletData(DirClass, 25, 0, 0, 60, 0, 0, 0, 0, angle, 0.0001f, 0, 0.005f, 0, 0);
      new CAimGroup(X, Y, shipX, shipY, float(d) / 12, 2, 0, 30, 0, spec);
    }
  }
}

CBoss615::CBoss615(float x, float y, int32_t phaseId)
    : CBossCharExNoting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Heights[5] = {100, 200, 300, 400, ShipWaypoint};
  HitPoints = MaxLife = HighLife;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) {
    AddMove(g, 550, Heights[g], 60);
    AddWait(g, 150);
  }
}

void CBoss615::Attack() {
  if (CurrentKind() != ActWait) return;
  // PrevKind holds the previous frame's kind, so the counter clears on a wait's first frame.
  if (PrevKind != ActWait) AttackTimer[0] = 0;
  // Once a wait; with a step of 0 the counter stays at 0 and the volley comes again.
  if (AttackTimer[0] != 0) return;
  const int n = LevelCount();
  // Moves the wait's clock forward by 15 × (n − 1) ticks: 0 at level 0, 60 at level 4.
  ActionClock += 15 * (n - 1);
  AttackTimer[0] += StepTicks;
  new CDrawGroup(X, Y, 100, 1, PictureBm0005, {});
  const float aim = Aim();
  // 12n bullets 1/(12n) turn apart from the aim: 24 bullets at n = 2.
  const int count = 12 * n;
  for (int i = 0; i < count; ++i) new CDirBulletNew(198, X, Y, aim + float(i) / float(count), 1, 1, 60, 0);
}

CBoss604::CBoss604(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr int32_t Frames[5] = {300, 300, 300, 300, 400};
  HitPoints = MaxLife = SlowLife;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) AddMove(g, Waypoints[g][0], Waypoints[g][1], Frames[g]);
}

void CBoss604::Attack() {
  // The side carriers are 0.083 turn, about 30 degrees, off the aim.
  static constexpr float Offsets[3] = {0.0f, 0.083f, -0.083f};
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 240) return;
  AttackTimer[0] = 0;
  const int n = LevelCount();
  for (const float a : Offsets) {
    const BULLET_SPEC spec = MakeBulletData(AimClass, 33, 0, 0, 60, 0, 0, 0, 0, a, 3.5f, 0, 0, 0, 0);
    // 20 / n truncates: 20 at n = 1, 6 at n = 3, 4 at n = 5.
    new CAimGroup(X, Y, Game->GetShipX(), Game->GetShipY(), 0, 0, 0, 20 / n, 0, 180, spec);
  }
  // 25(n − 1) bullets: none at level 0, 100 at level 4.
  for (int i = 0; i < 25 * (n - 1); ++i) {
    const float r1 = Game->Random();
    const float r2 = Game->Random();
    new CDirBullet(25, X, Y, 0.25f + 0.5f * r1, 1 + 2 * r2, 0.001f, 0);
  }
}

CBoss605::CBoss605(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1400;
  GroupCount = 2;
  AddMove(0, 320, 240, 300);
  AddMove(1, 320, 240, 300);
}

void CBoss605::Attack() {
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 500) return;
  AttackTimer[0] = 0;
  const int level = CurrentLevel();
  // 40 ticks at level 0, 20 at level 1, 8 at level 4.
  const int32_t interval = 40 / (level + 1);
  const BULLET_SPEC spec = MakeBulletData(AimClass, 1, 0, 0, 60, 0, 0, 0, 0, 0, 1, 0, 0.001f, 0, 0);
  new CChangeDirGroup(5, X - 190, Y - 100, 0, 4, 0, 0.333f, 100, 2, interval, 300, spec);
  new CChangeDirGroup(5, X + 230, Y + 100, 0, -4, 0, 0.333f, 100, 2, interval, 300, spec);
  // One aimed ring per level, none at level 0.
  for (int i = 0; i < level; ++i) {
    CCircBullet::FireRing(0, 19, X, Y, Game->GetShipX(), Game->GetShipY(), float(i + 1) * 0.5f, 0, 72);
  }
}

CBoss606::CBoss606(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[4][2] = {{600, 100}, {550, 200}, {490, 300}, {580, 400}};
  HitPoints = MaxLife = SlowLife;
  GroupCount = 4;
  for (uint8_t g = 0; g < 4; ++g) AddMove(g, Points[g][0], Points[g][1], 300);
}

void CBoss606::Attack() {
  // p carriers a series: 3 at level 0, 7 at level 4.
  const int p = CurrentLevel() + 3;
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 40) return;
  AttackTimer[0] = 0;
  AttackTimer[1] += 1;
  // The last carrier of a series is of type 0 and leaves a pause behind it.
  if (AttackTimer[1] > p - 1) {
    AttackTimer[0] = -200;
    AttackTimer[1] = 0;
  }
  // At p = 3, k runs 1, 2, then the third reaches 3 and drops to 0 with the counter at −200, so
  // 240 ticks follow it instead of 40.
  const int32_t k = AttackTimer[1];
  const BULLET_SPEC record = MakeAimBulletData(80 + k, 0, 0, 0, 0, 0, 1, 0.001f, 0, 60);
  const float heading = 0.125f * Game->Random();
  // Odd k starts at 0.25 turn plus the random heading and curves by +0.005; even k starts at 0.625
  // and curves by −0.005.
  if (k % 2 == 1) {
    new CChangeDirGroup(k, X, Y, heading + 0.25f, 3, 0, 0.005f, 4, 60, 120, 240, record);
  } else {
    new CChangeDirGroup(k, X, Y, heading + 0.625f, 3, 0, -0.005f, 4, 60, 120, 240, record);
  }
}

CBoss607::CBoss607(float x, float y, int32_t phaseId) : CBossCharEx(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[3][2] = {{200, 240}, {400, 300}, {600, 400}};
  HitPoints = MaxLife = SlowLife;
  GroupCount = 3;
  for (uint8_t g = 0; g < 3; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 120);
    AddWait(g, 120);
  }
}

void CBoss607::Attack() {
  AttackTimer[0] += StepTicks;
  // 30 ticks at level 0, 6 at level 4; each bullet starts at y = −99 and homes on the point
  // straight below at y = 600.
  if (AttackTimer[0] <= 30 / LevelCount()) return;
  AttackTimer[0] = 0;
  const float rx = 800 * Game->Random();
  new CHomingBullet(9, rx, -99, rx, 600, 0, 0, 3, 0.05f, 0);
}
