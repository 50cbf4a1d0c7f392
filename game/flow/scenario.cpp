/*
 * Runs the stage scripts. A script controller shows the HUD and makes a background selector when
 * it is created, and reverses both when it is destroyed. Each frame its Move tests the wait that
 * the last step armed, and then runs the next step. The Wait methods only arm a kind and a limit
 * for Move to test. ScenarioBase maps a route to the offset that is added to the stage number to
 * form a script id.
 */
#include "game/flow/scenario.h"

#include "game/core/system.h"
#include "game/objects/bgcontrol.h"

CScenario::CScenario() : CMover(Game->ScenarioList.get(), 0, 0, 0) {}

CScenarioControler::CScenarioControler() {
  Game->GameSystem->ShowHud();
  Background = TaskHandle<CBGControler>(new CBGControler());
  Game->GameSystem->ClearLevelCounts();
}

CScenarioControler::~CScenarioControler() {
  // A game going away takes its play state first.
  if (CGameSystem* system = Game->GameSystem) {
    system->AddLevelCounts();
    system->HideHud();
  }
  if (CBGControler* background = Background.Get()) background->Clear();
  Game->StopMusic();
}

bool CScenarioControler::Move() {
  if (!Alive) return false;
  Frame += 1;
  // Frame is counted only while the controller moves, so the lock is renewed until Frame reaches
  // InputLockFrames.
  if (Frame < InputLockFrames) Game->GameSystem->SetInputLock();
  bool over = false;
  switch (WaitKind) {
    case WAIT_TICKS:
      // The timer adds the game speed rather than 1, so the wait follows the game clock. With a
      // speed of 2 every frame, WaitTicks(100) ends after 51 frames, because 102 is the first
      // total above 100.
      WaitTimer += Game->TimeControler->GetSpeed();
      over = WaitTimer > WaitLimit;
      break;
    case WAIT_BOSS:
      over = !Boss.IsAlive();
      break;
    case WAIT_TALK:
      over = !Talk.IsAlive();
      // If the step that follows arms no new wait, the talk wait stays armed and over, so Unfreeze
      // runs again every frame.
      if (over) Game->Unfreeze();
      break;
    default:
      break;
  }
  if (over) {
    Waiting = 0;
    StepIndex += 1;
  }
  if (!Waiting) {
    Waiting = 1;
    Step();
  }
  return true;
}

void CScenarioControler::WaitTicks(int32_t n) {
  WaitKind = WAIT_TICKS;
  WaitTimer = 0;
  WaitLimit = n;
  Waiting = 1;
}

void CScenarioControler::WaitBoss() {
  WaitKind = WAIT_BOSS;
  Waiting = 1;
}

void CScenarioControler::WaitTalk() {
  WaitKind = WAIT_TALK;
  Waiting = 1;
}

void CScenarioControler::ChangeBGM(int32_t n) {
  BGM = n;
  Game->RequestMusic(n);
}

void CScenarioControler::ChangeBackground(int32_t n) {
  if (CBGControler* background = Background.Get()) background->Change(n);
}

int32_t ScenarioBase(int32_t route) {
  static constexpr int32_t Bases[6] = {10, 110, 20, 120, 30, 130};
  // Routes outside 0 to 5 give 0. Route 3 at stage 2, for example, makes scenario id 122.
  return route >= 0 && route < 6 ? Bases[route] : 0;
}
