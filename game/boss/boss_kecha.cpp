/*
 * Sets up the Kecha boss family and its phases. The base class sets the crash kind and hit box,
 * draws one sprite cell and picks that cell and any sound per action kind. Its helpers queue move,
 * wait, dash and pose patterns into numbered groups. Each phase constructor sets life and group
 * count, then fills the groups. Each Attack decides when to spawn bullets from CurrentKind, the
 * AttackTimer slots and its PrevKind, and DashRunVolley is the timer logic shared by CBoss312 and
 * CBoss313.
 */
#include "game/boss/boss_kecha.h"

#include "game/core/system.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_straight.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t KechaCrashKind = 2;
constexpr int DashSound = 18;  // "020.wav"
constexpr int PoseSound = 38;  // "124.wav"
// A twelfth of a turn, to the digits the fans use.
constexpr float Twelfth = 0.08333333f;

// The five single-move groups of the carrier phases, each followed by a wait; design coordinates.
constexpr float WaitPoints[5][2] = {{400, 240}, {450, 100}, {450, 350}, {550, 240}, {550, 350}};

// Gives each group 0 to 4 one move to its WaitPoints entry, then a wait. This matches the
// GroupCount of 5 its callers set.
void AddWaitPoints(CBossKecha& boss, int32_t moveFrames, int32_t waitFrames) {
  for (uint8_t g = 0; g < 5; ++g) {
    boss.AddMove(g, WaitPoints[g][0], WaitPoints[g][1], moveFrames);
    boss.AddWait(g, waitFrames);
  }
}

// The zig-zag of a dash run: in to (600, moveY), six dashes across from firstY by stepY, out past the left
// edge at the last height, then the sweep's jump above the top right corner.
void AddDashRun(CBossKecha& boss, uint8_t group, float moveY, int32_t moveFrames, float firstY, float stepY,
                int32_t sweepDashFrames, float sweepY) {
  boss.AddMove(group, 600, moveY, moveFrames);
  // Even steps dash to x 0 and odd steps to x 600. For group 0 (firstY 360, stepY -60) the heights
  // run 360, 300, 240, 180, 120, 60.
  for (int i = 0; i < 6; ++i) boss.AddDash(group, i % 2 == 0 ? 0.0f : 600.0f, firstY + float(i) * stepY, 60);
  // The sixth dash's height, for example 360 + 5 * -60 = 60.
  const float lastY = firstY + 5 * stepY;
  boss.AddDash(group, -200, lastY, 60);
  // With zero move and wait frames the sweep only restates the current point, then dashes to
  // (-200, sweepY) and jumps to (600, -100).
  boss.AddSweep(group, -200, lastY, 0, 0, -200, sweepY, sweepDashFrames, 600, -100);
}

// The two runs of CBoss304, CBoss312 and CBoss313: group 0 climbs from 360 to 60, group 1 descends from 120
// to 420.
void AddDashRuns(CBossKecha& boss, int32_t firstMoveFrames, int32_t sweepDashFrames) {
  // Group 0 enters at height 240 over the caller's frames; group 1 always takes 280 frames to
  // reach 420.
  AddDashRun(boss, 0, 240, firstMoveFrames, 360, -60, sweepDashFrames, 400);
  AddDashRun(boss, 1, 420, 280, 120, 60, sweepDashFrames, 100);
}

}  // namespace

CBossKecha::CBossKecha(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = KechaCrashKind;
  SetHitRect(-10, -50, 40, 86);
}

void CBossKecha::Draw() {
  // Without the texture only the gauge is drawn.
  if (Game->TX_0300) Game->TX_0300->DrawCell(X - 70, Y - 53, Cell, 0, White);
  DrawLifeGauge();
}

void CBossKecha::AddSweep(uint8_t group, float x1, float y1, int32_t moveFrames, int32_t waitFrames, float x2,
                          float y2, int32_t dashFrames, float x3, float y3) {
  AddMove(group, x1, y1, moveFrames);
  AddWait(group, waitFrames);
  AddDash(group, x2, y2, dashFrames);
  AddDash(group, x3, y3, 0);
}

void CBossKecha::EndTests() {
  CBoss::EndTests();
  // Nothing reads the cell between here and the handlers, which set it afresh.
  Cell = 0;
}

void CBossKecha::RunKind(uint8_t kind) {
  switch (kind) {
    case ActWait: DoWait(); break;
    case ActMove: DoMove(); break;
    case ActDash: DoDash(); break;
    case ActPose: DoPose(); break;
    default: break;
  }
}

void CBossKecha::DoWait() {
  // Loops cells 0 to 7, holding each for 16 clock units; PhaseClock 200 gives 72 / 16 = 4. The
  // wait reads the phase clock, so the loop carries on across waits.
  Cell = PhaseClock % 128 / 16;
  WaitStep();
}

void CBossKecha::DoMove() {
  // The move reads the action clock, so its loop restarts at cell 0 with each new move.
  Cell = ActionClock % 128 / 16;
  MoveStep();
}

// The sound and cell read the clock after the move: a dash that ends this frame reads 0.
void CBossKecha::DoDash() {
  // Moves first and then overwrites the cell DoMove chose.
  DoMove();
  if (ActionClock < 3) Game->PlaySound(DashSound);
  // Alternates cells 8 and 9 every 8 clock units, plus 2 while moving right; clock 12 moving right
  // gives 8 + 1 + 2 = 11.
  Cell = 8 + ActionClock % 16 / 8 + (MoveDelta[0] > 0 ? 2 : 0);
}

void CBossKecha::DoPose() {
  DoMove();
  if (ActionClock < 3) Game->PlaySound(PoseSound);
  // Cycles cells 16 to 19, holding each for 4 clock units.
  Cell = 16 + ActionClock % 16 / 4;
}

float CBossKecha::Aim() const { return CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY()); }

bool CBossKecha::DashRunVolley(int32_t& prevKind, int32_t interval, int32_t& delay) {
  const int32_t kind = CurrentKind();
  bool fire = false;
  if (OnScreen() && kind == ActDash) {
    // Only the first dash frame after another kind, or after being off screen, restarts the run.
    if (prevKind != ActDash) {
      AttackTimer[0] = 0;
      AttackTimer[2] = 0;
    }
    AttackTimer[0] += StepTicks;
    AttackTimer[2] += StepTicks;
    if (AttackTimer[0] > interval) {
      AttackTimer[0] = 0;
      // This works out to 520 minus the run's elapsed ticks, so a volley at tick 120 waits 400.
      // Every volley of the run is released near the same moment.
      delay = int32_t(520 * (1 - float(AttackTimer[2]) / 520));
      fire = true;
    }
  }
  // Updated on every call, including off-screen frames, so a dash that comes back on screen counts
  // as a new run.
  prevKind = kind;
  return fire;
}

// ---- CBoss300: no attack ----

CBoss300::CBoss300(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1000;
  GroupCount = 5;
  AddWait(0, 540);
  AddMove(0, 600, 420, 120);
  AddDash(0, 0, 350, 60);
  AddDash(0, 600, 280, 60);
  AddDash(0, 0, 210, 60);
  AddDash(0, 600, 140, 60);
  AddDash(0, 0, 70, 60);
  AddDash(0, 320, 420, 60);
  AddPose(0, 320, 70, 180);
  // Groups 1 to 4 hold only one move each, with no wait.
  for (uint8_t g = 1; g < 5; ++g) AddMove(g, WaitPoints[g][0], WaitPoints[g][1], 300);
}

// ---- CBoss301: aimed rings ----

CBoss301::CBoss301(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 700;
  GroupCount = 3;
  AddSweep(0, 600, 240, 120, 120, -200, 240, 120, 600, -100);
  AddSweep(1, 600, 400, 120, 120, -200, 100, 120, 600, -100);
  AddSweep(2, 600, 100, 120, 120, -200, 400, 120, 600, -100);
}

void CBoss301::Attack() {
  // The timer stands still outside on-screen dashes and is not cleared, so it carries over between
  // dashes.
  if (!OnScreen() || CurrentKind() != ActDash) return;
  const int32_t n = CurrentLevel() + 1;
  AttackTimer[0] += StepTicks;
  // Integer division: at level 2, n = 3, so a ring fires once the timer passes 10.
  if (AttackTimer[0] <= 30 / n) return;
  AttackTimer[0] = 0;
  const float aim = Aim();
  // That gives 8n bullets spread evenly through a full turn, starting at the aim; level 2 gives
  // 24.
  for (int32_t i = 0; i < 8 * n; ++i) {
    new CDirBulletNew(12, X, Y, aim + float(i) / float(8 * n), 6.0f, 1.0f, 30, 0);
  }
}

// ---- CBoss302: spray behind the dash ----

CBoss302::CBoss302(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Heights[6][2] = {{100, 100}, {200, 200}, {300, 300}, {400, 400}, {400, 100}, {100, 400}};
  HitPoints = MaxLife = 700;
  GroupCount = 6;
  for (uint8_t g = 0; g < 6; ++g) AddSweep(g, 600, Heights[g][0], 120, 120, -200, Heights[g][1], 120, 600, -100);
}

void CBoss302::Attack() {
  // Indexed by the loop counter up to the level, so levels stay within 0 to 4.
  static constexpr int32_t Colours[5] = {1, 2, 4, 5, 6};
  if (!OnScreen() || CurrentKind() != ActDash) return;
  const int level = CurrentLevel();
  for (int i = 0; i <= level; ++i) {
    for (int b = 0; b < 2; ++b) {
      const float end = Game->Random() + 0.8f;
      const float start = Game->Random() + 1.2f;
      // Within a quarter turn either side of angle 0. Each frame sends 2 * (level + 1) bullets.
      const float angle = 0.5f * Game->Random() - 0.25f;
      new CDirBulletNew(8 + Colours[i], X, Y, angle, start, end, 120, 0);
    }
  }
}

// ---- CBoss303: dash spray and rising spray ----

CBoss303::CBoss303(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1000;
  GroupCount = 2;
  static constexpr float Dashes[2][6][2] = {
      {{0, 350}, {600, 280}, {0, 210}, {600, 140}, {0, 70}, {320, 420}},
      {{600, 420}, {0, 70}, {600, 140}, {0, 210}, {600, 280}, {320, 350}},
  };
  for (uint8_t g = 0; g < 2; ++g) {
    AddWait(g, 240);
    AddMove(g, 600, 420, 120);
    for (const auto& d : Dashes[g]) AddDash(g, d[0], d[1], 60);
    AddPose(g, 320, 70, 180);
  }
}

void CBoss303::Attack() {
  const int level = CurrentLevel();
  // Counts frames, not ticks.
  AttackTimer[0] += 1;
  // Fires on every third frame, and only if that frame falls in a dash.
  if (AttackTimer[0] > 2) {
    AttackTimer[0] = 0;
    if (CurrentKind() == ActDash) {
      for (int i = 0; i <= level; ++i) {
        const float start = Game->Random() + 2;
        const float angle = 0.5f * Game->Random() - 0.25f;
        new CDirBulletNew(16, X, Y, angle, start, 1.0f, 180, 0);
      }
    }
  }
  // Runs every pose frame with no timer. Its angles are limited to the half turn above 0.
  if (CurrentKind() == ActPose) {
    for (int i = 0; i <= level; ++i) {
      const float end = Game->Random() + 1;
      const float start = Game->Random() + 2;
      const float angle = 0.5f * Game->Random();
      new CDirBulletNew(17, X, Y, angle, start, end, 120, 0);
    }
  }
}

// ---- CBoss304: delayed rings ----

CBoss304::CBoss304(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1000;
  GroupCount = 2;
  AddDashRuns(*this, 120, 1);
  AddWait(0, 360);
  AddWait(1, 360);
  // Changes sign before each ring: the first is the unaimed one.
  AttackTimer[1] = 1;
}

void CBoss304::Attack() {
  if (!OnScreen() || CurrentKind() != ActDash) return;
  const int32_t n = CurrentLevel() + 3;
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 180 / n) return;
  AttackTimer[1] = -AttackTimer[1];
  AttackTimer[0] = 0;
  const bool aimed = AttackTimer[1] > 0;
  // Aimed rings use type 9 and unaimed rings type 12; unaimed rings start at angle 0.
  const int32_t type = 8 + (aimed ? 1 : 4);
  const float base = aimed ? Aim() : 0;
  // Level 0 has n = 3, which gives 16 bullets, one ring per 60 ticks.
  const int32_t count = 8 * n - 8;
  for (int32_t i = 0; i < count; ++i) {
    new CDirBulletNew(type, X, Y, base + float(i) / float(count), 5.0f, 1.0f, 30, 240);
  }
}

// ---- CBoss305: sweeping ring spawners ----

CBoss305::CBoss305(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, Bonus) {
  HitPoints = MaxLife = 1500;
  GroupCount = 1;
  AddMove(0, 400, 300, 90);
  AddWait(0, 30000);
}

void CBoss305::Attack() {
  static constexpr int32_t Colours[5] = {0, 1, 4, 5, 0};
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 180) return;
  AttackTimer[0] = 0;
  // Steps through 1, 2, 3, 4, 0, … so that each volley takes the next colour.
  AttackTimer[1] += 1;
  if (AttackTimer[1] > 4) AttackTimer[1] = 0;
  const int level = CurrentLevel();
  const int32_t k = level + 3;
  const float aim = Aim();
  BULLET_SPEC spec{};
  spec.BulletClass = 8;
  spec.Type = 16 + Colours[AttackTimer[1]];
  spec.Speed = 3.5f;
  spec.EndSpeed = 0.8f;
  spec.Accel = 0.005f;
  spec.RampSteps = 120;
  // Makes k = level + 3 pairs whose spec angles split the turn evenly; the last argument drops
  // from 60 at level 0 to 20 at level 4.
  for (int32_t i = 0; i < k; ++i) {
    spec.Angle = float(i) / float(k);
    new CRadiusDirGroup(X, Y, aim, aim + 0.25f, 720, 60 - 10 * level, spec);
    new CRadiusDirGroup(X, Y, aim, aim - 0.25f, 720, 60 - 10 * level, spec);
  }
}

// ---- CBoss306: fans of carriers ----

CBoss306::CBoss306(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1200;
  GroupCount = 5;
  AddWaitPoints(*this, 60, 240);
}

void CBoss306::Attack() {
  static constexpr int32_t Intervals[5] = {60, 40, 35, 30, 25};
  // Off the carrier's track to both sides at every level; ahead from level 1, diagonally from level 2.
  static constexpr float Offsets[5] = {0.25f, 0.75f, 0.5f, 0.375f, 0.625f};
  static constexpr bool Used[5][5] = {{true, true, false, false, false},
                                      {true, true, true, false, false},
                                      {true, true, false, true, true},
                                      {true, true, true, true, true},
                                      {true, true, true, true, true}};
  const int32_t kind = CurrentKind();
  if (kind == ActWait && PrevKind != ActWait) {
    const int level = CurrentLevel();
    // The type is drawn once per wait, from 8 to 13, and is shared by every carrier of the burst.
    const int32_t type = 8 + int32_t(6 * Game->Random());
    const float away = Aim() + 0.5f;
    BULLET_SPEC spec{};
    spec.BulletClass = 0;
    spec.Type = type;
    spec.Delay = 60;
    spec.Speed = 0.0001f;
    spec.Accel = 0.005f;
    // Twelve steps of a twelfth of a turn. Each step uses the offsets its level's Used row
    // enables: two at level 0 (24 carriers), five at levels 3 and 4 (60).
    for (int i = 0; i < 12; ++i) {
      const float u = Twelfth * float(i);
      for (int o = 0; o < 5; ++o) {
        if (!Used[level][o]) continue;
        spec.Angle = away + Offsets[o] + u;
        new CAimGroup(X, Y, Game->GetShipX(), Game->GetShipY(), u, 2.0f, 0, Intervals[level], 0, spec);
      }
    }
  }
  PrevKind = kind;
}

// ---- CBoss307: turning line ----

CBoss307::CBoss307(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1200;
  GroupCount = 5;
  AddWaitPoints(*this, 240, 180);
}

void CBoss307::Attack() {
  // Leaving the wait clears both timers, so each wait starts its line from the first angle.
  if (CurrentKind() != ActWait) {
    AttackTimer[0] = 0;
    AttackTimer[1] = 0;
    return;
  }
  // Counts frames, not ticks.
  AttackTimer[0] += 1;
  // The timer runs 1 to 10, so a line fires on every tenth wait frame.
  if (AttackTimer[0] <= 9) return;
  AttackTimer[0] = 0;
  const int level = CurrentLevel();
  // Each line turns a ninth of a turn further from 0.5 and wraps after index 9.
  const float angle = float(AttackTimer[1]) / 9 + 0.5f;
  // Gives level + 3 bullets on one angle, at speeds 1.5, 1.8, 2.1 and so on.
  for (int i = 0; i <= level + 2; ++i) new CDirBulletReflectAim(13, X, Y, angle, 0, 1.5f + 0.3f * float(i), 0, 0);
  AttackTimer[1] += 1;
  if (AttackTimer[1] > 9) AttackTimer[1] = 0;
}

// ---- CBoss308: 48 carriers ----

CBoss308::CBoss308(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 900;
  GroupCount = 5;
  AddWaitPoints(*this, 60, 240);
}

void CBoss308::Attack() {
  // Level 3's interval whatever the level.
  constexpr int32_t Interval = 30;
  const int32_t kind = CurrentKind();
  if (kind == ActWait && PrevKind != ActWait) {
    const int32_t type = 8 + int32_t(6 * Game->Random());
    BULLET_SPEC spec{};
    spec.BulletClass = 0;
    spec.Type = type;
    spec.Delay = 60;
    spec.Speed = 0.0001f;
    spec.Accel = 0.01f;
    // Gives 12 × 4 = 48 carriers: four a quarter turn apart at each twelfth-turn step.
    for (int i = 0; i < 12; ++i) {
      const float u = Twelfth * float(i);
      for (int j = 0; j < 4; ++j) {
        spec.Angle = u + float(j) / 4;
        new CAimGroup(X, Y, Game->GetShipX(), Game->GetShipY(), u, 2.0f, 0, Interval, 0, spec);
      }
    }
  }
  PrevKind = kind;
}

// ---- CBoss309: concentric rings ----

CBoss309::CBoss309(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1200;
  GroupCount = 5;
  AddWaitPoints(*this, 240, 180);
}

void CBoss309::Attack() {
  const int32_t kind = CurrentKind();
  if (kind == ActWait && PrevKind != ActWait) {
    const int32_t n = CurrentLevel() + 1;
    // Makes n + 4 rings of 8n bullets each, speeds rising 0.4 per ring; level 0 gives 4 rings of
    // 8.
    for (int32_t i = 0; i <= n + 3; ++i) {
      for (int32_t j = 0; j < 8 * n; ++j) {
        new CDirBulletReflectAim(12, X, Y, float(j) / float(8 * n), 0, 4 + 0.4f * float(i), 0.01f, 120);
      }
    }
  }
  PrevKind = kind;
}

// ---- CBoss310: gravity fountain ----

CBoss310::CBoss310(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[3][2] = {{380, 230}, {340, 220}, {440, 250}};
  HitPoints = MaxLife = 1200;
  GroupCount = 3;
  for (uint8_t g = 0; g < 3; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 60);
    AddWait(g, 60);
    AddPose(g, Points[g][0], Points[g][1], 360);
  }
}

void CBoss310::Attack() {
  static constexpr int32_t Types[4] = {19, 21, 19, 21};
  if (CurrentKind() != ActPose) return;
  const int32_t n = CurrentLevel() + 1;
  AttackTimer[0] += StepTicks;
  // Level 0 fires once the timer passes 8; from level 3 (8 / 4 = 2) up to level 4 (8 / 5 = 1) the
  // gap is smallest.
  if (AttackTimer[0] <= 8 / n) return;
  AttackTimer[0] = 0;
  // Each volley has four bullets that alternate the two types.
  for (const int32_t type : Types) {
    // Each bullet angle lies 0.1 to 0.4 of a turn on the negative side of 0.
    const float angle = -(0.3f * Game->Random() + 0.1f);
    new CDirBulletWithGravity(type, X + 10, Y - 18, angle, 7.0f, 0, 60);
  }
}

// ---- CBoss311: returning bullets ----

CBoss311::CBoss311(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[3][2] = {{400, 240}, {410, 200}, {380, 230}};
  HitPoints = MaxLife = 1200;
  GroupCount = 3;
  for (uint8_t g = 0; g < 3; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 60);
    AddWait(g, 60);
    AddPose(g, Points[g][0], Points[g][1], 600);
  }
}

void CBoss311::Attack() {
  if (CurrentKind() != ActPose) return;
  const int32_t d = CurrentLevel() + 2;
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 8 / d) return;
  AttackTimer[0] = 0;
  // Level 0 gives f = 0.5 * 2 + 2.2 = 3.2. The speed runs from f to -f over 240, so a bullet
  // slows, stops and comes back.
  const float f = 0.5f * float(d) + 2.2f;
  // Each bullet is placed at a random height on the boss's own x, one going left (0.5) and one
  // right (0).
  const float leftY = 600 * Game->Random();
  new CDirBulletNew(17, X, leftY, 0.5f, f, -f, 240, 120);
  const float rightY = 600 * Game->Random();
  new CDirBulletNew(20, X, rightY, 0.0f, f, -f, 240, 120);
}

// ---- CBoss312: columns and fans through a dash run ----

CBoss312::CBoss312(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 700;
  GroupCount = 2;
  // The runs are queued first, so the move to (600, 240) and the wait come after each group's
  // sweep.
  AddDashRuns(*this, 60, 0);
  for (uint8_t g = 0; g < 2; ++g) {
    AddMove(g, 600, 240, 60);
    AddWait(g, 120);
  }
}

void CBoss312::Attack() {
  const int32_t n = CurrentLevel() + 3;
  int32_t delay = 0;
  // Returns early on frames with no volley; delay is only set on a firing frame.
  if (!DashRunVolley(PrevKind, 240 / n, delay)) return;
  // Level 0 has n = 3, so m = 8: an aimed column of 8 plus one fan pair at ±0.2 turn, which is 24
  // bullets.
  const int32_t m = 4 * n - 4;
  const float aim = Aim();
  for (int32_t i = 0; i < m; ++i) {
    const float v = 2 + 0.3f * float(i);
    new CDirBulletNew(9, X, Y, aim, v, v / 2, 30, delay);
  }
  for (int32_t k = 1; k <= n - 2; ++k) {
    // The fans spread evenly out to 0.2 turn either side; k runs 1 to n - 2, so the outermost pair
    // always sits at 0.2.
    const float o = 0.2f * float(k) / float(n - 2);
    for (int32_t j = 0; j < m; ++j) {
      const float v = 2 + 0.2f * float(j);
      new CDirBulletNew(9, X, Y, aim + o, v, v / 2, 30, delay);
      new CDirBulletNew(9, X, Y, aim - o, v, v / 2, 30, delay);
    }
  }
}

// ---- CBoss313: columns through a dash run ----

CBoss313::CBoss313(float x, float y, int32_t phaseId) : CBossKecha(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 700;
  GroupCount = 2;
  AddDashRuns(*this, 60, 0);
  for (uint8_t g = 0; g < 2; ++g) {
    AddMove(g, 600, 240, 60);
    AddWait(g, 120);
  }
}

void CBoss313::Attack() {
  const int32_t n = CurrentLevel() + 3;
  int32_t delay = 0;
  // A shorter interval than CBoss312's 240 / n; each volley is a single column of 4n - 4 bullets.
  if (!DashRunVolley(PrevKind, 180 / n, delay)) return;
  const int32_t m = 4 * n - 4;
  const float aim = Aim();
  for (int32_t i = 0; i < m; ++i) new CDirBulletReflectAim(13, X, Y, aim, 0, 2 + 0.2f * float(i), 0, delay);
}
