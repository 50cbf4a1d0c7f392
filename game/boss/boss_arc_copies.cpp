// The copy phases of Arc's clone fights: the point lists and walking paths, the rows that give each copy
// phase its path and attack, and the thirteen attacks on their four triggers.
#include <cmath>

#include "game/boss/boss_arc_clones.h"
#include "game/core/system.h"
#include "game/objects/bullets_straight.h"

namespace {

// Every entry of a copy phase goes into this group. With GroupCount 1 the copy's Move takes
// CurrentGroup from 0 to 1 and wraps it back to 0 whenever the queue runs dry, so the same path is
// queued again each time it ends.
constexpr uint8_t PathGroup = 0;
constexpr int32_t MoveFrames = 60;
constexpr int32_t StopFrames = 120;
constexpr ARC_POINT TourEnd = {490, 240};
constexpr int32_t WeaponHold = 60;
constexpr int GasSound = 18;  // "020.wav"
constexpr int32_t GasInterval = 7;
// Attack divides this by Level() with integer division: 240 ticks at level 1, 120 at level 2, 80
// at level 3.
constexpr int32_t TimedInterval = 240;
// Divided by the level as well: 16, 8 and 5 ticks for levels 1 to 3.
constexpr int32_t TrailInterval = 16;
// Angles here are fractions of a turn: AimFrom divides atan2's radians by this, and 0.5 is half a
// turn from the +x direction.
constexpr float FullTurn = 6.2831855f;
// The muzzle, at the tip of the weapon pose.
constexpr float MuzzleX = -90;

// At each index, P1, P2 and P3 name three different points, so with equal move and wait lengths
// the copies of CBoss120 stand on different points at each stop; R0 to R3 do the same for four
// copies.
constexpr ARC_POINT P1[] = {{590, 320}, {390, 320}, {490, 100}, {490, 380}, {390, 160}, {590, 160}};
constexpr ARC_POINT P2[] = {{390, 320}, {490, 100}, {590, 320}, {390, 160}, {590, 160}, {490, 380}};
constexpr ARC_POINT P3[] = {{490, 100}, {590, 320}, {390, 320}, {590, 160}, {490, 380}, {390, 160}};
constexpr ARC_POINT R0[] = {{490, 240}, {590, 320}, {390, 320}, {490, 100},
                            {490, 240}, {490, 380}, {390, 160}, {590, 160}};
constexpr ARC_POINT R1[] = {{590, 320}, {390, 320}, {490, 100}, {490, 240},
                            {490, 380}, {390, 160}, {590, 160}, {490, 240}};
constexpr ARC_POINT R2[] = {{390, 320}, {490, 100}, {490, 240}, {590, 320},
                            {390, 160}, {590, 160}, {490, 240}, {490, 380}};
constexpr ARC_POINT R3[] = {{490, 100}, {490, 240}, {590, 320}, {390, 320},
                            {590, 160}, {490, 240}, {490, 380}, {390, 160}};
constexpr ARC_POINT S1[] = {{380, 160}, {600, 380}, {600, 270}, {580, 160}, {580, 270}, {600, 270}};
constexpr ARC_POINT S2[] = {{580, 270}, {600, 160}, {580, 380}, {380, 270}, {380, 270}, {580, 160}};
constexpr ARC_POINT S3[] = {{380, 380}, {600, 270}, {380, 160}, {580, 380}, {600, 270}, {380, 380}};
constexpr ARC_POINT T0[] = {{530, 80},  {600, 190}, {430, 240}, {430, 410}, {430, 80},
                            {600, 190}, {530, 240}, {580, 400}, {430, 80},  {430, 160}};
constexpr ARC_POINT T1[] = {{430, 160}, {600, 300}, {580, 240}, {580, 80},  {600, 240},
                            {530, 300}, {580, 240}, {430, 240}, {430, 400}, {530, 240}};
constexpr ARC_POINT T2[] = {{430, 320}, {600, 410}, {530, 400}, {530, 190}, {580, 240},
                            {580, 410}, {430, 240}, {530, 240}, {580, 400}, {600, 80}};
constexpr ARC_POINT T3[] = {{530, 400}, {600, 80},  {530, 80},  {600, 300}, {430, 400},
                            {430, 80},  {600, 240}, {580, 80},  {580, 80},  {580, 400}};

// Move leaves Frames at ARC_STEP's default of 60. Hold and WeaponB put their first length in
// Frames, and WeaponB puts its second in Fire, where Register reads them.
constexpr ARC_STEP Walk(float x, float y, int32_t frames = MoveFrames) { return {ARC_STEP::Walk, x, y, frames}; }
constexpr ARC_STEP Move(float x, float y) { return {ARC_STEP::Move, x, y}; }
constexpr ARC_STEP Hold(int32_t frames) { return {ARC_STEP::Hold, 0, 0, frames}; }
constexpr ARC_STEP WeaponB(int32_t hold, int32_t fire) { return {ARC_STEP::WeaponB, 0, 0, hold, fire}; }

// The 164-frame walks cross between x 700 and -100. Trail bullets come only while a walk entry
// plays, and gas only in the weapon pose.
constexpr ARC_STEP W1[] = {Walk(700, 90),  Hold(120),          Walk(-100, 90, 164), Walk(-100, 430),
                           Hold(60),       Walk(700, 430, 164), Walk(700, 270),      Hold(120),
                           Move(600, 270), WeaponB(60, 120)};
constexpr ARC_STEP W2[] = {Walk(-100, 430), Hold(120),     Walk(700, 430, 164), Walk(700, 270),      Move(600, 270),
                           WeaponB(60, 120), Walk(700, 90), Hold(120),          Walk(-100, 90, 164), Walk(-100, 430)};
constexpr ARC_STEP W3[] = {Move(600, 270),     WeaponB(60, 120), Walk(700, 90),   Hold(120),
                           Walk(-100, 90, 164), Walk(-100, 430),  Walk(-100, 430), Hold(120),
                           Walk(700, 430, 164), Walk(700, 270)};
// Weapon B's 240-frame second step is when a Gas row fires, one volley each time its timer passes
// GasInterval.
constexpr ARC_STEP G1[] = {Move(600, 270), Hold(60), WeaponB(60, 240)};
constexpr ARC_STEP G0[] = {Move(600, 160), Hold(60), WeaponB(60, 240)};
constexpr ARC_STEP G2[] = {Move(600, 380), Hold(60), WeaponB(60, 240)};
// The second and third walks run leftward, from 740 to 320 and on to -100; the walking fan fires
// only while MoveDelta[0] is negative.
constexpr ARC_STEP V1[] = {Walk(740, 410), Hold(60), Walk(320, 120, 120), Walk(-100, 410, 120), Hold(224)};
constexpr ARC_STEP V2[] = {Walk(740, 120), Hold(60), Walk(320, 410, 120), Walk(-100, 120, 120), Hold(224)};

using F = ArcPathForm;
using A = ArcCopyAttack;

}  // namespace

// ---- The rows.

const ARC_COPY_ROW CBoss1201::Row = {.Form = F::Tour, .Points = P1, .Attack = A::AimedRing, .Type = 139};
// Fields left out keep ARC_COPY_ROW's defaults: empty Steps, Reflect false, Directions 6 and
// Interval 0.
const ARC_COPY_ROW CBoss1202::Row = {.Form = F::Tour, .Points = P2, .Attack = A::Ring, .Type = 161};
const ARC_COPY_ROW CBoss1203::Row = {.Form = F::Tour, .Points = P3, .Attack = A::Ring, .Type = 168, .Reflect = true};
const ARC_COPY_ROW CBoss1211::Row = {.Form = F::Stops, .Points = S1, .Attack = A::AimedLayeredRing, .Type = 139};
const ARC_COPY_ROW CBoss1212::Row = {.Form = F::Stops, .Points = S2, .Attack = A::LayeredRing, .Type = 161};
const ARC_COPY_ROW CBoss1213::Row = {
    .Form = F::Stops, .Points = S3, .Attack = A::LayeredRing, .Type = 168, .Reflect = true};
// Steps rows leave Points empty, so Register's point loop adds nothing; Type is the trail bullet
// and GasType the clouds.
const ARC_COPY_ROW CBoss1221::Row = {.Form = F::Steps, .Steps = W1, .Attack = A::TrailAndGas, .Type = 163, .GasType = 1};
const ARC_COPY_ROW CBoss1222::Row = {.Form = F::Steps, .Steps = W2, .Attack = A::TrailAndGas, .Type = 161, .GasType = 2};
const ARC_COPY_ROW CBoss1223::Row = {.Form = F::Steps, .Steps = W3, .Attack = A::TrailAndGas, .Type = 160, .GasType = 0};
// Gas rows set no Type, because Fire's gas case reads only GasType.
const ARC_COPY_ROW CBoss1231::Row = {.Form = F::Steps, .Steps = G1, .Attack = A::Gas, .GasType = 1};
// The fan comes every Interval / level ticks: 16 at level 2 here, and 32 for CBoss1332's 64.
const ARC_COPY_ROW CBoss1232::Row = {.Form = F::Steps, .Steps = V1, .Attack = A::WalkingFan, .Type = 161, .Interval = 32};
const ARC_COPY_ROW CBoss1233::Row = {.Form = F::Steps, .Steps = V2, .Attack = A::WalkingFan, .Type = 160, .Interval = 32};
// Hold and Fire add up to 180 in every weapon-stop row, so each stop registers 60 + Hold + 60 +
// Fire = 300 frames, whatever the split.
const ARC_COPY_ROW CBoss1241::Row = {
    .Form = F::WeaponStops, .Points = S1, .Hold = 30, .Fire = 150, .Attack = A::AimedStackedFan, .Type = 163};
const ARC_COPY_ROW CBoss1242::Row = {
    .Form = F::WeaponStops, .Points = S2, .Hold = 60, .Fire = 120, .Attack = A::StackedFan, .Type = 161};
const ARC_COPY_ROW CBoss1243::Row = {.Form = F::WeaponStops,
                                     .Points = S3,
                                     .Hold = 90,
                                     .Fire = 90,
                                     .Attack = A::AimedStackedFan,
                                     .Type = 160,
                                     .Reflect = true};
const ARC_COPY_ROW CBoss1300::Row = {.Form = F::Tour, .Points = R0, .Attack = A::Scatter, .Type = 149};
const ARC_COPY_ROW CBoss1301::Row = {.Form = F::Tour, .Points = R1, .Attack = A::AimedRing, .Type = 139};
const ARC_COPY_ROW CBoss1302::Row = {.Form = F::Tour, .Points = R2, .Attack = A::Ring, .Type = 161};
const ARC_COPY_ROW CBoss1303::Row = {.Form = F::Tour, .Points = R3, .Attack = A::Ring, .Type = 168, .Reflect = true};
const ARC_COPY_ROW CBoss1310::Row = {.Form = F::Stops, .Points = T0, .Attack = A::Scatter, .Type = 141};
// Five directions per level step instead of six: 10 rather than 12 at level 2.
const ARC_COPY_ROW CBoss1311::Row = {
    .Form = F::Stops, .Points = T1, .Attack = A::AimedLayeredRing, .Type = 139, .Directions = 5};
const ARC_COPY_ROW CBoss1312::Row = {
    .Form = F::Stops, .Points = T2, .Attack = A::LayeredRing, .Type = 161, .Directions = 5};
const ARC_COPY_ROW CBoss1313::Row = {
    .Form = F::Stops, .Points = T3, .Attack = A::LayeredRing, .Type = 168, .Reflect = true, .Directions = 5};
const ARC_COPY_ROW CBoss1330::Row = {.Form = F::Steps, .Steps = G0, .Attack = A::Gas, .GasType = 7};
const ARC_COPY_ROW CBoss1331::Row = {.Form = F::Steps, .Steps = G2, .Attack = A::Gas, .GasType = 1};
const ARC_COPY_ROW CBoss1332::Row = {.Form = F::Steps, .Steps = V1, .Attack = A::WalkingFan, .Type = 161, .Interval = 64};
const ARC_COPY_ROW CBoss1333::Row = {.Form = F::Steps, .Steps = V2, .Attack = A::WalkingFan, .Type = 160, .Interval = 64};
const ARC_COPY_ROW CBoss1340::Row = {
    .Form = F::WeaponStops, .Points = T0, .Hold = 30, .Fire = 150, .Attack = A::AimedScatter, .Type = 165};
const ARC_COPY_ROW CBoss1341::Row = {
    .Form = F::WeaponStops, .Points = T1, .Hold = 60, .Fire = 120, .Attack = A::AimedStackedFan, .Type = 163};
const ARC_COPY_ROW CBoss1342::Row = {
    .Form = F::WeaponStops, .Points = T2, .Hold = 90, .Fire = 90, .Attack = A::StackedFan, .Type = 161};
const ARC_COPY_ROW CBoss1343::Row = {.Form = F::WeaponStops,
                                     .Points = T3,
                                     .Hold = 120,
                                     .Fire = 60,
                                     .Attack = A::AimedStackedFan,
                                     .Type = 160,
                                     .Reflect = true};
// Run rows only move between points; their attack runs on its own timer, not on the path.
const ARC_COPY_ROW CBoss1350::Row = {.Form = F::Run, .Points = T0, .Attack = A::TimedScatter, .Type = 165};
const ARC_COPY_ROW CBoss1351::Row = {.Form = F::Run, .Points = T1, .Attack = A::TimedAimedRing, .Type = 139};
const ARC_COPY_ROW CBoss1352::Row = {.Form = F::Run, .Points = T2, .Attack = A::TimedAimedRing, .Type = 161};
const ARC_COPY_ROW CBoss1353::Row = {
    .Form = F::Run, .Points = T3, .Attack = A::TimedAimedRing, .Type = 168, .Reflect = true};

// ---- The paths.

CArcCopyPhase::CArcCopyPhase(int32_t copyIndex, float x, float y, const ARC_COPY_ROW& row)
    : CBossArcCopy(copyIndex, x, y), Row(&row) {
  GroupCount = 1;
  Register();
}

void CArcCopyPhase::Register() {
  const ARC_COPY_ROW& row = *Row;
  for (const ARC_POINT& p : row.Points) {
    // Each point starts with a 60-frame move. Run adds nothing more, Tour and Stops add a
    // 120-frame wait, and WeaponStops adds a wait of Hold and a weapon B pose.
    AddMove(PathGroup, p.X, p.Y, MoveFrames);
    switch (row.Form) {
      case F::Tour:
      case F::Stops: AddWait(PathGroup, StopFrames); break;
      case F::WeaponStops:
        AddWait(PathGroup, row.Hold);
        AddWeaponB(PathGroup, WeaponHold, row.Fire);
        break;
      default: break;
    }
  }
  // A Tour of six points thus registers 6 × 2 + 1 = 13 entries.
  if (row.Form == F::Tour) AddMove(PathGroup, TourEnd.X, TourEnd.Y, MoveFrames);
  // Runs for every row; for the point forms Steps is empty, so nothing is added.
  for (const ARC_STEP& s : row.Steps) {
    switch (s.Do) {
      case ARC_STEP::Walk: AddWalk(PathGroup, s.X, s.Y, s.Frames); break;
      case ARC_STEP::Move: AddMove(PathGroup, s.X, s.Y, s.Frames); break;
      case ARC_STEP::Hold: AddWait(PathGroup, s.Frames); break;
      case ARC_STEP::WeaponB: AddWeaponB(PathGroup, s.Frames, s.Fire); break;
    }
  }
}

// ---- The attacks.

namespace {

// Read afresh on each call, so a level change reaches the next volley; GetLevel 0 gives 1.
int Level() { return Game->GameSystem->GetLevel() + 1; }

// The ship's direction from (x, y) in turns, between -0.5 and 0.5.
float AimFrom(float x, float y) { return std::atan2(Game->GetShipY() - y, Game->GetShipX() - x) / FullTurn; }

// One bullet, reflecting or not by the row; a full list skips it.
void Shoot(const ARC_COPY_ROW& row, float x, float y, float angle, float start, float end, int32_t ramp,
           int32_t delay) {
  if (row.Reflect) {
    new CDirBulletReflectNew(row.Type, x, y, angle, start, end, ramp, delay);
  } else {
    new CDirBulletNew(row.Type, x, y, angle, start, end, ramp, delay);
  }
}

// n bullets from base round the circle.
void Ring(const ARC_COPY_ROW& row, float x, float y, float base, int n) {
  // Evenly spaced: at level 2, 24 bullets lie 1/24 turn apart, each with start 5, end 2, ramp 60
  // and no delay.
  for (int i = 0; i < n; ++i) Shoot(row, x, y, base + float(i) / float(n), 5, 2, 60, 0);
}

// d directions from base, each with `speeds` speeds rising by 0.4.
void LayeredRing(const ARC_COPY_ROW& row, float x, float y, float base, int d, int speeds, int32_t delay) {
  for (int i = 0; i < d; ++i) {
    const float angle = base + float(i) / float(d);
    for (int j = 0; j < speeds; ++j) {
      // With 5 speeds the starts are 3, 3.4, 3.8, 4.2 and 4.6, and the ends are 1, 1.2, 1.4, 1.6
      // and 1.8.
      const float s = 0.4f * float(j);
      Shoot(row, x, y, angle, s + 3, s / 2 + 1, 60, delay);
    }
  }
}

// count volleys of L + 3 speeds at random angles around base + spread * r2 - spread / 2, each with a
// random delay up to 60.
void Scatter(const ARC_COPY_ROW& row, float x, float y, float aim, int count, float spread, float offset) {
  // The angle is aim + spread * r2 - offset. For r2 from 0 to 1, spread 0.3 with offset 0.15 gives
  // aim - 0.15 to aim + 0.15, while spread 1 with offset 0 covers a whole turn.
  const int speeds = Level() + 3;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < speeds; ++j) {
      const float s = 0.4f * float(j);
      const float r1 = Game->Random();
      const float r2 = Game->Random();
      Shoot(row, x, y, aim + spread * r2 - offset, s + 3, s / 2 + 1, 60, int32_t(60 * r1));
    }
  }
}

// 2 L fans of 2 L + 5 bullets around a, at rising constant speeds.
void StackedFan(const ARC_COPY_ROW& row, float x, float y, float a) {
  // Each fan is a centre bullet plus sides pairs up to 0.2 turn either side: 1 + 2 (L + 2) = 2L +
  // 5 bullets. Speeds step by 0.5 - 0.05 L, so at level 2 the four fans fly at 2, 2.4, 2.8 and
  // 3.2, with start equal to end and no ramp.
  const int level = Level();
  const int sides = level + 2;
  for (int i = 0; i < 2 * level; ++i) {
    const float v = 2 + float(i) * (0.5f - 0.05f * float(level));
    Shoot(row, x, y, a, v, v, 0, 0);
    for (int k = 1; k <= sides; ++k) {
      const float spread = 0.2f * float(k) / float(sides);
      Shoot(row, x, y, a + spread, v, v, 0, 0);
      Shoot(row, x, y, a - spread, v, v, 0, 0);
    }
  }
}

}  // namespace

bool CArcCopyPhase::Move() {
  if (!Alive) return false;
  // The machine runs first, so Attack sees this step's kind and StepTicks. In the boss title
  // StepTicks is 0, so the timed triggers stand still.
  CBossArcCopy::Move();
  Attack();
  return true;
}

void CArcCopyPhase::Attack() {
  switch (Row->Attack) {
    case A::AimedRing:
    case A::Ring:
    case A::AimedLayeredRing:
    case A::LayeredRing:
    case A::Scatter: OnWaitStart(); break;
    case A::AimedStackedFan:
    case A::StackedFan:
    case A::AimedScatter: OnPose(); break;
    case A::TimedScatter:
    case A::TimedAimedRing: OnTimer(TimedInterval / Level()); break;
    case A::TrailAndGas:
    case A::Gas:
    case A::WalkingFan: Walking(); break;
  }
}

void CArcCopyPhase::OnWaitStart() {
  const int32_t kind = CurrentKind();
  // PrevKind is stored every frame, so a wait fires only on its first frame, once per stop of a
  // Tour or Stops path.
  if (kind == ActWait && PrevKind != ActWait) Fire();
  PrevKind = kind;
}

void CArcCopyPhase::OnPose() {
  // Firing is cleared here, so each time it is set one volley follows.
  if (!Firing) return;
  Firing = 0;
  Fire();
}

void CArcCopyPhase::OnTimer(int32_t interval) {
  // For copy index 1, the copy's Move also adds StepTicks to AttackTimer[0], so CBoss1351 reaches
  // its interval in half the ticks.
  AttackTimer[0] += StepTicks;
  // Fires on the first step that takes the timer past the interval, then restarts from 0, dropping
  // any excess.
  if (AttackTimer[0] <= interval) return;
  AttackTimer[0] = 0;
  Fire();
}

void CArcCopyPhase::Walking() {
  const ARC_COPY_ROW& row = *Row;
  const int level = Level();
  const bool walking = CurrentKind() == ActWalk && !IsOut(1);
  if (row.Attack == A::WalkingFan) {
    // The fan fires only on leftward walk steps and returns before PrevKind is stored, which the
    // fan never reads.
    if (!walking || MoveDelta[0] >= 0) return;
    AttackTimer[0] += StepTicks;
    if (AttackTimer[0] > row.Interval / level) {
      AttackTimer[0] = 0;
      Fire();
    }
    return;
  }
  // A trail row fires the trail while walking and the gas in weapon B's second step, both on the
  // shared AttackTimer[0].
  if (row.Attack == A::TrailAndGas && walking) {
    AttackTimer[0] += StepTicks;
    if (AttackTimer[0] > TrailInterval / level) {
      AttackTimer[0] = 0;
      // Into the half circle behind the walk.
      const float heading = std::atan2(MoveDelta[1], MoveDelta[0]) / FullTurn;
      const float r = Game->Random();
      new CDirBulletNew(row.Type, X, Y, heading + 0.5f + 0.5f * r - 0.25f, 4, 1, 60, 0);
    }
  } else if (CurrentKind() == CBossArc::ActWeaponB2) {
    Gas();
  }
  // Stored every frame for Gas's sound test, trail and idle frames included.
  PrevKind = CurrentKind();
}

void CArcCopyPhase::Gas() {
  // Because PrevKind holds the previous frame's kind, the sound plays only on the first frame of
  // each weapon B second step.
  if (PrevKind != CBossArc::ActWeaponB2) Game->PlaySound(GasSound);
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= GasInterval) return;
  AttackTimer[0] = 0;
  Fire();
}

void CArcCopyPhase::Fire() {
  const ARC_COPY_ROW& row = *Row;
  const int level = Level();
  switch (row.Attack) {
    // 12 L bullets, 24 at level 2; the first points at the ship for the aimed kind and at angle 0
    // for the plain one.
    case A::AimedRing: Ring(row, X, Y, AimFrom(X, Y), 12 * level); break;
    case A::Ring: Ring(row, X, Y, 0, 12 * level); break;
    // Directions × L directions, each with L + 3 speeds: with Directions 6 at level 1, that is 6 ×
    // 4 = 24 bullets.
    case A::AimedLayeredRing: LayeredRing(row, X, Y, AimFrom(X, Y), row.Directions * level, level + 3, 0); break;
    case A::LayeredRing: LayeredRing(row, X, Y, 0, row.Directions * level, level + 3, 0); break;
    // 6 L directions with L speeds and a delay of 60: 12 × 2 = 24 bullets at level 2.
    case A::TimedAimedRing: LayeredRing(row, X, Y, AimFrom(X, Y), 6 * level, level, 60); break;
    // 5 L volleys of L + 3 speeds over a whole turn: 20 bullets at level 1.
    case A::Scatter: Scatter(row, X, Y, AimFrom(X, Y), 5 * level, 1, 0); break;
    // Fired from the muzzle, with the aim taken from X, Y and the angle kept within 0.15 turn of
    // it.
    case A::AimedScatter: Scatter(row, X + MuzzleX, Y, AimFrom(X, Y), 5 * level, 0.3f, 0.15f); break;
    case A::TimedScatter: Scatter(row, X, Y, AimFrom(X, Y), 2 * level, 1, 0); break;
    // Aimed from the muzzle itself; the plain fan points at 0.5 wherever the ship is.
    case A::AimedStackedFan: StackedFan(row, X + MuzzleX, Y, AimFrom(X + MuzzleX, Y)); break;
    case A::StackedFan: StackedFan(row, X + MuzzleX, Y, 0.5f); break;
    case A::WalkingFan:
      // A centre bullet and L pairs up to 0.3 turn either side, 2 L + 1 in all, each with a delay
      // of 60; Reflect is not read here.
      new CDirBulletNew(row.Type, X, Y, 0.5f, 4, 1, 60, 60);
      for (int k = 1; k <= level; ++k) {
        const float spread = 0.3f * float(k) / float(level);
        new CDirBulletNew(row.Type, X, Y, 0.5f + spread, 4, 1, 60, 60);
        new CDirBulletNew(row.Type, X, Y, 0.5f - spread, 4, 1, 60, 60);
      }
      break;
    case A::TrailAndGas:
    case A::Gas: {
      // Clouds leaving the muzzle to the left in a spread of c turns.
      const float c = 0.05f * float(level);
      // 10 L clouds: at level 2 that is 20 clouds with c = 0.1, so angles between 0.45 and 0.55.
      // One r1 sets the start speed, and the end speed is 3 higher.
      for (int i = 0; i < 10 * level; ++i) {
        const float r1 = Game->Random();
        const float r2 = Game->Random();
        new CDirBulletGus(row.GasType, X + MuzzleX, Y, 0.5f + c * r2 - c / 2, 3 * r1 + 5, 3 * r1 + 8, 120, 120);
      }
      break;
    }
  }
}
