/*
 * Plays the table-driven story stages one step at a time. Each call of RunStageStep reads the
 * script's StepIndex, picks a block from the stage's STAGE_SCRIPT_DATA row and starts one title
 * and cutscene, one fight or one wait on the scenario controller. The player's entry of
 * Game->CharacterPosition is state shared between the blocks: the opening sets it, the exit stores
 * the ship's place in it, and each fight and the end put the ship there. CreateScenario turns a
 * scenario id into its controller.
 */
#include "game/flow/stage_scripts.h"

#include "game/core/system.h"
#include "game/flow/route_scripts.h"
#include "game/objects/cutin.h"
#include "game/player/myship.h"

namespace {

// Stage row of the title shown before the second boss of a last stage.
constexpr int32_t SecondFightStageRow = 10;
// Where the arrival cutscene starts the player's walk: 128 pixels left of the play area.
constexpr float EntryX = -128;
constexpr float EntryY = 200;

// Only the stage row comes from the caller; the subtitle and title rows come from the boss's
// ArrivalTable row.
void ShowStageTitle(int32_t stageRow, ARRIVING_CHARACTER boss) {
  const ARRIVAL_DATA& a = ArrivalTable[boss];
  new CCutinStageTitle(stageRow, 1, a.SubtitleRow, a.SubtitleLines, a.TitleRow);
}

void Talk(CScenarioControler& script, MakeDirector make) {
  script.Talk = CTaskHandle(make());
  script.WaitTalk();
}

// Puts the player's entry at the start point before the arrival cutscene is made; the title and
// the background change in the same step.
void Opening(CScenarioControler& script, const STAGE_SCRIPT_DATA& data) {
  Game->CharacterPosition[data.Player] = {EntryX, EntryY};
  ShowStageTitle(data.StageRow, data.First.Boss);
  script.ChangeBackground(data.Background);
  Talk(script, data.First.Arrival);
}

// Both positions are read as they stand at this call, so they are taken after the arrival cutscene
// that came before.
void Fight(CScenarioControler& script, const STAGE_SCRIPT_DATA& data, const STAGE_FIGHT& fight) {
  const ARRIVAL_DATA& a = ArrivalTable[fight.Boss];
  script.ChangeBGM(a.Track);
  new CCutinBgm(a.BgmRow);
  MoveShipTo(Game->CharacterPosition[data.Player]);
  const CHARACTER_POSITION at = Game->CharacterPosition[a.Position];
  script.Boss = CTaskHandle(fight.Fight(at.X, at.Y));
  script.WaitBoss();
}

// Used for the second and the extra arrivals. Unlike Opening, it leaves the player's entry and the
// background as they are.
void Arrival(CScenarioControler& script, int32_t stageRow, const STAGE_FIGHT& fight) {
  ShowStageTitle(stageRow, fight.Boss);
  Talk(script, fight.Arrival);
}

// Stores where the ship stands when the fight is over, so End can put it back there after the exit
// cutscene.
void Exit(CScenarioControler& script, const STAGE_SCRIPT_DATA& data, MakeDirector exit) {
  Game->CharacterPosition[data.Player] = {Game->GetShipX(), Game->GetShipY()};
  Talk(script, exit);
}

void End(CScenarioControler& script, const STAGE_SCRIPT_DATA& data) {
  MoveShipTo(Game->CharacterPosition[data.Player]);
  script.Kill();
}

}  // namespace

void MoveShipTo(const CHARACTER_POSITION& at) {
  if (CMyShip* ship = Game->GetShip()) ship->SetPos(at.X, at.Y);
}

void RunStageStep(CScenarioControler& script, const STAGE_SCRIPT_DATA& data) {
  const int32_t index = script.StepIndex;
  // Only a last stage has a second fight, which moves its exit or surprise from index 2 to index
  // 4.
  const bool lastStage = data.Second.Fight != nullptr;
  if (index == 0) return Opening(script, data);
  if (index == 1) return Fight(script, data, data.First);
  if (lastStage && index == 2) return Arrival(script, SecondFightStageRow, data.Second);
  if (lastStage && index == 3) return Fight(script, data, data.Second);
  // The level is asked anew at every call: a level that reaches 2 while the normal exit runs turns the
  // indices that follow into those of the extra part.
  const int32_t first = lastStage ? 4 : 2;
  const bool extra =
      data.Surprise != nullptr && (Game->GameSystem->GetLevel() >= 2 || script.Branch == 2);
  if (!extra) {
    if (index == first) return Exit(script, data, data.NormalExit);
    // Index first+1 does nothing. For example, on Kay's first stage index 3 idles and index 4 ends
    // the script.
    if (index > first + 1) return End(script, data);
    return;
  }
  switch (index - first) {
    case 0:
      // Branch 2 keeps the extra part chosen at later calls, even if the level drops below 2.
      script.Branch = 2;
      return Talk(script, data.Surprise);
    case 1:
      MoveShipTo(Game->CharacterPosition[data.Player]);
      // The step after the surprise puts the ship back at the player's entry and waits 0 ticks.
      return script.WaitTicks(0);
    case 2:
      if (data.ExtraArrivalBranches) script.Branch = 2;
      return Arrival(script, data.ExtraStageRow, data.Extra);
    case 3:
      return Fight(script, data, data.Extra);
    case 4:
      return Exit(script, data, data.ExtraExit);
    default:
      // Index first+5 idles and any higher index ends the script; on a last stage that means 9
      // idles and 10 on ends.
      if (index > first + 5) End(script, data);
      return;
  }
}

// Ids 11 to 34 are the table-driven stages above. An id that is not listed yields null.
CScenarioControler* CreateScenario(int32_t id) {
  switch (id) {
    case 11:
      return new CScenario011();
    case 12:
      return new CScenario012();
    case 13:
      return new CScenario013();
    case 14:
      return new CScenario014();
    case 15:
      return new CScenario015();
    case 21:
      return new CScenario021();
    case 22:
      return new CScenario022();
    case 23:
      return new CScenario023();
    case 24:
      return new CScenario024();
    case 31:
      return new CScenario031();
    case 32:
      return new CScenario032();
    case 33:
      return new CScenario033();
    case 34:
      return new CScenario034();
    case 111:
      return new CScenario111();
    case 112:
      return new CScenario112();
    case 113:
      return new CScenario113();
    case 114:
      return new CScenario114();
    case 115:
      return new CScenario115();
    case 121:
      return new CScenario121();
    case 122:
      return new CScenario122();
    case 123:
      return new CScenario123();
    case 124:
      return new CScenario124();
    case 131:
      return new CScenario131();
    case 132:
      return new CScenario132();
    case 133:
      return new CScenario133();
    case 134:
      return new CScenario134();
    case 135:
      return new CScenario135();
    default:
      return nullptr;
  }
}
