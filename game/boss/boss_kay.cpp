/*
 * Implements Kay's family base and most of her phases. Each phase's constructor fills its action
 * groups with AddMove and AddWait. Each frame, its Attack reads CurrentKind() and a few
 * AttackTimer slots to decide when to fire. CBossKayWaiting phases store the kind they saw in
 * PrevKind at the end of Attack, so the next frame's WaitStart() can spot a wait's first frame.
 * CBossKayCircling holds the shared timing for the circling-point phases: it calls StartWait once
 * per wait and Volley each time the threshold is passed, while subclasses choose where bullets
 * come from. Counts and spreads grow with the level.
 */
#include "game/boss/boss_kay.h"

#include <cmath>

#include "game/objects/bullets_straight.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t KayCrashKind = 0;
// The full turn, used to turn angles given in turns into the radians that cos and sin take.
constexpr float TwoPi = CBullet::TwoPi;
// The circling point's distance from the boss.
constexpr float CircleRadius = 100;

}  // namespace

CBossKay::CBossKay(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = KayCrashKind;
  SetHitRect(-10, -50, 40, 86);
}

bool CBossKay::Move() {
  if (!Alive) return false;
  return FamilyMove();
}

void CBossKay::Draw() {
  // The sprite's corner sits 50 pixels left of and 65 above the boss's point; without the texture
  // only the gauge is drawn.
  if (Game->TX_0001) Game->TX_0001->DrawCell(X - 50, Y - 65, Cell, 0, White);
  DrawLifeGauge();
}

void CBossKay::DoWait() {
  // Cells cycle over 32 frames: clock 0 to 13 shows 0, 14 to 27 shows 1, and 28 to 31 shows 2.
  Cell = PhaseClock % 32 / 14;
  WaitStep();
}

void CBossKay::DoMove() {
  Cell = ActionClock % 32 / 14;
  MoveStep();
}

float CBossKay::Aim() const { return CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY()); }

CBoss000::CBoss000(float x, float y, int32_t phaseId) : CBossKay(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[5][2] = {{400, 240}, {450, 100}, {450, 350}, {550, 240}, {550, 350}};
  HitPoints = MaxLife = Life;
  GroupCount = 5;
  // Five 300-tick moves through fixed points, with no Attack.
  for (uint8_t g = 0; g < 5; ++g) AddMove(g, Points[g][0], Points[g][1], 300);
}

// The stream.

CBoss001::CBoss001(float x, float y, int32_t phaseId)
    : CBossKayWaiting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[4][2] = {{400, 240}, {450, 350}, {420, 240}, {600, 350}};
  HitPoints = MaxLife = Life;
  GroupCount = 4;
  for (uint8_t g = 0; g < 4; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 200);
    // Each group moves for 200 ticks, then waits 600; the stream fires only in the waits.
    AddWait(g, 600);
  }
  // Starting at 1 makes the first wait's flip give -1. The sign then alternates by wait and picks
  // both the turn's sense and the bullet.
  AttackTimer[1] = 1;
}

void CBoss001::Attack() {
  const int32_t step = StepTicks;
  // Every non-wait frame restarts the turn at 0 and records a move, so the next wait frame reads
  // as a start.
  if (CurrentKind() != ActWait) {
    PrevKind = ActMove;
    AttackTimer[0] = 0;
    return;
  }
  AttackTimer[2] += step;
  if (WaitStart()) AttackTimer[1] = -AttackTimer[1];
  // A shot comes once [2] passes 8 / LevelCount(): 8 ticks at level 0, and 1 tick at level 4,
  // since 8 / 5 = 1.
  if (AttackTimer[2] > 8 / LevelCount()) {
    AttackTimer[2] = 0;
    AttackTimer[0] += step;
    // A fraction of a turn per shot: whole turns would never turn the stream.
    const float offset = float(AttackTimer[1] * AttackTimer[0]) / 60;
    if (AttackTimer[1] == 1) {
      // Sign 1 fires the series bullet a sixtieth of a turn ahead; sign -1 fires the plain
      // reflector.
      new CDirBulletReflectSeriesNew(173, X, Y, Aim() + offset + 1.0f / 60, 6.0f, 1.5f, 75, 0);
    } else {
      new CDirBulletReflectNew(160, X, Y, Aim() + offset, 6.0f, 0.5f, 75, 0);
    }
  }
  // Recorded last, so the next frame's WaitStart() compares against this frame.
  PrevKind = ActWait;
}

// Volleys and fans.

CBoss002::CBoss002(float x, float y, int32_t phaseId) : CBossKay(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = Life;
  GroupCount = 4;
  for (uint8_t g = 0; g < 4; ++g) {
    // Moves of 60 ticks to x 420, 430, 440 and 450 at y 240, each followed by a 600-tick wait.
    AddMove(g, 420 + 10 * float(g), 240, 60);
    AddWait(g, 600);
  }
}

void CBoss002::Attack() {
  // The timer gains two step ticks a frame, so at one tick a step it passes 10 after six frames.
  AttackTimer[0] += 2 * StepTicks;
  if (AttackTimer[0] <= 10) return;
  const int n = LevelCount();
  if (CurrentKind() == ActWait) {
    const auto fourWay = [this](float w) {
      // fourWay(w) fires two bullets at 0.5 ± w and two at ± w, mirrored about the line through 0
      // and 0.5 turns.
      new CDirBulletReflectSeriesNew(139, X, Y, 0.5f + w, 6.0f, 2.5f, 75, 0);
      new CDirBulletReflectSeriesNew(139, X, Y, 0.5f - w, 6.0f, 2.5f, 75, 0);
      new CDirBulletReflectSeriesNew(136, X, Y, w, 6.0f, 2.5f, 75, 0);
      new CDirBulletReflectSeriesNew(136, X, Y, -w, 6.0f, 2.5f, 75, 0);
    };
    // w grows with n: 0.095 at n 1. From n 4 a second set joins, giving 0.2 and 0.13 at n 4, and
    // 0.235 and 0.165 at n 5.
    fourWay(0.06f + 0.035f * float(n));
    if (n >= 4) fourWay(0.06f + 0.035f * float(n - 2));
    AttackTimer[0] = 0;
    return;
  }
  // Not reset: past 10 it fans on every frame to the end of the move.
  const float aim = Aim();
  // The fans hold 2n + 1 bullets and narrow as n grows: spacing 0.045 at n 1, 0.025 at n 5.
  const float d = 0.05f - 0.005f * float(n);
  new CDirBulletNew(11, X, Y, aim, 6.0f, 2.5f, 75, 60);
  for (int i = 1; i <= n; ++i) {
    new CDirBulletNew(11, X, Y, aim + float(i) * d, 6.0f, 2.5f, 75, 60);
    new CDirBulletNew(11, X, Y, aim - float(i) * d, 6.0f, 2.5f, 75, 60);
  }
}

// Dashes.

CBoss003::CBoss003(float x, float y, int32_t phaseId) : CBossKay(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  // This phase has 1000 life instead of Life.
  HitPoints = MaxLife = 1000;
  // Five groups for a draw over four: the last is reached only by a draw of exactly 1.0.
  GroupCount = 4;
  // Groups 0 to 3 are each a run of 30-tick dashes, then a 240-tick wait. Group 4 waits 120,
  // moves, waits 240 and moves again, its moves taking 60 ticks each.
  AddMove(0, 600, 240, 30);
  AddMove(0, 320, 50, 30);
  AddMove(0, 320, 500, 30);
  AddMove(0, 600, 240, 30);
  AddWait(0, 240);
  AddMove(1, 600, 450, 30);
  AddMove(1, 320, 450, 30);
  AddMove(1, 600, 250, 30);
  AddMove(1, 320, 50, 30);
  AddWait(1, 240);
  AddMove(2, 600, 50, 30);
  AddMove(2, 450, 50, 30);
  AddMove(2, 600, 240, 30);
  AddMove(2, 450, 240, 30);
  AddMove(2, 600, 430, 30);
  AddWait(2, 240);
  AddMove(3, 600, 430, 30);
  AddMove(3, 320, 240, 30);
  AddMove(3, 600, 50, 30);
  AddMove(3, 600, 430, 30);
  AddWait(3, 240);
  AddWait(4, 120);
  AddMove(4, 580, 100, 60);
  AddWait(4, 240);
  AddMove(4, 50, 300, 60);
}

void CBoss003::Attack() {
  if (CurrentKind() != ActMove) {
    // Both timers clear outside a move, so the 30-tick quiet start comes once per run of
    // consecutive moves.
    AttackTimer[0] = AttackTimer[1] = 0;
    return;
  }
  AttackTimer[0] += StepTicks;
  AttackTimer[1] += StepTicks;
  // Once [1] passes 30, a fan comes whenever [0] passes 2, every three frames at one tick a step.
  if (AttackTimer[1] <= 30 || AttackTimer[0] <= 2) return;
  AttackTimer[0] = 0;
  const int n = LevelCount();
  const float aim = Aim();
  // Spacing runs from 0.065 at n 1 down to 0.045 at n 5.
  const float d = 0.07f - 0.005f * float(n);
  new CDirBulletNew(11, X, Y, aim, 4.0f, 1.0f, 75, 120);
  for (int i = 1; i <= n; ++i) {
    new CDirBulletNew(11, X, Y, aim + float(i) * d, 4.0f, 1.5f, 75, 120);
    new CDirBulletNew(11, X, Y, aim - float(i) * d, 4.0f, 1.5f, 75, 120);
  }
}

// The circling points.

namespace {

// Bullets per volley for levels 0 to 4, read through VolleyCount().
constexpr int32_t CountsBy8[5] = {8, 16, 24, 32, 48};
constexpr int32_t CountsBy8To40[5] = {8, 16, 24, 32, 40};
constexpr int32_t LineCounts[5] = {4, 7, 12, 18, 24};

constexpr float Ship = CBoss::ShipWaypoint;
constexpr float WideMoves[4][3] = {{470, Ship, 60}, {600, 240, 60}, {490, Ship, 60}, {500, 240, 60}};

}  // namespace

CBossKayCircling::CBossKayCircling(float x, float y, int32_t phaseId, int32_t period, const int32_t (&counts)[5])
    : CBossKayWaiting(x, y, phaseId, DefaultTimeLimit, DefaultBonus), Counts(counts) {
  HitPoints = MaxLife = Life;
  GroupCount = 4;
  // The period in [2] sets both the volley threshold and how fast Turn() grows.
  AttackTimer[2] = period;
}

void CBossKayCircling::Attack() {
  const int32_t step = StepTicks;
  AttackTimer[0] += step;
  if (CurrentKind() == ActWait) {
    // On a wait's first frame both timers restart, and the subclass picks the wait's settings.
    if (WaitStart()) {
      AttackTimer[0] = 0;
      AttackTimer[1] = 0;
      StartWait();
    }
    AttackTimer[0] += step;
    AttackTimer[1] += step;
    // At period 120 with CountsBy8, the threshold is 15 at level 0 and 2 at level 4 (120 / 48).
    if (AttackTimer[0] > Threshold()) {
      Volley();
      AttackTimer[0] = 0;
    }
  }
  // Recorded after the wait check, so WaitStart() is true for one frame per wait.
  PrevKind = CurrentKind();
}

void CBossKayCircling::CircleVolley(float s, int32_t v, int32_t type, bool delayByTurn) {
  // The point sits 100 pixels from the boss at s turns, and s grows by one turn per period of the
  // wait.
  const float px = X + CircleRadius * std::cos(TwoPi * s);
  const float py = Y + CircleRadius * std::sin(TwoPi * s);
  // A quarter turn per step of v: whole quarters would send every wait the same way.
  const float angle = s + float(v) / 4;
  // With delayByTurn, the delay falls from 180 at s 0 to 60 at s ±1, so later volleys wait less;
  // otherwise every bullet waits 60.
  const int32_t delay = delayByTurn ? int32_t(120 * (1 - std::fabs(s)) + 60) : 60;
  const int32_t c = VolleyCount();
  // The c bullets share a point and an angle, with speeds 2.5, 2.9, 3.3 and on, so they string out
  // into a line.
  for (int32_t i = 0; i < c; ++i) new CDirBulletNew(type, px, py, angle, 2.5f + 0.4f * float(i), 1.0f, 60, delay);
}

CBoss004::CBoss004(float x, float y, int32_t phaseId) : CBossKayCircling(x, y, phaseId, 120, CountsBy8) {
  AddMovesAndWaits(WideMoves, 120);
  // Starting at -1 makes the first wait's flip give 1, which picks bullet 171.
  AttackTimer[4] = -1;
}

void CBoss004::StartWait() {
  AttackTimer[3] += 1;
  // [3] steps through 1, 2, 3, 0 across waits, choosing the quarter-turn offset and the circle's
  // sense.
  if (AttackTimer[3] > 3) AttackTimer[3] = 0;
  AttackTimer[4] = -AttackTimer[4];
}

void CBoss004::Volley() {
  const int32_t v = AttackTimer[3];
  // Values 2 and 3 run the circle the other way round.
  const float s = v >= 2 ? -Turn() : Turn();
  CircleVolley(s, v, AttackTimer[4] > 0 ? 171 : 168, true);
}

CBoss005::CBoss005(float x, float y, int32_t phaseId) : CBossKayCircling(x, y, phaseId, 120, CountsBy8) {
  AddMovesAndWaits(WideMoves, 360);
}

// A fresh value of 0 to 3 each wait; the 360-tick waits cover three periods.
void CBoss005::StartWait() { AttackTimer[3] = int32_t(4 * Game->Random()); }

void CBoss005::Volley() {
  const int32_t v = AttackTimer[3];
  CircleVolley(v >= 2 ? -Turn() : Turn(), v, 171, false);
}

CBoss006::CBoss006(float x, float y, int32_t phaseId) : CBossKayCircling(x, y, phaseId, 120, CountsBy8To40) {
  static constexpr float Moves[4][3] = {{370, Ship, 60}, {380, 240, 60}, {390, Ship, 60}, {400, 240, 60}};
  AddMovesAndWaits(Moves, 360);
}

void CBoss006::StartWait() { AttackTimer[3] = int32_t(2 * Game->Random()); }

void CBoss006::Volley() {
  const float s = AttackTimer[3] >= 2 ? -Turn() : Turn();
  const float dx = CircleRadius * std::cos(TwoPi * s);
  const float dy = CircleRadius * std::sin(TwoPi * s);
  // The count is split between the two points: 4 pairs at level 0.
  const int32_t half = VolleyCount() / 2;
  for (int32_t i = 0; i < half; ++i) {
    const float v = 2.5f + 0.4f * float(i);
    // The points mirror each other through the boss, one 100 pixels below and the other above, and
    // they fire in opposite directions, a quarter turn either side of s.
    new CDirBulletNew(168, X + dx, Y + CircleRadius + dy, s + 0.25f, v, 1.0f, 60, 60);
    new CDirBulletNew(171, X - dx, Y - CircleRadius - dy, s - 0.25f, v, 1.0f, 60, 60);
  }
}

namespace {

// 1.5 c bullets flying at `angle` from the point at angle s, each faster than the last.
void LineVolley(float x, float y, float s, float angle, int32_t c) {
  const float px = x + CircleRadius * std::cos(TwoPi * s);
  const float py = y + CircleRadius * std::sin(TwoPi * s);
  // At c 4, this loop fires 6 bullets with speeds from 2.5 to 4.0 in steps of 0.3.
  for (int32_t i = 0; float(i) < 1.5f * float(c); ++i) {
    const float v = 2.5f + 0.3f * float(i);
    new CDirBulletNew(171, px, py, angle, v, v, 60, 60);
  }
}

}  // namespace

// A 60-tick period over 240-tick waits takes the point round four times; the threshold is 15 at
// level 0 and 2 at level 4 (60 / 24).
CBoss010::CBoss010(float x, float y, int32_t phaseId) : CBossKayCircling(x, y, phaseId, 60, LineCounts) {
  static constexpr float Moves[4][3] = {{510, Ship, 120}, {520, Ship, 140}, {530, Ship, 160}, {540, Ship, 180}};
  AddMovesAndWaits(Moves, 240);
}

// Angle 0.5 sends every line the same way, wherever the point is.
void CBoss010::Volley() { LineVolley(X, Y, Turn(), 0.5f, VolleyCount()); }

CBoss011::CBoss011(float x, float y, int32_t phaseId) : CBossKayCircling(x, y, phaseId, 60, LineCounts) {
  static constexpr float Moves[3][3] = {{510, Ship, 120}, {540, 100, 140}, {540, 380, 160}};
  // Lowered to 3 after the base set 4, to match the three moves given.
  GroupCount = 3;
  AddMovesAndWaits(Moves, 240);
}

// The aim is taken once per wait, so the lines go where the ship was then.
void CBoss011::StartWait() { WaitAim = Aim(); }

// The point starts at the aim and turns from there, while the lines fly along the aim.
void CBoss011::Volley() { LineVolley(X, Y, WaitAim + Turn(), WaitAim, VolleyCount()); }

// The sweeps.

CBoss007::CBoss007(float x, float y, int32_t phaseId)
    : CBossKayWaiting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Moves[6][3] = {{470, Ship, 60}, {600, 240, 60}, {490, Ship, 60},
                                        {400, 240, 60},  {400, 50, 60},  {400, 430, 60}};
  HitPoints = MaxLife = Life;
  GroupCount = 6;
  AddMovesAndWaits(Moves, 240);
  AttackTimer[2] = 120;
}

void CBoss007::Attack() {
  static constexpr int32_t Counts[5] = {4, 8, 12, 24, 36};
  const int32_t step = StepTicks;
  // c is indexed by CurrentLevel(), so the level must stay within 0 to 4.
  const int32_t c = Counts[CurrentLevel()];
  AttackTimer[0] += step;
  if (CurrentKind() == ActWait) {
    if (WaitStart()) AttackTimer[0] = AttackTimer[1] = AttackTimer[3] = 0;
    AttackTimer[0] += step;
    AttackTimer[1] += step;
    AttackTimer[3] += step;
    // A volley comes when [0] passes 120 / c: 30 ticks at level 0, 3 at level 4.
    if (AttackTimer[0] > 120 / c) {
      if (AttackTimer[3] > 120) AttackTimer[3] = 0;
      // g ramps from 0 to 0.6 as [3] climbs to 120, then restarts.
      const float g = 0.6f * float(AttackTimer[3]) / 120;
      // While [1] is below 120, bullets 163 go at -g; after that, bullets 160 go at +g.
      const bool firstHalf = AttackTimer[1] / 120 == 0;
      const float direction = firstHalf ? -g : g;
      const int32_t type = firstHalf ? 163 : 160;
      for (int32_t k = 0; k < c; ++k) {
        // At g 0 every bullet flies at 1.5; at g 0.6 the k-th bullet adds 0.48 (k + 1).
        const float v = 1.5f + 0.8f * float(k + 1) * g;
        new CDirBulletNew(type, X, Y, direction, v, v / 2, 60, 0);
      }
      AttackTimer[0] = 0;
    }
  }
  PrevKind = CurrentKind();
}
