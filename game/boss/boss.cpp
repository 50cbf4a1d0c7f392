/*
 * Gives the boss phases their shared frame step over the action machine. Constructing one starts
 * its phase in the game system. Destroying it leaves a crash effect and kills the linked objects.
 * FamilyMove publishes the position, advances the clocks, clamps, runs the end tests, and then
 * either plays the queue or fills an empty one from a randomly drawn pattern group.
 */
#include "game/boss/boss.h"

#include "game/core/system.h"
#include "game/objects/effects_crash.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t CrashFrames = 30;

}  // namespace

CBoss::CBoss(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CActionMachine(x, y) {
  PhaseId = phaseId;
  Game->GameSystem->StartBossPhase(timeLimit, bonus, phaseId);
  KeepResult();
}

CBoss::~CBoss() {
  new CBossCrash(CrashKind, X, Y, CrashFrames);
  Game->KillBossLinked();
  KeepResult();
}

bool CBoss::Move() {
  // While the title shows, life is held full, so hits taken then count for nothing.
  if (Game->GameSystem->InBossTitle()) HitPoints = MaxLife;
  return true;
}

void CBoss::CheckActionChange() {
  // A new entry, or a wrapped queue, lets its sound play once again.
  if (ActionIndex != PrevActionIndex) SoundPlayed = 0;
  PrevActionIndex = ActionIndex;
}

bool CBoss::MoveThenAttack() {
  if (!Alive) return false;
  FamilyMove();
  Attack();
  return true;
}

bool CBoss::AttackThenMove() {
  if (!Alive) return false;
  Attack();
  return FamilyMove();
}

int CBoss::CurrentLevel() { return Game->GameSystem->GetLevel(); }

bool CBoss::FamilyMove() {
  CGameSystem& system = *Game->GameSystem;
  PublishPosition();
  CBoss::Move();
  StepTicks = Game->TimeControler->GetSpeed();
  Ticks += StepTicks;
  Clamp();
  EndTests();
  // In the title, ActionClock stands still and StepTicks is zeroed, so no action advances until
  // the title ends.
  PhaseClock += StepTicks;
  if (system.InBossTitle()) {
    StepTicks = 0;
    TitleAction();
  } else {
    ActionClock += StepTicks;
    if (ActionCount < 1) {
      ChooseGroup();
    } else {
      RunActions();
    }
  }
  CheckActionChange();
  KeepResult();
  return Alive != 0;
}

void CBoss::ClampPosition(float maxX, float overMaxX, float minX, float minY, float maxY) {
  if (X > maxX) X = overMaxX;
  if (X < minX) X = minX;
  if (Y > maxY) Y = maxY;
  if (Y < minY) Y = minY;
}

void CBoss::EndTests() {
  if (HitPoints < 1) Kill();
  if (!Game->GameSystem->HasTime()) Kill();
}

void CBoss::ChooseGroup() {
  // With a draw of 0.7 and 3 groups, group 2 is chosen; every pattern of that group is queued, in
  // registration order.
  const int group = int(Game->Random() * float(GroupCount));
  for (int i = 0; i < PatternCount; ++i) {
    const PATTERN_DATA& p = Patterns[i];
    if (p.Group == group) PushAction(p.X, p.Y, p.Frames, p.Kind);
  }
}

void CBoss::DrawLifeGauge() const {
  // A life below 0 in the frame of the last hit would give the gauge a negative width.
  if (HitPoints < 0 || !Game->TX_2000) return;
  // A bar 497 wide at full life; half of MaxLife gives 248.5.
  const float width = 497 * (float(HitPoints) / float(MaxLife));
  Game->TX_2000->DrawRectScale(70, 20, 4, 130, width, 16, 1.32f, 0, White);
}
