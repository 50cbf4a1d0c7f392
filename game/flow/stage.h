// The story flow: one scene runs a whole story game, from the first stage through the clear tallies, the
// continues and the pause menu to the closing screens, the game-over screen and the save. It makes the
// ship and the stage script of each stage and the overlay and closing scenes, and watches each until it
// has gone; it draws nothing.
#pragma once

#include <cstdint>

#include "game/flow/scene.h"

class CMyShip;
class CScenarioControler;
class CPause;
class CContinue;
class CClear;
class CGameOver;
class CEpilouge;
class CEnding;
class CTotalResult;

// A task this scene made and waits for; its result stays readable after it has gone. A task the full
// list never made has not ended either.
template <class T>
struct STAGE_WATCH {
  void Start(T* task) {
    Watch.Watch(task);
    Made = task != nullptr;
  }
  void Reset() { Start(nullptr); }
  bool Ended() const { return Made && !Watch.IsAlive(); }
  int32_t Result() const { return Watch.GetResult().Value; }

  TaskWatch<T> Watch;
  uint8_t Made = 0;
};

class CStage : public CScene {
 public:
  enum : int32_t {
    STATE_STAGE_START = 0,
    STATE_ENDING = 1,
    STATE_PLAYING = 2,
    STATE_GAME_OVER = 3,
    STATE_TOTAL_RESULT = 4,
    STATE_CONTINUE = 6,
    STATE_EPILOGUE = 7,
    STATE_PAUSED = 8,
  };

  // Level 1, play started with the options' lives and bombs, the route's high score on the HUD; stage 1
  // starts in the first frame.
  CStage();

  bool Move() override;

  // Empties the lists of a stage's play: scenario, ship, player shots, background effects, enemies, enemy
  // bullets, items, cut-ins and effects.
  static void DeleteStageTasks();
  // Empties every list but the scene and system lists. The owners go first, so that a script finds its
  // background selector and a boss leaves its crash effect where it is deleted too.
  static void DeleteAllTasks();

  // Stages of a character (0 Char, 1 Kay, 2 Arc) on a route.
  static int32_t StageCountOf(int32_t character, int32_t route);

  STAGE_WATCH<CClear> Clear;
  STAGE_WATCH<CScenarioControler> Scenario;
  STAGE_WATCH<CEnding> Ending;
  STAGE_WATCH<CEpilouge> Epilouge;
  STAGE_WATCH<CGameOver> GameOver;
  STAGE_WATCH<CContinue> Continue;
  STAGE_WATCH<CTotalResult> TotalResult;
  STAGE_WATCH<CPause> Pause;
  int32_t StageIndex = 0;
  int32_t StageCount = 0;
  int32_t State = STATE_STAGE_START;

 private:
  void StartStage();
  void Play(uint8_t pause);
  bool AfterPause();
  void AfterContinue();
};

// The entering ship of a character (0 Char, 1 Kay, 2 Arc), or null for a full ship list or another number.
CMyShip* CreateAppearShip(int32_t character);

static_assert(FitsSlot<CStage, SceneSlotSize>);
