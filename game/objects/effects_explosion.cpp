/*
 * All the explosions share the CExplosion base. It sets a 64-pixel box centred on the point, plays
 * the sound, and may scatter CEnergyEffect particles. Move advances Frame at half the game step
 * rate, and it hurts through HitBy only while Frame is strictly between HurtAfter and HurtBefore.
 */
#include "game/objects/effects_explosion.h"

#include "game/objects/effects_particles.h"

CExplosion::CExplosion(float x, float y, int sound) : CEffect(x, y) {
  SetHitRect(-32, -32, 64, 64);
  Game->PlaySound(sound);
}

void CExplosion::Scatter(int32_t spriteKind) {
  for (int i = 0; i < Particles; ++i) {
    const float spare = Game->Random();
    const float speed = 4.0f * Game->Random();
    const float angle = Game->Random();
    new CEnergyEffect(spriteKind, X, Y, 25, angle, speed, spare);
  }
}

bool CExplosion::Move() {
  Count += Game->TimeControler->GetSpeed();
  // Frame is Count halved, so with a step of 1 the explosion lasts 2*LastFrame Moves, and a step
  // of 2 halves that.
  Frame = Count / 2;
  if (Frame > HurtAfter && Frame < HurtBefore) Game->HitBy(this, KindEffect, Damage);
  return Frame < LastFrame;
}

CExploadEffect::CExploadEffect(float x, float y) : CExplosion(x, y, Sound) { Scatter(1); }

// This overload scatters no particles.
CExploadEffect::CExploadEffect(float x, float y, float) : CExplosion(x, y, Sound) {}

// It would have no box of its own; it takes its twins' so that it hurts like them when it outlives the
// cutscene's freeze.
CExploadEEffect::CExploadEEffect(float x, float y) : CExplosion(x, y, Sound) { Scatter(1); }

CExploadEEffect::CExploadEEffect(float x, float y, float) : CExplosion(x, y, Sound) { Scatter(1); }

CBigExploadEffect::CBigExploadEffect(float x, float y) : CExplosion(x, y, Sound) { Scatter(3); }

// This overload is quiet and scatters no particles.
CBigExploadEffect::CBigExploadEffect(float x, float y, float) : CExplosion(x, y, QuietSound) {}
