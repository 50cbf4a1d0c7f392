#include "game/boss/boss.h"

#include <cassert>

#include "game/core/system.h"
#include "game/objects/effects_crash.h"
#include "libgame/texture.h"

namespace {

constexpr float DesignScale = 1.25f;
constexpr int32_t CrashFrames = 30;

}  // namespace

CBoss::CBoss(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus) : CEnemy(x, y) {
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
  if (Game->GameSystem->InBossTitle()) HitPoints = MaxLife;
  return true;
}

void CBoss::AddPattern(uint8_t group, float x, float y, int32_t frames, uint8_t kind) {
  // The phases register within the table by design; nothing tests it at run time.
  assert(PatternCount < MaxPatterns);
  Patterns[PatternCount] = {x, y, frames, kind, group};
  PatternCount += 1;
}

void CBoss::PushAction(float x, float y, int32_t frames, uint8_t kind) {
  assert(ActionCount < MaxActions);
  ACTION_DATA& entry = ActionQueue[ActionCount];
  entry.X = x == ShipWaypoint ? x : x * DesignScale;
  entry.Y = y == ShipWaypoint ? y : y * DesignScale;
  entry.Frames = frames;
  entry.Kind = kind;
  ActionCount += 1;
  ActionStarted = 0;
  Firing = 0;
  SoundPlayed = 0;
}

void CBoss::NextAction() {
  ActionIndex += 1;
  // At or past the end: a phase may lower the count while its queue runs.
  if (ActionIndex >= ActionCount) {
    ActionCount = 0;
    ActionIndex = 0;
  }
  ActionClock = 0;
  ActionStarted = 0;
  Firing = 0;
}

void CBoss::CheckActionChange() {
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

void CBoss::RunKind(uint8_t kind) {
  if (kind == ActWait) DoWait();
  if (kind == ActMove) DoMove();
}

void CBoss::RunChain(std::initializer_list<uint8_t> order) {
  for (uint8_t kind : order) {
    if (ActionCount < 1) return;
    if (CurrentKind() == kind) RunKind(kind);
  }
}

void CBoss::DoWait() {
  Cell = PhaseClock % 98 / 14;
  WaitStep();
}

void CBoss::DoMove() {
  Cell = ActionClock % 98 / 14;
  MoveStep();
}

void CBoss::WaitStep() {
  if (ActionClock > CurrentAction().Frames) NextAction();
}

void CBoss::MoveStep() {
  ACTION_DATA& entry = ActionQueue[ActionIndex];
  if (!ActionStarted) {
    if (entry.Y == ShipWaypoint) entry.Y = Game->GetShipY();
    if (entry.X == ShipWaypoint) entry.X = Game->GetShipX();
    MoveDelta[0] = entry.X - X;
    MoveDelta[1] = entry.Y - Y;
    MoveStart[0] = X;
    MoveStart[1] = Y;
    ActionStarted = 1;
  }
  // A move of no length is already there rather than 0 / 0.
  const float t = entry.Frames > 0 ? float(ActionClock) / float(entry.Frames) : 1.0f;
  X = MoveStart[0] + MoveDelta[0] * t;
  Y = MoveStart[1] + MoveDelta[1] * t;
  if (ActionClock > entry.Frames) {
    X = entry.X;
    Y = entry.Y;
    NextAction();
  }
}

void CBoss::ChooseGroup() {
  const int group = int(Game->Random() * float(GroupCount));
  for (int i = 0; i < PatternCount; ++i) {
    const PATTERN_DATA& p = Patterns[i];
    if (p.Group == group) PushAction(p.X, p.Y, p.Frames, p.Kind);
  }
}

void CBoss::DrawLifeGauge() const {
  // A life below 0 in the frame of the last hit would give the gauge a negative width.
  if (HitPoints < 0 || !Game->TX_2000) return;
  const float width = 497 * (float(HitPoints) / float(MaxLife));
  Game->TX_2000->DrawRectScale(70, 20, 4, 130, width, 16, 1.32f, 0, White);
}
