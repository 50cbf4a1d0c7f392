/*
 * Runs the three main shots. Each moves by its velocity and tests a hit against enemies through
 * HitBy. A hit scores 30 and leaves an effect. Each shot ends once it is out of the field by its
 * margin. The homing ray keeps its last 18 positions, shifted each frame, which Draw turns into
 * stretched streaks.
 */
#include "game/player/shots_main.h"

#include <algorithm>
#include <cmath>

#include "game/objects/effects_bursts.h"
#include "libgame/texture.h"

CShotNwayStraight::CShotNwayStraight(float x, float y) : CShot(x, y) {
  Velocity = {48, 0};
  SetDrawOffset(-32, -32);
  SetHitRect(-23, -10, 38, 19);
}

bool CShotNwayStraight::Move() {
  X += Velocity.x;
  Y += Velocity.y;
  // A hit ends this bolt at once; the twist and homing shots fly on.
  if (Game->HitBy(this, KindShot, 2)) {
    Game->GameSystem->AddScore(30);
    new CShotEffect(2, X, Y);
    return false;
  }
  return !IsOut(5);
}

void CShotNwayStraight::Draw() {
  BeginAdditive();
  Game->TX_2004->DrawRect(X + DrawOffset.DX, Y + DrawOffset.DY, 192, 128, 64, 64, 0, Tint(128));
  EndAdditive();
}

CShotNwayTwist::CShotNwayTwist(float x, float y, float phase) : CShot(x, y), Phase(phase) {
  SetDrawOffset(-32, -32);
  SetHitRect(-4, -4, 8, 8);
  Velocity.x = 36;
}

bool CShotNwayTwist::Move() {
  Count += 1;
  // Count % 6 steps through six points of one cosine wave, so the y velocity repeats every 6
  // frames. With phase 0, Count 6 gives +15 and Count 3 gives -15; a phase of 0.5 swaps the signs.
  const float a = TwoPi * (float(Count % 6) / 6.0f + Phase);
  Velocity.y = 15.0f * std::cos(a);
  X += Velocity.x;
  Y += Velocity.y;
  if (Game->HitBy(this, KindShot, 2)) {
    Game->GameSystem->AddScore(30);
    new CShotEffect(7, X, Y);
  }
  return !IsOut(5);
}

void CShotNwayTwist::Draw() {
  BeginAdditive();
  Game->TX_2004->DrawRect(X + DrawOffset.DX, Y + DrawOffset.DY, 0, 128, 64, 64,
                          std::atan2(Velocity.y, Velocity.x) / TwoPi, Tint(255));
  EndAdditive();
}

CShotHomingLay::CShotHomingLay(float x, float y) : CShot(x, y) {
  Target = {x, y};
  SetHitRect(-4, -4, 16, 16);
  Curve = Game->RandomSigned();
  // Twice a draw of [0, 1] is almost never 0: the bend nearly always turns the other way.
  if (2.0f * Game->Random() > 0) Curve = -Curve;
  for (D3DXVECTOR2& point : Trail) point = {x, y};
  // Only enemies within a squared distance of 1000000, that is 1000 pixels, count; with none, the
  // ray aims at x 900 on its own row.
  float best = 1000000.0f;
  if (const CMover* enemy = FindNearest(Game->EnemyList.get(), KindEnemy, x, y, best, false)) {
    Target = {enemy->X, enemy->Y};
  } else {
    Target = {900, y};
  }
}

bool CShotHomingLay::Move() {
  Count += 1;
  if (Count < TurnFrames) {
    // The bend added to the aim starts at Curve full turns and shrinks linearly to nothing by
    // TurnFrames; at Count 15 of 30, half of Curve is added.
    Angle = std::atan2(Target.y - Y, Target.x - X) + (1.0f - float(Count) / float(TurnFrames)) * Curve * TwoPi;
    Velocity = {Speed * std::cos(Angle), Speed * std::sin(Angle)};
  } else if (!Locked) {
    Angle = std::atan2(Target.y - Y, Target.x - X);
    Velocity = {Speed * std::cos(Angle), Speed * std::sin(Angle)};
    Locked = 1;
  }
  X += Velocity.x;
  Y += Velocity.y;
  // Shifting from the end drops the oldest point and frees index 0 for the new one.
  for (int i = TrailLength - 2; i >= 0; --i) Trail[i + 1] = Trail[i];
  Trail[0] = {X, Y};
  SetHitRect(-4, -4, 16, 16);
  if (Game->HitBy(this, KindShot, 1)) {
    Game->GameSystem->AddScore(30);
    new CShotEffect(1, X, Y);
  }
  return !IsOut(200);
}

// Seventeen streaks between the trail points, oldest first, each drawn twice to double its light.
void CShotHomingLay::Draw() {
  // The streaks grow with age, up to Speed by frame 30.
  const float s = std::min(float(Count) / 30.0f, 1.0f) * Speed;
  BeginAdditive();
  for (int k = TrailLength - 1; k >= 1; --k) {
    const int n = TrailLength - k;
    const float angle = std::atan2(Trail[k - 1].y - Trail[k].y, Trail[k - 1].x - Trail[k].x) / TwoPi;
    // Older streaks are fainter: n runs from 1 for the oldest pair to 17 for the newest, giving
    // alpha 2 to 43.
    const D3DCOLOR colour = Tint(AlphaOf(float(n) / 100.0f));
    SetDrawOffset(-16 * s, -16);
    for (int twice = 0; twice < 2; ++twice) {
      Game->TX_2103->DrawRectScaleXY(Trail[k].x + DrawOffset.DX, Trail[k].y + DrawOffset.DY, 32, 0, 32, 32, s, 1,
                                     angle, colour);
    }
  }
  EndAdditive();
}
