/*
 * Drives a story run as a scene. The constructor sets the play state to level 1 and loads the
 * route's high score. Move then walks a state machine through stage start, play, pause, continue,
 * epilogue, ending, total result and game over. Each of these screens is started into its own
 * watcher field, polled with Ended every frame and read with Result. A stage's script is made from
 * the stage index plus the route's base. DeleteStageTasks empties the play lists between stages,
 * and DeleteAllTasks empties every play list before the stage hands over to another scene.
 */
#include "game/flow/stage.h"

#include "game/core/padmap.h"
#include "game/core/system.h"
#include "game/flow/ending.h"
#include "game/flow/epilogue.h"
#include "game/flow/ingame_screens.h"
#include "game/flow/logo.h"
#include "game/flow/scenario.h"
#include "game/flow/select.h"
#include "game/player/ship_states.h"

CStage::CStage() {
  CGameSystem& system = *Game->GameSystem;
  system.SetLevel(1);
  system.StartPlay();
  KeyHeld = 1;
  StageCount = StageCountOf(Game->GetCharacter(), Game->GetRoute());
  system.LoadHiScore(Game->GetRoute());
}

// The route matters only for characters other than 0 and 1; character 2 gets 5 stages on route 5
// and 4 stages on route 4.
int32_t CStage::StageCountOf(int32_t character, int32_t route) {
  switch (character) {
    case 0:
      return 4;
    case 1:
      return 5;
    default:
      return route == 5 ? 5 : 4;
  }
}

// An unknown character gets no ship, and the callers then skip SetShip.
CMyShip* CreateAppearShip(int32_t character) {
  switch (character) {
    case 0:
      return new CAppearChar(-32, 200);
    case 1:
      return new CAppearKay(-32, 200);
    case 2:
      return new CAppearArc(-100, 200);
    default:
      return nullptr;
  }
}

bool CStage::Move() {
  // The pause byte is stored in KeyHeld at the end of Move, so Play opens the menu only on the
  // frame the key goes down.
  const uint8_t pause = GetPadByte(*Game->GetPad(), PAD_PAUSE);
  switch (State) {
    case STATE_STAGE_START:
      Game->GameSystem->SetInputLock();
      // A tally the full scene list never made is no reason to wait.
      if (!Clear.Watch.IsAlive()) StartStage();
      break;
    case STATE_PLAYING:
      Play(pause);
      break;
    case STATE_PAUSED:
      // AfterPause returns false when another scene has been made, and this scene then ends.
      if (Pause.Ended() && !AfterPause()) return false;
      break;
    case STATE_CONTINUE:
      if (Continue.Ended()) AfterContinue();
      break;
    case STATE_EPILOGUE:
      // The epilogue the full scene list never made is skipped.
      if (CEpilouge* epilogue = Epilouge.Watch.Get()) epilogue->Kill();
      Ending.Start(new CEnding());
      State = STATE_ENDING;
      break;
    case STATE_ENDING:
      if (Ending.Ended()) {
        TotalResult.Start(new CTotalResult());
        State = STATE_TOTAL_RESULT;
      }
      break;
    case STATE_TOTAL_RESULT:
      Game->GameSystem->SetInputLock();
      if (TotalResult.Ended()) {
        GameOver.Start(new CGameOver());
        State = STATE_GAME_OVER;
      }
      break;
    case STATE_GAME_OVER:
      Game->GameSystem->SetInputLock();
      if (GameOver.Ended()) {
        // Every play list is emptied and the save data written before the logo scene restarts the
        // flow.
        DeleteAllTasks();
        Game->GameSystem->SaveData->Save();
        new CCircleLogo();
        return false;
      }
      break;
    default:
      break;
  }
  KeyHeld = pause;
  return true;
}

void CStage::StartStage() {
  // The tally watcher is cleared and the stage's lists are emptied before the play is reset and a
  // new appearing ship is placed.
  Clear.Reset();
  for (CTaskList* list :
       {Game->BackGroundList.get(), Game->PersonList.get(), Game->ItemList.get(), Game->BulletList.get()}) {
    list->DeleteAll();
  }
  Game->ResetPlay();
  if (CMyShip* ship = CreateAppearShip(Game->GetCharacter())) Game->SetShip(ship);
  StageIndex += 1;
  // Stage 1 on route 2, for example, runs script 1 + 20 = 21.
  Scenario.Start(CreateScenario(StageIndex + ScenarioBase(Game->GetRoute())));
  State = STATE_PLAYING;
}

// A frame that opens the pause menu tests nothing else: the lives and the script's end are looked at again
// once the menu has closed with resume, so no second scene is opened under the menu.
void CStage::Play(uint8_t pause) {
  if (!Game->IsPaused() && !KeyHeld && pause) {
    Pause.Start(new CPause(0));
    State = STATE_PAUSED;
    return;
  }
  // Running out of lives opens the continue screen.
  if (Game->GameSystem->IsOutOfLives()) {
    Continue.Start(new CContinue());
    State = STATE_CONTINUE;
  }
  if (Scenario.Ended()) {
    // While stages remain, the clear tally is shown and STATE_STAGE_START waits for it to end
    // before StartStage. After the last stage the epilogue follows.
    if (StageIndex < StageCount) {
      Scenario.Reset();
      Clear.Start(new CClear());
      // DeleteStageTasks does not empty SceneList, so the tally made just before it keeps running.
      DeleteStageTasks();
      State = STATE_STAGE_START;
    } else {
      DeleteStageTasks();
      Epilouge.Start(new CEpilouge(Game->GetRoute()));
      State = STATE_EPILOGUE;
    }
  }
}

// False when this scene hands over to another.
bool CStage::AfterPause() {
  // The result is read before Reset clears the watcher.
  const int32_t choice = Pause.Result();
  Pause.Reset();
  switch (choice) {
    case CPause::CHOICE_RESTART:
      DeleteAllTasks();
      new CStage();
      return false;
    case CPause::CHOICE_SELECT:
      DeleteAllTasks();
      new CSelectCharacter();
      return false;
    case CPause::CHOICE_TITLE:
      DeleteAllTasks();
      new CCircleLogo();
      return false;
    default:
      State = STATE_PLAYING;
      return true;
  }
}

void CStage::AfterContinue() {
  // Continuing does not advance StageIndex, so the same stage's script starts again, with counters
  // reset and lives and bombs taken from the save header.
  if (Continue.Result()) {
    DeleteStageTasks();
    CGameSystem& system = *Game->GameSystem;
    system.ResetCounters();
    system.SetLives(system.SaveData->Header.Lives);
    system.SetBombs(system.SaveData->Header.Bombs);
    Game->ResetPlay();
    if (CMyShip* ship = CreateAppearShip(Game->GetCharacter())) Game->SetShip(ship);
    Scenario.Start(CreateScenario(StageIndex + ScenarioBase(Game->GetRoute())));
    State = STATE_PLAYING;
  } else {
    GameOver.Start(new CGameOver());
    State = STATE_GAME_OVER;
  }
  Continue.Reset();
}

void CStage::DeleteStageTasks() {
  for (CTaskList* list : {Game->ScenarioList.get(), Game->ShipList.get(), Game->ShotList.get(),
                          Game->BGEffectList.get(), Game->EnemyList.get(), Game->BulletList.get(),
                          Game->ItemList.get(), Game->CutinList.get(), Game->EffectList.get()}) {
    list->DeleteAll();
  }
}

void CStage::DeleteAllTasks() {
  // These four lists get KillAll first, and then all listed lists, these included, are emptied.
  // SceneList is not touched, so this stage and any scene made right after remain.
  CBrakel::KillAll(Game->PersonList.get());
  CBrakel::KillAll(Game->ItemList.get());
  CBrakel::KillAll(Game->EnemyList.get());
  CBrakel::KillAll(Game->BulletList.get());
  for (CTaskList* list : {Game->ScenarioList.get(), Game->ShipList.get(), Game->ShotList.get(),
                          Game->PersonList.get(), Game->BulletList.get(), Game->ItemList.get(),
                          Game->EnemyList.get(), Game->EffectList.get(), Game->BackGroundList.get(),
                          Game->CutinList.get(), Game->BGEffectList.get(), Game->SysEffectList.get()}) {
    list->DeleteAll();
  }
}
