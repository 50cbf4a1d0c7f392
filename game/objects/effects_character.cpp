/*
 * Moves and draws the cutscene scenery. CEnemyEffect and CHomingBulletEffect move by their
 * velocity and end once off screen by a margin; the first scales its move by the game step, the
 * second always by 2. The surprise balloon counts 120 frames. CHomingEEffect and CHomingEEffectRev
 * share MoveStreakScript, which walks the Streaks table by Count and makes a CHomingBulletEffect
 * for each row whose count matches, so that table sets the timing and heights of both scripts.
 */
#include "game/objects/effects_character.h"

#include <algorithm>
#include <cmath>

#include "libgame/texture.h"

namespace {

// The draw offset of each small enemy's picture.
constexpr MOVER_OFFSET EnemyOffsets[5] = {{-51, -65}, {-50, -62}, {-51, -65}, {-59, -61}, {-54, -55}};

// The animation cell of a small enemy of that kind at that count.
int32_t EnemyCell(int32_t kind, int32_t count) {
  // Each kind cycles through four cells from its own first cell. Kind 0 changes every 8 counts, so
  // count 17 gives cell 2. Kind 2 changes every 5 counts, so count 13 gives 13*4/20 + 32 = 34.
  switch (kind) {
    case 0: return count % 32 / 8;
    case 1: return count % 32 / 8 + 16;
    case 2: return count % 20 * 4 / 20 + 32;
    case 3: return count % 12 * 4 / 12 + 24;
    case 4: return count % 24 * 4 / 24 + 8;
    default: return 0;
  }
}

// Runs one frame of a streak script: on the frames of its table, a streak from startX at the script's Y
// plus the row's offset to (targetX, the row's y).
bool MoveStreakScript(CEffect& script, float startX, float targetX) {
  script.Count += 1;
  for (const HOMING_STREAK& s : CHomingEEffect::Streaks) {
    // Count rises by one per call and the script lasts to 120, so each row, at counts 20 to 100,
    // fires exactly once.
    if (script.Count != s.Count) continue;
    // homingSteps 0 makes the streak aim once on its first Move and then fly straight at 10.5,
    // which is 21 pixels a frame.
    new CHomingBulletEffect(1, startX, script.Y + s.StartDY, targetX, s.TargetY, 0, 0, 10.5f, 0, 0);
    Game->PlaySound(CHomingEEffect::Sound);
  }
  return script.Count < 120;
}

}  // namespace

CEnemyEffect::CEnemyEffect(int32_t enemyKind, float x, float y, float angle, float speed)
    : CEffect(x, y), Velocity(AtAngle(speed, angle)), EnemyKind(enemyKind) {
  // Kinds outside 0 to 4 keep the default offset, and EnemyCell gives them cell 0.
  if (enemyKind >= 0 && enemyKind < 5) SetDrawOffset(EnemyOffsets[enemyKind].DX, EnemyOffsets[enemyKind].DY);
}

bool CEnemyEffect::Move() {
  // Count and position both advance by the step, so a step of 2 doubles both the animation rate
  // and the distance moved per frame.
  const int32_t step = Game->TimeControler->GetSpeed();
  Count += step;
  X += float(step) * Velocity.x;
  Y += float(step) * Velocity.y;
  AnimFrame = EnemyCell(EnemyKind, Count);
  return !IsOut(128);
}

void CEnemyEffect::Draw() {
  Game->TX_1000->DrawCellScale(X + DrawOffset.DX, Y + DrawOffset.DY, AnimFrame, 1.0f, 0, Grey(255));
}

CEmotionSurpriseEffect::CEmotionSurpriseEffect(float x, float y) : CEffect(x, y) { SetDrawOffset(-30, -110); }

bool CEmotionSurpriseEffect::Move() {
  Count += 1;
  return Count < 120;
}

// Count 3 gives 0.6, which puts the balloon 3 pixels up.
float CEmotionSurpriseEffect::Pop() const { return Count < 6 ? float(Count) / 5.0f : 1.0f; }

void CEmotionSurpriseEffect::Draw() {
  Game->TX_2004->DrawRect(X + DrawOffset.DX, Y + DrawOffset.DY - 5.0f * Pop(), 384, 128, 128, 128, 1.0f, Grey(255));
}

CHomingBulletEffect::CHomingBulletEffect(int32_t trailKind, float x, float y, float targetX, float targetY,
                                         float curl, float angleOffset, float speed, float accel,
                                         int32_t homingSteps)
    : CEffect(x, y),
      HomingSteps(homingSteps),
      Speed(speed),
      Accel(accel),
      Curl(curl),
      AngleOffset(angleOffset),
      TargetX(targetX),
      TargetY(targetY),
      TrailKind(trailKind) {
  // Every trail point starts at the spawn point. The older segments have zero length and are drawn
  // at angle 0 until 17 Moves have filled the trail.
  std::fill(std::begin(Trail), std::end(Trail), D3DXVECTOR2{x, y});
}

void CHomingBulletEffect::Aim(float curl) {
  // atan2 gives radians, and the offset and curl are turns scaled by TwoPi. With y pointing down,
  // an AngleOffset of 0.25 turns the flight a quarter turn clockwise off the line to the target.
  Heading = std::atan2(TargetY - Y, TargetX - X) + TwoPi * (AngleOffset + curl);
  Velocity = {Speed * std::cos(Heading), Speed * std::sin(Heading)};
  AccelVector = {Accel * std::cos(Heading), Accel * std::sin(Heading)};
}

bool CHomingBulletEffect::Move() {
  Count += 2;
  if (Count < HomingSteps) {
    // The curl fades linearly. With homingSteps 20 and Curl 0.5, Count 10 aims 0.25 turns off.
    // Each Aim resets Velocity, so the acceleration does not build up while homing.
    Aim((1.0f - float(Count) / float(HomingSteps)) * Curl);
  } else if (!Aimed) {
    Aim(0);
    Aimed = 1;
  }
  Velocity.x += AccelVector.x;
  Velocity.y += AccelVector.y;
  X += 2.0f * Velocity.x;
  Y += 2.0f * Velocity.y;
  // Shifts the points one place older, dropping the oldest, so Trail[0] can take the new position.
  std::copy_backward(std::begin(Trail), std::end(Trail) - 1, std::end(Trail));
  Trail[0] = {X, Y};
  return !IsOut(300);
}

// Count grows by 2 a frame, so the full stretch of 2*Speed comes at frame 15; Speed 10.5 gives 21.
float CHomingBulletEffect::Stretch() const { return 2.0f * Speed * std::min(float(Count) / 30.0f, 1.0f); }

void CHomingBulletEffect::Draw() {
  const float o = Stretch();
  SetDrawOffset(-16.0f * o, -16.0f);
  IDirect3DDevice9* device = Game->Device;
  // The trail is drawn with additive blending, and the usual alpha blend is restored after it.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  for (int i = 1; i < TrailPoints; ++i) {
    const D3DXVECTOR2& older = Trail[TrailPoints - i];
    const D3DXVECTOR2& newer = Trail[TrailPoints - 1 - i];
    const float angle = std::atan2(newer.y - older.y, newer.x - older.x) / TwoPi;
    // Segment 1, the oldest, gets alpha 2; segment 17 gets 43. Drawing each segment twice doubles
    // its light.
    const D3DCOLOR colour = Grey(uint32_t(int32_t(float(i) / 100.0f * 255.0f)));
    for (int twice = 0; twice < 2; ++twice) {
      Game->TX_2103->DrawRectScaleXY(older.x + DrawOffset.DX, older.y + DrawOffset.DY, float(TrailKind * 32), 0, 32,
                                     32, o, 1, angle, colour);
    }
  }
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

const HOMING_STREAK CHomingEEffect::Streaks[5] = {
    {20, -100, 180}, {40, 50, 130}, {60, 120, 210}, {80, -150, 200}, {100, -50, 160},
};

bool CHomingEEffect::Move() { return MoveStreakScript(*this, -50, 400); }

bool CHomingEEffectRev::Move() { return MoveStreakScript(*this, 690, 260); }
