/*
 * Implements the shared small-enemy life. The constructor turns an angle and speeds into velocity
 * and acceleration. Advance moves the enemy by the frame step, then decides whether it lives,
 * dies, is wiped or has left the area. The firing helpers are built on Shoot. Die and WipeBurst
 * are called only from Advance, so a kind that skips the base step gets neither.
 */
#include "game/enemy/small_enemy.h"

#include <array>
#include <cmath>

#include "game/core/item.h"
#include "game/core/system.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_explosion.h"
#include "game/objects/effects_particles.h"
#include "libgame/texture.h"

namespace {

constexpr float TwoPi = 6.2831855f;

// Score items of a death by difficulty level: the top level drops one, not five.
constexpr std::array<int, 5> ScoreItemsByLevel = {1, 2, 3, 4, 1};

}  // namespace

CSmallEnemy::CSmallEnemy(float x, float y, float angle, float speed, float accelX, float accelY)
    : CEnemy(x, y), Angle(angle) {
  // Angle is in turns: 0.25 turns points along +Y.
  const float a = angle * TwoPi;
  VelX = speed * std::cos(a);
  VelY = speed * std::sin(a);
  AccX = accelX * std::cos(a);
  AccY = accelY * std::sin(a);
  DiesWithBoss = 1;
}

D3DCOLOR CSmallEnemy::FaderGrey() {
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  // The brightness fills all three colour bytes: 128 gives 0xFF808080.
  return 0xFF000000u | b << 16 | b << 8 | b;
}

int32_t CSmallEnemy::Level() { return Game->GameSystem->GetLevel(); }

int32_t CSmallEnemy::FrameStep() { return Game->TimeControler->GetSpeed(); }

bool CSmallEnemy::Move() { return Advance() == STEP_END::Lives; }

CSmallEnemy::STEP_END CSmallEnemy::Advance() {
  Step = FrameStep();
  Ticks += Step;
  Age += Step;
  // Velocity is updated before position, so the new velocity already moves the enemy this frame.
  VelX += float(Step) * AccX;
  VelY += float(Step) * AccY;
  X += float(Step) * VelX;
  Y += float(Step) * VelY;
  // For the first 60 ticks of age any damage is undone each frame; after that, hit points below 1
  // kill the enemy before the wipe or area test runs.
  if (Age <= EntryTicks) {
    HitPoints = MaxLife;
  } else if (HitPoints < 1) {
    Die();
    return STEP_END::Killed;
  }
  // A wipe ends the enemy with particles but no items.
  if (Game->BulletWipe->IsWiped(0)) {
    WipeBurst();
    return STEP_END::Wiped;
  }
  if (X > LiveLeft && X < LiveRight && Y > LiveTop && Y < LiveBottom) return STEP_END::Lives;
  return STEP_END::Left;
}

void CSmallEnemy::Die() {
  new CItemControler(X, Y, 0);
  new CExploadEffect(X, Y);
  Game->GameSystem->ClearCombo();
  if (Carrier) {
    new CItemUpDifficulty(X, Y, 0.5f, 2.0f, 0);
    return;
  }
  const int32_t level = Level();
  // A level outside 0 to 4 drops one item.
  const int n = level >= 0 && level < int32_t(ScoreItemsByLevel.size()) ? ScoreItemsByLevel[size_t(level)] : 1;
  for (int i = 0; i < n; ++i) {
    const float r = Game->Random();
    new CItemScore01(X, Y, 0.25f + 0.5f * r, 3.0f, 0.01f);
  }
}

void CSmallEnemy::WipeBurst() {
  for (int i = 0; i < WipeParticles; ++i) {
    const float r1 = Game->Random();
    const float r2 = Game->Random();
    const float r3 = Game->Random();
    new CEnergyEffect(3, X, Y, 25, r3, 4 * r2, r1);
  }
}

void CSmallEnemy::Draw() {
  const D3DCOLOR grey = FaderGrey();
  CSpriteSheet* sheet = AnimFrame <= 63 ? Game->TX_1000 : Game->TX_1002;
  // Cells from 64 up go to the second sheet: cell 70 draws its cell 6.
  const int cell = AnimFrame <= 63 ? AnimFrame : AnimFrame % 64;
  sheet->DrawCellScale(X + DrawOffset.DX, Y + DrawOffset.DY, cell, 1, 0, grey);
}

float CSmallEnemy::Aim() const { return CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY()); }

void CSmallEnemy::Shoot(int32_t type, float angle, float startSpeed, float endSpeed, int32_t rampSteps,
                        int32_t delay) const {
  new CDirBulletNew(type, X, Y, angle, startSpeed, endSpeed, rampSteps, delay);
}

void CSmallEnemy::Fan(float centre, int32_t k, int32_t c, int32_t type, float speed, int32_t delay) const {
  Shoot(type, centre, speed, speed, 0, delay);
  for (int32_t j = 1; j <= k; ++j) {
    // With c = 3 and k = 2 the spreads are about 0.067 and 0.133 turns.
    const float spread = 0.2f * float(j) / float(c);
    Shoot(type, centre + spread, speed, speed, 0, delay);
    Shoot(type, centre - spread, speed, speed, 0, delay);
  }
}

void CSmallEnemy::ThreePartVolley(int32_t c) const {
  // With c = 2 the speed is 2.5; the aimed fan then has 2c - 1 bullets and the spray has c + 1.
  const float s = 2 + 0.25f * float(c);
  const float aim = Aim();
  // The leftward fan: its centre waits, its upper side is of one colour and its lower side of another.
  Shoot(217, 0.5f, s, s, 0, 60);
  for (int32_t j = 1; j <= c; ++j) {
    const float spread = 0.2f * float(j) / float(c);
    Shoot(209, 0.5f + spread, s, s, 0, 0);
    Shoot(217, 0.5f - spread, s, s, 0, 0);
  }
  Fan(aim, c - 1, c, 219, s, 0);
  for (int32_t j = 0; j <= c; ++j) {
    const float r = Game->Random();
    Shoot(221, aim - 0.15f + 0.3f * r, 3 + 0.8f * float(j), 1 + 0.4f * float(j), 60, 0);
  }
}
