/*
 * Drives Gasper's phases. The base class turns the action chain's kinds into sprite cells and
 * timing, and each phase's Attack spawns enemies. DoWindUp plays a sound and animates, then hands
 * over to DoCast, which sets Firing on its first frame. The counter phases then call RunCounters
 * each frame while Firing is set, with AttackTimer holding each counter's progress in the order of
 * the phase's table. CBoss409 and CBoss410 instead spend Firing on one burst and clear it. Each
 * constructor builds its groups and sets Firing low before the first frame.
 */
#include "game/boss/boss_gasper.h"

#include "game/core/system.h"
#include "game/enemy/enemies_00_04.h"
#include "game/enemy/enemies_05_09.h"
#include "game/objects/bullets_laser.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t GasperCrashKind = 6;
constexpr int WindUpSound = 15;  // "125.wav"
// The wind-up's cells run out here; it holds the last one until its length has passed.
constexpr int32_t LastWindUpCell = 31;

}  // namespace

CBossGasper::CBossGasper(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = GasperCrashKind;
  // Draw places the sprite's corner 50 pixels left of and 65 above X, Y.
  SetDrawOffset(-50, -65);
  SetHitRect(-10, -50, 40, 86);
}

void CBossGasper::Draw() {
  // With the texture missing, only the life gauge is drawn.
  if (Game->TX_0400) Game->TX_0400->DrawCell(X + DrawOffset.DX, Y + DrawOffset.DY, Cell, 0, White);
  DrawLifeGauge();
}

void CBossGasper::RunKind(uint8_t kind) {
  switch (kind) {
    case ActWait: DoWait(); break;
    case ActMove: DoMove(); break;
    case ActWindUp: DoWindUp(); break;
    case ActCast: DoCast(); break;
    // Kinds outside the four in the chain do nothing.
    default: break;
  }
}

void CBossGasper::DoWait() {
  // Cell 0 is the standing pose for every wait frame.
  Cell = 0;
  WaitStep();
}

// The facing comes from this move's own delta, set as it starts.
void CBossGasper::DoMove() {
  const int32_t c = ActionClock;
  MoveStep();
  // Each cell lasts eight frames of a 64-frame loop. At clock 100, 100 % 64 = 36 and 36 / 8 = 4,
  // so the cell is 12 when moving left or not at all, and 20 when moving right. Left uses cells 8
  // to 15, right 16 to 23.
  Cell = c % 64 / 8 + 8 + (MoveDelta[0] > 0 ? 8 : 0);
}

void CBossGasper::DoWindUp() {
  // ActionStarted set here keeps the sound to the first frame instead of every frame.
  if (!ActionStarted) {
    Game->PlaySound(WindUpSound);
    ActionStarted = 1;
  }
  const int32_t c = ActionClock;
  // Each cell lasts eight frames from 24: clock 0 to 7 shows 24, clock 56 to 63 shows 31, and at
  // clock 64 the value 32 is clamped.
  Cell = c / 8 + 24;
  if (Cell > LastWindUpCell) {
    Cell = LastWindUpCell;
    // The action can only end on a clamped frame. A 60-frame wind-up, as SetUpStandard gives,
    // therefore ends at clock 64, after its last cell has shown for eight frames.
    if (c > CurrentAction().Frames) NextAction();
  }
}

void CBossGasper::DoCast() {
  Cell = LastWindUpCell;
  if (!ActionStarted) {
    ActionStarted = 1;
    // Firing, raised once here, is what the phases' Attack methods check. CBoss409 and CBoss410
    // lower it after their burst.
    Firing = 1;
  }
  // The cast holds the wind-up's final pose and ends once its clock passes the registered frames.
  if (ActionClock > CurrentAction().Frames) NextAction();
}

void CBossGasper::Minion(int32_t kind) const {
  // Speed is 1 plus up to 3, and the minion starts at x 860 at the boss's height.
  const float speed = 1 + 3 * Game->Random();
  new CEnemy05(860, Y, -0.5f, speed, 0, 0, kind);
}

void CBossGasper::Diver(int32_t type, bool randomType) {
  // Divers start up to 16 pixels above y 0, between x 320 and 640.
  const float y = -16 * Game->Random();
  const float x = 320 + 320 * Game->Random();
  // The type is the call's first argument: drawn last.
  if (randomType) type = int32_t(3 * Game->Random());
  new CEnemy03(type, x, y, 0.25f, 1.5f, 0, -0.005f);
}

void CBossGasper::Lower(int32_t type) {
  // Two low fliers, at x 900 and 850, each at a height of 566 plus up to 16.
  for (const float x : {900.0f, 850.0f}) {
    const float y = 566 + 16 * Game->Random();
    new CEnemy04(type, x, y, 0.5f, 1.8f, 0, 0);
  }
}

void CBossGasper::Turner(int32_t type, float y, float turnAngle) {
  new CEnemy00(type, 900, y, 0.5f, 3, -0.012f, 0, 120, turnAngle);
}

void CBossGasper::Wave(int32_t type) {
  // Each row is one wave type: two turners given as (y, turn angle), with angles of opposite sign.
  static constexpr float Turners[3][2][2] = {
      {{150, 0.625f}, {330, -0.625f}},
      {{100, -0.625f}, {380, 0.625f}},
      {{200, 0.625f}, {280, -0.625f}},
  };
  // type indexes this table, so only 0, 1 and 2 are valid.
  for (const auto& t : Turners[type]) Turner(type, t[0], t[1]);
  Lower(type);
}

void CBossGasper::Pair(int32_t type) {
  // The gunship's height is 60 plus up to 360 and the ship's is 250 plus up to 160; both enter at
  // x 800.
  const float gunshipY = 60 + 360 * Game->Random();
  new CEnemy02(type, 800, gunshipY, 0.5f, 1.8f, 0.01f, 0);
  const float shipY = 250 + 160 * Game->Random();
  new CEnemy01(type, 800, shipY, 0.6f, 1.5f, -0.01f, 0);
}

void CBossGasper::SetUpStandard(int32_t castFrames) {
  // Every standard phase starts at the full Life of 1500.
  HitPoints = MaxLife = Life;
  GroupCount = 3;
  static constexpr float MoveX[3] = {240, 240, 580};
  // Group g runs a 60-frame wind-up, the cast, then a 300-tick move to (MoveX[g], 446). Groups 0
  // and 1 move to x 240, group 2 to x 580. The wind-up and cast record the boss's position at this
  // moment.
  for (uint8_t g = 0; g < 3; ++g) {
    AddWindUp(g, 60);
    AddCast(g, castFrames);
    AddMove(g, MoveX[g], 446, 300);
  }
  // Firing starts low, so no summons come before the first cast.
  Firing = 0;
}

void CBossGasper::RunCounters(const SUMMON_COUNTER* counters, int count) {
  if (!Firing) return;
  for (int i = 0; i < count; ++i) {
    const SUMMON_COUNTER& counter = counters[i];
    // A counter gains Growth per step tick. With Growth 1 and Period 15, a counter at 15 still
    // skips, and the summon comes at 16. At one tick a step, that is one summon every 16 frames.
    AttackTimer[i] += counter.Growth * StepTicks;
    if (AttackTimer[i] <= counter.Period) continue;
    // A summon the full list drops still restarts its counter.
    AttackTimer[i] = 0;
    counter.Summon(*this);
  }
}

// ---- CBoss400: moves only ----

CBoss400::CBoss400(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[5][2] = {{400, 240}, {450, 100}, {450, 350}, {550, 240}, {550, 350}};
  HitPoints = MaxLife = Life;
  GroupCount = 5;
  // Five 300-tick moves through fixed points; with no Attack, this phase only moves.
  for (uint8_t g = 0; g < 5; ++g) AddMove(g, Points[g][0], Points[g][1], 300);
  AttackTimer[0] = 720;
  Firing = 0;
}

// ---- CBoss401 to CBoss408: summons on counters ----

CBoss401::CBoss401(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
}

void CBoss401::Attack() {
  static constexpr SUMMON_COUNTER Counters[] = {
      {15, 1, [](const CBossGasper& b) { b.Minion(1); }},
  };
  // The count must match the table's length, since RunCounters indexes both the table and
  // AttackTimer by it.
  RunCounters(Counters, 1);
}

CBoss402::CBoss402(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
}

void CBoss402::Attack() {
  static constexpr SUMMON_COUNTER Counters[] = {
      {15, 1, [](const CBossGasper& b) { b.Minion(2); }},
      {25, 1, [](const CBossGasper& b) { b.Minion(1); }},
  };
  RunCounters(Counters, 2);
}

CBoss403::CBoss403(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
}

void CBoss403::Attack() {
  static constexpr SUMMON_COUNTER Counters[] = {
      {20, 1, [](const CBossGasper&) { Diver(0); }},
      {25, 1, [](const CBossGasper& b) { b.Minion(1); }},
  };
  RunCounters(Counters, 2);
}

CBoss404::CBoss404(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
}

void CBoss404::Attack() {
  static constexpr SUMMON_COUNTER Counters[] = {
      {90, 1,
       [](const CBossGasper&) {
         const float y = 160 + 720 * Game->RandomSigned();
         new CEnemy02(0, 800, y, 0.5f, 3, 0.01f, 0);
       }},
      {35, 1, [](const CBossGasper& b) { b.Minion(1); }},
      {40, 1, [](const CBossGasper& b) { b.Minion(2); }},
  };
  RunCounters(Counters, 3);
}

CBoss405::CBoss405(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
}

void CBoss405::Attack() {
  static constexpr SUMMON_COUNTER Counters[] = {
      {48, 1,
       [](const CBossGasper&) {
         const float y = 240 + 600 * Game->RandomSigned();
         new CEnemy01(0, 800, y, 0.6f, 4, -0.005f, 0);
       }},
      {35, 1, [](const CBossGasper& b) { b.Minion(3); }},
      {40, 1, [](const CBossGasper& b) { b.Minion(2); }},
      {40, 1, [](const CBossGasper&) { Diver(0); }},
  };
  RunCounters(Counters, 4);
}

CBoss406::CBoss406(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
}

void CBoss406::Attack() {
  static constexpr SUMMON_COUNTER Counters[] = {
      {200, 2, [](const CBossGasper&) { Pair(0); }},
      {240, 1, [](const CBossGasper&) { Pair(1); }},
      {280, 1, [](const CBossGasper&) { Pair(2); }},
  };
  RunCounters(Counters, 3);
}

CBoss407::CBoss407(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
  // The first waves come 100 ticks of casting early.
  AttackTimer[0] = AttackTimer[1] = AttackTimer[2] = 100;
}

void CBoss407::Attack() {
  static constexpr SUMMON_COUNTER Counters[] = {
      {200, 1, [](const CBossGasper&) { Wave(0); }},
      {240, 1, [](const CBossGasper&) { Wave(1); }},
      {280, 1, [](const CBossGasper&) { Wave(2); }},
  };
  RunCounters(Counters, 3);
}

CBoss408::CBoss408(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
}

void CBoss408::Attack() {
  static constexpr SUMMON_COUNTER Counters[] = {
      {200, 1, [](const CBossGasper&) { Wave(0); }},
      {20, 1, [](const CBossGasper&) { Diver(0, true); }},
      {280, 1, [](const CBossGasper&) { Wave(2); }},
      {60, 1, [](const CBossGasper& b) { b.Minion(2); }},
  };
  RunCounters(Counters, 4);
}

// ---- CBoss409: one burst a cast ----

CBoss409::CBoss409(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  SetUpStandard(360);
}

void CBoss409::Attack() {
  static constexpr float Gunships[3][2] = {{850, 150}, {900, 250}, {950, 350}};
  static constexpr float Divers[3][2] = {{400, -32}, {600, -64}, {560, -96}};
  static constexpr float Lows[3] = {850, 900, 950};
  if (!Firing) return;
  // Clearing Firing limits the burst to the first frame after DoCast raises it.
  Firing = 0;
  Turner(0, 100, -0.625f);
  Turner(1, 200, 0);
  Turner(2, 300, -0.625f);
  // Eighteen enemies come in this one frame: the three turners above, then three each of ships,
  // gunships, divers, low fliers and minions, one for each type or kind 0 to 2.
  for (int32_t t = 0; t < 3; ++t) {
    const float y = 250 + 160 * Game->Random();
    new CEnemy01(t, 800, y, 0.6f, 1.5f, -0.01f, 0);
  }
  for (int32_t t = 0; t < 3; ++t) new CEnemy02(t, Gunships[t][0], Gunships[t][1], 0.5f, 1.8f, 0.01f, 0);
  for (int32_t t = 0; t < 3; ++t) new CEnemy03(t, Divers[t][0], Divers[t][1], 0.25f, 1.5f, 0, -0.005f);
  for (int32_t t = 0; t < 3; ++t) {
    const float y = 566 + 16 * Game->Random();
    new CEnemy04(t, Lows[t], y, 0.5f, 1.8f, 0, 0);
  }
  for (int32_t k = 0; k < 3; ++k) {
    // These minions get a speed of 1 to 3, against Minion's 1 to 4.
    const float speed = 1 + 2 * Game->Random();
    new CEnemy05(860, Y, -0.5f, speed, 0, 0, k);
  }
}

// ---- CBoss410: laser lines ----

CBoss410::CBoss410(float x, float y, int32_t phaseId) : CBossGasper(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = Life;
  GroupCount = 1;
  AddWindUp(0, 60);
  AddCast(0, 400);
  // One group: a 60-frame wind-up, a 400-frame cast, then a 200-tick move to (320, 446).
  AddMove(0, 320, 446, 200);
  Firing = 0;
}

void CBoss410::Attack() {
  if (!Firing) return;
  Firing = 0;
  // Level 0 gives 3 random lasers and level 4 gives 15, plus the aimed one below.
  const int32_t n = 3 * (CurrentLevel() + 1);
  for (int32_t i = 0; i < n; ++i) {
    // Each laser starts at y 600 within 100 pixels either side of the boss, at an angle drawn
    // between -0.5 and 0.
    const float angle = -0.5f * Game->Random();
    const float x = X + 200 * Game->Random() - 100;
    new CLineBullet(1, x, 600, angle, 8, 6, 2, 120, 180, 40);
  }
  const float x = X + 200 * Game->Random() - 100;
  // Its angle runs from the boss to the ship, though it starts at y 600 near the boss's x like the
  // rest.
  new CLineBullet(1, x, 600, CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY()), 8, 6, 2, 120, 180, 60);
}
