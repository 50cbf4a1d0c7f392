/*
 * Runs one practice phase. The first Move makes it through the factory, and later Moves wait while
 * it lives. When it ends, the runner plays the phase-end sound, closes the phase, clears the
 * practice and title state, and turns bullets into items before removing itself.
 */
#include "game/boss/bosspractice.h"

#include "game/boss/bossphases.h"
#include "game/core/system.h"

namespace {

constexpr int PhaseEndSound = 25;

}  // namespace

CBossPractice::CBossPractice(float x, float y, int32_t phaseId) : CEnemy(x, y) {
  PhaseId = phaseId;
  SpawnPending = 1;
  Kind = KindNeverHit;
}

bool CBossPractice::Move() {
  if (!Alive) return false;
  CGameSystem& system = *Game->GameSystem;
  StepTicks = Game->TimeControler->GetSpeed();
  Ticks += StepTicks;
  if (SpawnPending) {
    SpawnPending = 0;
    CBoss* phase = CreateBossPhase(int32_t(X), int32_t(Y), PhaseId);
    // Nothing to play: the practice ends at once, with nothing to settle.
    if (!phase) {
      system.ClearBossAlive();
      return false;
    }
    Phase.Watch(phase);
  }
  const CBoss* phase = Phase.Get();
  if (phase && phase->Alive) return true;
  Game->PlaySound(PhaseEndSound);
  system.EndBossPhase();
  system.ClearBossAlive();
  system.ClearBossTitle();
  Game->BulletsToItems();
  return false;
}
