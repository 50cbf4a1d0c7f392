// Stage scripts: a task of the scenario list that runs its stage step by step. Each step starts things
// (overlays, a background, the music, a cutscene, a boss fight) and arms one wait: on the game clock, until
// the fight controller has gone, or until the cutscene director has gone. The scenario list moves unless
// the game is paused, also while the play is frozen; scripts draw nothing.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"

class CBGControler;

class CScenario : public CMover {
 public:
  // At (0, 0, 0) in ScenarioList.
  CScenario();

  // A free slot of ScenarioList, or null when it is full (the script is then not made).
  TASK_FAMILY_ALLOCATION(Game->ScenarioList.get())

  // The step to run next.
  int32_t StepIndex = 0;
  // Ticks counted by the tick wait.
  int32_t WaitTimer = 0;
  // 2 once a script has taken its extra part.
  int32_t Branch = 0;
};

// The step driver. In every frame it tests the armed wait; once the wait is over it moves to the next
// index and runs that step in the same frame. A wait that is over stays over, so a step that arms no wait
// is followed by the next one a frame later.
class CScenarioControler : public CScenario {
 public:
  enum : int32_t { WAIT_NONE = 0, WAIT_TICKS = 1, WAIT_BOSS = 2, WAIT_TALK = 3 };
  // The player can move but not act during the script's first 359 frames.
  static constexpr int32_t InputLockFrames = 360;

  // Shows the HUD, makes the stage's background selector and starts counting the level clears afresh.
  CScenarioControler();
  // Adds the level clears to the game's totals, hides the HUD, ends the background and stops the music.
  ~CScenarioControler() override;

  bool Move() override;
  // Runs the step at StepIndex.
  virtual void Step() {}

  // Over once the summed game steps exceed n.
  void WaitTicks(int32_t n);
  // Over once the task in Boss has gone (at once when the step made none).
  void WaitBoss();
  // Over once the task in Talk has gone (at once when the step made none); the play then runs again.
  void WaitTalk();
  // Switches the music to track n on the next frame.
  void ChangeBGM(int32_t n);
  // The background n through the selector; nothing when the background list had no slot for it.
  void ChangeBackground(int32_t n);

  int32_t WaitKind = WAIT_NONE;
  // The cutscene director waited on.
  CTaskHandle Talk;
  TaskHandle<CBGControler> Background;
  // The fight controller waited on.
  CTaskHandle Boss;
  uint8_t Waiting = 0;
  int32_t WaitLimit = 0;
  int32_t BGM = 0;
  // Frames this script has run (paused frames are not run).
  int32_t Frame = 0;
};

// The script of a scenario id (stage number plus 10, 110, 20, 120, 30 or 130 for the routes 0 to 5), or
// null for an id without one or a full scenario list.
CScenarioControler* CreateScenario(int32_t id);

// The base added to the stage number for each route (0 to 5).
int32_t ScenarioBase(int32_t route);

static_assert(FitsSlot<CScenarioControler, ScenarioSlotSize>);
