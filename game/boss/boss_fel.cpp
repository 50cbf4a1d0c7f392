/*
 * Runs Fel's boss family: CBossFel steps the shared wait, move, teleport, fade-in and clock
 * actions through RunKind, dissolves her sprite while teleporting, and offers attack helpers
 * (sprays, two-way bands, carrier drop specs) to the numbered phases. Each phase constructor
 * queues action groups, and its Attack reads CurrentKind each frame, keeps its own counters in
 * AttackTimer slots advanced by StepTicks, and in most phases stores the kind in PrevKind at the
 * end so WaitStart can see a wait's first frame. CBossFelCycle rewrites the action count every
 * frame. CBossTuner spawns CBoss703 again and again, and settles the phase and steps the level
 * each time a copy dies.
 */
#include "game/boss/boss_fel.h"

#include <algorithm>
#include <cmath>

#include "game/core/system.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_laser.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_bursts.h"
#include "game/objects/effects_particles.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t FelCrashKind = 7;
constexpr int TeleportSound = 17;  // "019.wav"
constexpr int CarrierSound = 53;   // "144.wav"
constexpr int PhaseEndSound = 25;  // "010.wav"
constexpr int32_t PhaseLife = 1400;
constexpr int32_t LongLife = 1500;
constexpr float TwoPi = CBullet::TwoPi;
// A teleport target coordinate equal to this is replaced by the ship's position in DoTeleport.
constexpr float Ship = CBoss::ShipWaypoint;
// A teleport to the ship lands this far to its right.
constexpr float BesideShip = 100;
constexpr int SparkCount = 30;
// One-pixel rows drawn while dissolving; row r comes from source row r + 5.
constexpr int DissolveRows = 96;
// Once the level reaches this, the tuner sends it back to 0 instead of raising it.
constexpr int32_t TunerTopLevel = 4;

}  // namespace

CBossFel::CBossFel(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = FelCrashKind;
  SetHitRect(-14, -38, 50, 70);
  PrevKind = 0;
}

bool CBossFel::Move() {
  if (!Alive) return false;
  return FamilyMove();
}

void CBossFel::Draw() {
  CSpriteSheet* sheet = Game->TX_0600;
  const uint8_t kind = CurrentKind();
  if (kind == ActTeleport || kind == ActFadeIn) {
    // Alpha is (1 - Fade) * 255 in the top byte over white, so Fade 0.25 gives alpha 191.
    const D3DCOLOR colour = D3DCOLOR(uint32_t(int32_t((1 - Fade) * 255)) << 24 | 0xFFFFFFu);
    // The rows draw their numbers whether or not the sheet loaded: the game's draws stay the same.
    for (int r = 0; r < DissolveRows; ++r) {
      // The sign is -1 when 2 * Random truncates to 0, otherwise +1.
      const float s = int32_t(2 * Game->Random()) == 0 ? -1.0f : 1.0f;
      const float dx = 12 * Game->Random() * s;
      // Each row is a 128 by 1 strip, shifted sideways by its own dx, so the rows tear apart.
      if (sheet) sheet->DrawRect(X - 79 + dx, Y - 53 + float(r), 0, float(r + 5), 128, 1, 0, colour);
    }
  } else if (sheet) {
    sheet->DrawCellScale(X - 79, Y - 58, Cell, 1, 0, White);
  }
  DrawLifeGauge();
}

// Stores the position at queue time; DoClock reads only the action's frame count.
void CBossFel::AddClock(uint8_t group, int32_t frames) { AddPattern(group, X, Y, frames, ActClock); }

void CBossFel::AddTeleport(uint8_t group, float x, float y, int32_t outFrames, int32_t inFrames) {
  AddPattern(group, x, y, outFrames, ActTeleport);
  // DoFadeIn reads only the frame count, so these coordinates are not used for the landing.
  AddPattern(group, X, Y, inFrames, ActFadeIn);
}

void CBossFel::RunKind(uint8_t kind) {
  switch (kind) {
    case ActWait: DoWait(); break;
    case ActMove: DoMove(); break;
    case ActTeleport: DoTeleport(); break;
    case ActFadeIn: DoFadeIn(); break;
    case ActClock: DoClock(); break;
    // Any other kind does nothing this frame.
    default: break;
  }
}

void CBossFel::ChooseGroup() {
  // If a group ended mid-clock, the flag would stay set and the next clock would spawn no
  // CClockEffect.
  ClockStarted = 0;
  CBoss::ChooseGroup();
}

void CBossFel::DoWait() {
  Cell = CycleCell(PhaseClock, 6, 14);
  WaitStep();
}

void CBossFel::DoMove() {
  Cell = CycleCell(ActionClock, 6, 14);
  MoveStep();
}

void CBossFel::DoTeleport() {
  // The sound plays only while SoundPlayed is clear, so it plays once and not every frame of the
  // fade.
  if (!SoundPlayed) {
    Game->PlaySound(TeleportSound);
    SoundPlayed = 1;
  }
  const ACTION_DATA& entry = CurrentAction();
  // A share of the action: whole numbers would jump from whole to gone.
  Fade = std::min(float(ActionClock) / float(entry.Frames), 1.0f);
  // She stays put, fading out, until the clock passes Frames; only then do the sparks, the
  // relocation and the next action happen.
  if (ActionClock <= entry.Frames) return;
  // The sparks start from her old position, because X and Y change only below.
  for (int i = 0; i < SparkCount; ++i) {
    const float life = Game->Random();
    const float angle = 0.125f - 0.25f * Game->Random();
    const float speed = 2 + 2 * Game->Random();
    const float y = Y - 30 + 30 * Game->Random();
    new CSplite01(40, X, y, speed, angle, 60, life);
  }
  // A Ship target lands her BesideShip to the right of the ship at its height; any other value is
  // used as given.
  X = entry.X == Ship ? Game->GetShipX() + BesideShip : entry.X;
  Y = entry.Y == Ship ? Game->GetShipY() : entry.Y;
  NextAction();
}

void CBossFel::DoFadeIn() {
  const int32_t frames = CurrentAction().Frames;
  // Runs from 1 down to 0: Frames 15 and ActionClock 6 give 0.6, and the result never drops below
  // 0.
  Fade = std::max(1 - float(ActionClock) / float(frames), 0.0f);
  if (ActionClock > frames) NextAction();
}

void CBossFel::DoClock() {
  // One CClockEffect for each clock action; the flag is cleared when the action ends and in
  // ChooseGroup.
  if (!ClockStarted) {
    new CClockEffect(0, X, Y);
    ClockStarted = 1;
  }
  Cell = CycleCell(PhaseClock, 6, 14);
  if (ActionClock > CurrentAction().Frames) {
    NextAction();
    ClockStarted = 0;
  }
}

float CBossFel::Aim() const { return CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY()); }

void CBossFel::MovingSpray(int count) {
  // AttackTimer[0] is zeroed on every frame that is not a wait, which is what lets CBoss702 and
  // CBoss708 fire once again at their next wait.
  if (CurrentKind() == ActWait) return;
  AttackTimer[0] = 0;
  AttackTimer[1] += StepTicks;
  // Slot 1 collects ticks and fires once it passes 2: at one tick a frame, every third frame.
  if (AttackTimer[1] <= 2) return;
  AttackTimer[1] = 0;
  for (int i = 0; i < count; ++i) {
    const float f = 3 * Game->Random() + 1;
    const float angle = Game->Random();
    // Each bullet starts at speed f and ends at f / 2.
    new CDirBulletNew(12, X, Y, angle, f, f / 2, 120, 0);
  }
}

// Does not check the action kind: callers call it only during a clock. It shares AttackTimer[1]
// with MovingSpray.
void CBossFel::ClockSpray(int count) {
  AttackTimer[1] += StepTicks;
  if (AttackTimer[1] <= 2) return;
  AttackTimer[1] = 0;
  for (int i = 0; i < count; ++i) {
    const float f = 3 * Game->Random() + 3;
    const float angle = Game->Random();
    new CDirBulletNew(12, X, Y, angle, f, f / 2, 120, 0);
  }
}

BULLET_SPEC CBossFel::AimedDrop(int32_t type, float accel) {
  BULLET_SPEC spec{};
  spec.BulletClass = 5;
  spec.Type = type;
  // The carrier puts its own countdown here when it fires.
  spec.Delay = 60;
  spec.Accel = accel;
  return spec;
}

void CBossFel::TwoWayBands(int32_t type, float angle) {
  for (int i = 0; i < 10; ++i) {
    // Band i goes from 2i + 1 to i + 1, so band 0 runs 1 to 1 and band 9 runs 19 to 10.
    const float start = float(2 * i + 1);
    const float end = float(i + 1);
    new CDirBulletNew(type, X, Y, angle, start, end, 60, 0);
    // Adding 0.5 turn points the second bullet of each pair the opposite way.
    new CDirBulletNew(type, X, Y, angle + 0.5f, start, end, 60, 0);
  }
}

void CBossFel::AddMovesThenWaits(const float (&moves)[4][2]) {
  for (uint8_t g = 0; g < 4; ++g) {
    // Group g is one move to row g, then a wait of 400.
    AddMove(g, moves[g][0], moves[g][1], 60);
    AddWait(g, 400);
  }
}

// The phases.

CBoss700::CBoss700(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = LongLife;
  GroupCount = 4;
  AddWait(0, 400);
  AddMove(0, 400, 200, 60);
  AddWait(1, 400);
  AddMove(1, 500, 300, 60);
  AddWait(2, 400);
  AddMove(2, 300, 400, 60);
  // Group 3 is a move with no wait.
  AddMove(3, 500, 300, 60);
}

// Edge lasers.

CBoss701::CBoss701(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[3][2] = {{400, 100}, {500, 300}, {300, 400}};
  HitPoints = MaxLife = LongLife;
  GroupCount = 3;
  for (uint8_t g = 0; g < 3; ++g) {
    AddWait(g, 400);
    AddMove(g, Points[g][0], Points[g][1], 120);
  }
}

void CBoss701::Attack() {
  if (CurrentKind() != ActWait) return;
  AttackTimer[0] += StepTicks;
  // Integer threshold 400 / (2 * level + 2): 200 ticks at level 0, 40 at level 4.
  if (AttackTimer[0] <= 400 / (2 * CurrentLevel() + 2)) return;
  AttackTimer[0] = 0;
  // AttackTimer[1] counts the lasers, and its value mod 3 picks the edge: 1 is the bottom, 2 the
  // top, 0 the right edge at x 800.
  AttackTimer[1] += 1;
  int32_t color = 3;
  float sX = 800;
  float sY = 0;
  switch (AttackTimer[1] % 3) {
    case 1:
      color = 4;
      sX = 400 + 400 * Game->Random();
      sY = 600;
      break;
    case 2:
      color = 6;
      sX = 400 + 400 * Game->Random();
      sY = 0;
      break;
    default:
      sY = 300 + 300 * Game->Random();
      break;
  }
  const float angle = CBrakel::AngleTo(sX, sY, Game->GetShipX(), Game->GetShipY());
  new CLineBullet(color, sX, sY, angle, 8.0f, 6.0f, 2.0f, 120, 180, 40);
}

// Square paths.

namespace {

// Shared by CBoss702 and CBoss708.
constexpr float SquareMoves[4][2] = {{320, 240}, {360, 220}, {400, 260}, {440, 280}};

}  // namespace

CBoss702::CBoss702(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 4;
  AddMovesThenWaits(SquareMoves);
}

void CBoss702::Attack() {
  const int n = LevelCount();
  MovingSpray(4 * n);
  // Firing makes AttackTimer[0] non-zero, so this fires once for each wait until MovingSpray
  // zeroes it during the next move.
  if (CurrentKind() != ActWait || AttackTimer[0] != 0) return;
  Game->PlaySound(CarrierSound);
  AttackTimer[0] += StepTicks;
  const float c = Game->Random();
  for (int i = 0; i <= n + 1; ++i) {
    // Spread over the whole turn: a whole-number share would stack them on one line.
    const float angle = c + float(i) / float(n + 2);
    // Interval 40 / (n + 1) in integers: 20 at n 1, 6 at n 5.
    new CChangeDirGroup(35, X, Y, angle, 4.0f, 0, 0.25f, 50, 3, 40 / (n + 1), 200, AimedDrop(3));
  }
}

// Rows and walls.

CBoss703::CBoss703(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Xs[6] = {440, 600, 520, 540, 560, 580};
  HitPoints = MaxLife = LongLife;
  GroupCount = 6;
  for (uint8_t g = 0; g < 6; ++g) {
    AddMove(g, Xs[g], Ship, 120);
    AddWait(g, 60);
  }
  // The wait length L read by Attack; it matches the AddWait of 60 above.
  AttackTimer[2] = 60;
}

void CBoss703::Attack() {
  const int32_t kind = CurrentKind();
  if (kind == ActWait) {
    const int level = CurrentLevel();
    // Level 0 gives m 21 and k 2 rows; level 4 gives m 101 and k 10. At level 4, L / m is 0, so a
    // volley goes out every frame.
    const int32_t m = 20 * level + 21;
    const int32_t k = m / 10;
    const int32_t L = AttackTimer[2];
    // First frame of a wait: the counters restart and the sound plays once.
    if (PrevKind != ActWait) {
      AttackTimer[0] = AttackTimer[1] = AttackTimer[3] = 0;
      Game->PlaySound(TeleportSound);
    }
    AttackTimer[0] += StepTicks;
    AttackTimer[1] += StepTicks;
    AttackTimer[3] += StepTicks;
    if (AttackTimer[0] > L / m) {
      // AttackTimer[3] wraps back to 0 after L, restarting the sweep.
      if (AttackTimer[3] > L) AttackTimer[3] = 0;
      // Shares of the wait, not whole numbers: the rows sweep and the delays shrink as it goes on.
      const float t = 0.3f + 0.02f * float(level);
      const float u = (1 - t) / 2;
      const float v = float(AttackTimer[3]) / float(L);
      // As v goes from 0 to 1, P falls from u + t to u and Q rises from u to u + t. At level 0, t
      // 0.3 and u 0.35 make P sweep 0.65 to 0.35 turns.
      const float P = u + t * (1 - v);
      const float Q = u + t * v;
      // About L minus the ticks so far: after 20 of 60 the delay is 40, so bullets laid later wait
      // less and all end together.
      const int32_t D = int32_t(float(L) * (1 - float(AttackTimer[1]) / float(L)));
      for (int32_t i = 0; i < k; ++i) {
        const bool even = i % 2 == 0;
        const float A = even ? P : Q;
        // Row i sits 32 (i + 1) out from her along angle A, in turns.
        const float r = 32 * float(i + 1);
        const int32_t ramp = 30 * (k - i);
        new CDirBulletNew(11, X + r * std::cos(TwoPi * A), Y + r * std::sin(TwoPi * A), A, 1.0f, 5.0f, ramp, D);
        const float wallY = even ? Y + 800 * v - 450 : Y - 800 * v + 400;
        // The wall's x lies between 700 and 700 + 16k + 10.
        new CDirBulletNew(9, 700 + float(16 * k + 10) * Game->Random(), wallY, 0.5f, 1.0f, 7.0f, ramp, D);
      }
      AttackTimer[0] = 0;
    }
  }
  PrevKind = kind;
}

// Border carriers.

CBoss704::CBoss704(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Moves[4][2] = {{470, 240}, {510, 220}, {550, 260}, {590, 280}};
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 4;
  AddMovesThenWaits(Moves);
}

void CBoss704::Attack() {
  const int n = LevelCount();
  MovingSpray(2 * n);
  // n + 2 pairs from the corners (770, 30) and (30, 570), all spawned on the same frame.
  if (WaitStart()) {
    const int32_t interval = 40 / (n + 1);
    for (int i = 0; i < n + 2; ++i) {
      new CChangeDirGroup(35, 770, 30, 0.5f, 4.0f, 0, 0.75f, 190, 1, interval, 120, AimedDrop(3));
      new CChangeDirGroup(35, 30, 570, 0.0f, 4.0f, 0, 0.75f, 190, 1, interval, 120, AimedDrop(3));
    }
  }
  PrevKind = CurrentKind();
}

// The delayed fan.

CBoss705::CBoss705(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Moves[4][2] = {{560, 240}, {570, 220}, {580, 260}, {590, 280}};
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 4;
  AddMovesThenWaits(Moves);
  SpokeCount = 0;
}

void CBoss705::Attack() {
  const int n = LevelCount();
  MovingSpray(2 * n);
  if (CurrentKind() == ActWait) {
    if (WaitStart()) {
      AttackTimer[0] = AttackTimer[2] = 0;
      AimAngle = Aim();
      // Stored so the delayed carriers below use the count from the wait's start even if the level
      // changes.
      SpokeCount = n;
      new CDirBulletNew(3, X, Y, AimAngle, 6.0f, 6.0f, 0, 120);
      for (int i = 0; i <= n; ++i) {
        // Offsets reach 0.15 turn each side: n 2 gives 0, 0.075 and 0.15.
        const float o = 0.15f * float(i) / float(n);
        new CDirBulletNew(36, X, Y, AimAngle + o, 6.0f, 6.0f, 0, 120);
        new CDirBulletNew(36, X, Y, AimAngle - o, 6.0f, 6.0f, 0, 120);
      }
    }
    AttackTimer[0] += StepTicks;
    // Fires once, 120 ticks into the wait; AttackTimer[2] is the fired flag.
    if (AttackTimer[0] > 120 && AttackTimer[2] == 0) {
      AttackTimer[2] = 1;
      // SpokeCount 3 gives an acceleration of 0.011.
      const BULLET_SPEC drop = AimedDrop(4, 0.002f * float(SpokeCount) + 0.005f);
      // 40 / SpokeCount in integers: 40 at n 1, 8 at n 5.
      const int32_t interval = 40 / SpokeCount;
      new CChangeDirGroup(1000, X, Y, AimAngle, 6.0f, 0, 0, 360, 0, interval, 120, drop);
      for (int i = 0; i <= n; ++i) {
        const float o = 0.15f * float(i) / float(SpokeCount);
        new CChangeDirGroup(1000, X, Y, AimAngle + o, 6.0f, 0, 0, 360, 0, interval, 120, drop);
        new CChangeDirGroup(1000, X, Y, AimAngle - o, 6.0f, 0, 0, 360, 0, interval, 120, drop);
      }
    }
  }
  PrevKind = CurrentKind();
}

// Spokes and their lines.

CBoss706::CBoss706(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Moves[4][2] = {{420, 240}, {460, 220}, {500, 260}, {540, 280}};
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 4;
  AddMovesThenWaits(Moves);
}

void CBoss706::Attack() {
  const int n = LevelCount();
  MovingSpray(2 * n);
  if (CurrentKind() == ActWait) {
    if (WaitStart()) {
      AttackTimer[0] = AttackTimer[2] = 0;
      AimAngle = Aim();
      SpokeCount = n;
      // n + 2 spokes spread evenly over the whole turn, starting at the aim.
      for (int i = 0; i <= n + 1; ++i) {
        new CDirBulletNew(36, X, Y, AimAngle + float(i) / float(n + 2), 8.0f, 8.0f, 0, 120);
      }
    }
    AttackTimer[0] += StepTicks;
    // 180 ticks into the wait, once for each wait through AttackTimer[2].
    if (AttackTimer[0] > 180 && AttackTimer[2] == 0) {
      Game->PlaySound(TeleportSound);
      AttackTimer[2] = 1;
      LayLines();
    }
  }
  PrevKind = CurrentKind();
}

void CBoss706::LayLines() {
  const int n = LevelCount();
  const BULLET_SPEC drop = AimedDrop(4, 0.002f * float(SpokeCount) + 0.005f);
  // No steps per segment: each carrier drops one bullet and renews itself a step on, all in this frame.
  for (int i = 0; i <= SpokeCount + 1; ++i) {
    // Spacing uses the current n and the count uses SpokeCount, so the lines match the spokes only
    // while the level is unchanged.
    new CChangeDirGroup(0, X, Y, AimAngle + float(i) / float(n + 2), 3.0f, 0, 0, 0, 360, 40 / (SpokeCount + 1), 120,
                        drop);
  }
}

// Beside the ship.

CBoss707::CBoss707(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[5][2] = {{600, 240}, {560, 120}, {560, 360}, {580, 400}, {580, 200}};
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 5;
  // Each group: move, wait 30, jump beside the ship, clock 30, wait 120, jump back to (600, 240).
  for (uint8_t g = 0; g < 5; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 120);
    AddWait(g, 30);
    AddJump(g, Ship, Ship);
    AddClock(g, 30);
    AddWait(g, 120);
    AddJump(g, 600, 240);
  }
}

void CBoss707::Attack() {
  // Fires on the first wait frame after the clock, which is the 120-tick wait.
  if (CurrentKind() == ActWait && PrevKind == ActClock) Burst();
  PrevKind = CurrentKind();
}

void CBoss707::Burst() {
  const int n = LevelCount();
  for (int i = 0; i < 10; ++i) {
    const float start = float(2 * i + 1);
    const float end = float(i + 1);
    for (int j = 0; j < 5 * n; ++j) {
      // h lies within 0.025n of 0 either way; n 2 gives 10 bullets a band each way, 200 in all.
      const float h = 0.05f * float(n) * Game->Random() - 0.025f * float(n);
      new CDirBulletNew(165, X, Y, h, start, end, 60, 0);
      new CDirBulletNew(165, X, Y, h + 0.5f, start, end, 60, 0);
    }
  }
}

// The ring of turning carriers.

CBoss708::CBoss708(float x, float y, int32_t phaseId) : CBossFel(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 4;
  AddMovesThenWaits(SquareMoves);
}

void CBoss708::Attack() {
  const int n = LevelCount();
  MovingSpray(4 * n);
  if (CurrentKind() != ActWait || AttackTimer[0] != 0) return;
  AttackTimer[0] += StepTicks;
  const float c = Game->Random();
  for (int i = 0; i <= n + 1; ++i) {
    const float d = float(i) / float(n + 2);
    // Carriers start evenly spaced on a circle of radius 100 around her, each heading c + d.
    const float px = X + 100 * std::cos(TwoPi * d);
    const float py = Y + 100 * std::sin(TwoPi * d);
    new CChangeDirGroup(35, px, py, c + d, 4.0f, 0, 0.11111111f, 50, 3, 50 / (n + 1), 200, AimedDrop(3));
  }
}

// Random teleports.

void CBossFelCycle::SetCycleLength(int32_t length) {
  // A frame whose draw queued nothing leaves the queue empty: the next frame draws again.
  if (ActionCount > 0) QueueFilled = 1;
  if (QueueFilled) ActionCount = length;
}

void CBossFelCycle::AddRandomJump(uint8_t group) {
  // y is drawn before x, each from its own Random call, giving y from 60 and x from 440 upward.
  const float y = 60 + 360 * Game->Random();
  const float x = 440 + 160 * Game->Random();
  AddJump(group, x, y);
  // The one-tick wait gives WaitStart a first wait frame after every jump.
  AddWait(group, 1);
}

CBoss709::CBoss709(float x, float y, int32_t phaseId) : CBossFelCycle(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 2;
  for (uint8_t g = 0; g < 2; ++g) {
    AddMove(g, 600, g == 0 ? 200 : 280, 120);
    AddClock(g, 30);
    // Each group holds 23 actions: move, clock, then seven of teleport, fade-in and wait. The 3n +
    // 8 below runs from 11 to 23.
    for (int i = 0; i < 7; ++i) AddRandomJump(g);
  }
}

void CBoss709::Attack() {
  const int n = LevelCount();
  SetCycleLength(3 * n + 8);
  const int32_t kind = CurrentKind();
  // The move resets the volley type, so the jumps fire types 160, 161 and onward.
  if (kind == ActMove) AttackTimer[0] = 0;
  if (kind == ActClock) ClockSpray(2 * n);
  if (WaitStart()) {
    TwoWayBands(160 + AttackTimer[0], Aim());
    AttackTimer[0] += 1;
  }
  PrevKind = kind;
}

CBoss710::CBoss710(float x, float y, int32_t phaseId) : CBossFelCycle(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 1;
  AddMove(0, 600, 240, 60);
  AddMove(0, 600, 240, 360);
  AddClock(0, 30);
  for (int i = 0; i < 6; ++i) AddRandomJump(0);
}

float CBoss710::Sweep(int32_t start, int32_t p) const {
  // 0 until AttackTimer[3] passes the row's start; after that it ramps from 0 toward 0.25 turn
  // every p ticks. Start 120, timer 230 and p 220 give 0.125.
  if (AttackTimer[3] <= start) return 0;
  // A share of the period: a whole number would leave the rows firing straight.
  return float((AttackTimer[3] - start) % p) / float(p) * 0.25f;
}

void CBoss710::Attack() {
  struct EMITTER_ROW {
    float Y;
    int32_t Start;
    float Sense;  // -1 sweeps downward, +1 upward
  };
  static constexpr EMITTER_ROW Rows[4] = {{50, 120, -1}, {545, 240, 1}, {215, 360, 1}, {380, 480, -1}};
  const int n = LevelCount();
  SetCycleLength(3 * n + 5);
  const int32_t kind = CurrentKind();
  if (kind == ActClock) ClockSpray(2 * n);
  if (WaitStart()) TwoWayBands(161, Aim());
  AttackTimer[2] += StepTicks;
  AttackTimer[3] += StepTicks;
  // Integer interval 16 / n: 16 ticks at n 1, 3 at n 5.
  if (AttackTimer[2] > 16 / n) {
    AttackTimer[2] = 0;
    // The period shrinks with level: 220 at n 1, 140 at n 5.
    const int32_t p = int32_t(240 - 20 * n);
    for (const EMITTER_ROW& row : Rows) {
      const float s = row.Sense * Sweep(row.Start, p);
      // Each row fires at 0.5 + s and at s, in opposite directions.
      new CDirBulletNew(173, 800, row.Y, 0.5f + s, 5.0f, 5.0f, 60, 60);
      new CDirBulletNew(173, 800, row.Y, s, 5.0f, 5.0f, 60, 60);
    }
  }
  PrevKind = kind;
}

// The tuner.

CBossTuner::CBossTuner(float x, float y, int32_t phaseId) : CEnemy(1.25f * x, 1.25f * y) {
  PhaseId = phaseId;
  SpawnPending = 1;
  Kind = KindNeverHit;
  // The tuner always begins at level 0.
  Game->GameSystem->SetLevel(0);
}

bool CBossTuner::Move() {
  if (!Alive) return false;
  CGameSystem& system = *Game->GameSystem;
  StepTicks = Game->TimeControler->GetSpeed();
  Ticks += StepTicks;
  if (SpawnPending) {
    SpawnPending = 0;
    // Always CBoss703, whatever PhaseId is; the id is only passed on.
    CBoss* phase = new CBoss703(X, Y, PhaseId);
    // A full list: try again next frame rather than settle a phase that never was.
    if (!phase) {
      SpawnPending = 1;
      return true;
    }
    Phase.Watch(phase);
  }
  const CBoss* phase = Phase.Get();
  // Nothing more happens while the watched phase lives.
  if (phase && phase->Alive) return true;
  Game->PlaySound(PhaseEndSound);
  system.EndBossPhase();
  system.ClearBossAlive();
  system.ClearBossTitle();
  // Settles like a phase end: sound, end of phase, flags cleared, bullets turned into items.
  Game->BulletsToItems();
  // Levels go 0, 1, 2, 3, 4 and back to 0.
  if (system.GetLevel() >= TunerTopLevel) {
    system.SetLevel(0);
  } else {
    system.LevelUp();
  }
  // The next frame spawns a fresh copy at the new level.
  SpawnPending = 1;
  return true;
}
