#include "game/boss/bosscontroler.h"

#include "game/boss/bossphases.h"
#include "game/core/item.h"
#include "game/core/system.h"
#include "libgame/texture.h"

namespace {

constexpr int PhaseEndSound = 25;
constexpr int32_t TimedFlagFrames = 10;
constexpr int32_t PlateFrames = 30;

}  // namespace

CBossControler::CBossControler(float x, float y) : CEnemy(x, y) { Kind = KindNeverHit; }

void CBossControler::Push(uint8_t phaseId) {
  if (PhaseCount >= MaxPhases) return;
  PhaseIds[PhaseCount] = phaseId;
  PhaseCount += 1;
}

bool CBossControler::PhaseEnded() const {
  const CBoss* phase = Phase.Get();
  return !phase || !phase->Alive;
}

bool CBossControler::Move() {
  if (!Alive) return false;
  // A list without ids has nothing to play; the stage script goes on.
  if (PhaseCount < 1) {
    Kill();
    return false;
  }
  if (SpawnPending) {
    SpawnPending = 0;
    CBoss* phase = CreateBossPhase(int32_t(X), int32_t(Y), PhaseIds[PhaseIndex]);
    Phase.Watch(phase);
    PhaseMissing = phase ? 0 : 1;
  }
  PhaseFrames += 1;
  if (!PhaseEnded()) return Alive != 0;
  SettlePhase();
  return Alive != 0;
}

void CBossControler::SettlePhase() {
  CGameSystem& system = *Game->GameSystem;
  PhaseFrames = 0;
  // A phase that was never made is passed over: no sound, item, record or bonus.
  if (PhaseMissing) {
    PhaseIndex += 1;
    if (PhaseIndex >= ExtraMark && system.GetLevel() < 2) PhaseIndex = PhaseCount;
    if (PhaseIndex < PhaseCount) {
      SpawnPending = 1;
    } else {
      Kill();
    }
    return;
  }
  // A phase of the second form is already gone: its result holds where it ended and its id.
  const CBoss* phase = Phase.Get();
  const CTaskResult& result = Phase.GetResult();
  const int32_t phaseId = phase ? phase->GetPhaseId() : result.Value;
  X = phase ? phase->X : result.X;
  Y = phase ? phase->Y : result.Y;
  Game->PlaySound(PhaseEndSound);
  PhaseIndex += 1;
  system.CountClear(system.GetLevel());
  if (PhaseIndex >= ExtraMark && system.GetLevel() < 2) PhaseIndex = PhaseCount;
  const int r = system.GetPhaseResult();
  if (PhaseIndex < PhaseCount) {
    if (r == 0) {
      new CItemUpDifficulty(X, Y, 0.5f, 2.0f, 0);
    } else {
      const float s = Game->Random() + 2.0f;
      const float a = Game->Random();
      if (r == 1) {
        new CItemBomb(X, Y, a, s, 0);
      } else {
        new CItem1Up(X, Y, a, s, 0);
      }
    }
    if (r == 0) {
      system.SaveData->MarkCaptured(phaseId, system.GetLevel());
    } else {
      system.SaveData->MarkMet(phaseId);
    }
  }
  system.EndBossPhase();
  system.ClearBossTitle();
  Game->BulletWipe->Start();
  Game->BulletsToItems();
  SpawnPending = 1;
  if (PhaseIndex >= PhaseCount) EndFight(phaseId);
}

void CBossControler::EndFight(int32_t phaseId) {
  CGameSystem& system = *Game->GameSystem;
  const int r = system.GetPhaseResult();
  Game->TimeControler->Reset();
  if (r == 0) {
    system.SaveData->MarkCaptured(phaseId, system.GetLevel());
  } else {
    system.SaveData->MarkMet(phaseId);
  }
  system.ShortenBomb();
  Game->TimedFlag->Start(TimedFlagFrames);
  // The bullets the first pass turned into items are still in their list: each gives a second item.
  Game->BulletsToItems();
  Kill();
}

void CBossControler::Draw() {
  if (!Game->TX_9108) return;
  int column = 0;
  int row = PhaseIndex;
  if (PhaseIndex >= ExtraMark) {
    column = 1;
    row = PhaseIndex - ExtraMark;
  }
  const float f = PhaseFrames >= PlateFrames ? 1.0f : float(PhaseFrames) / float(PlateFrames);
  const D3DCOLOR colour = D3DCOLOR(uint32_t(int(f * 255)) << 24 | 0xFFFFFFu);
  Game->TX_9108->DrawRect(540 * f, 60, float(256 * column), float(32 * row), 256, 32, 1, colour);
}
