/*
 * Turns one row of a route script into calls on its CScenarioControler. RunRouteStep runs the row
 * at the script's StepIndex action by action through Run. Run stores talks and fights in the
 * script's Talk and Boss handles and asks the script to wait on them. StepIndex itself is not
 * advanced here. Once StepIndex passes StepCount, the ship goes to the player's entry and the
 * script kills itself.
 */
#include "game/flow/route_scripts.h"

#include "game/core/timecontroler.h"
#include "game/flow/wave.h"
#include "game/objects/cutin.h"
#include "game/player/myship.h"

namespace {

void Run(CScenarioControler& script, const ROUTE_SCRIPT_DATA& data, const ROUTE_ACTION& a) {
  switch (a.Kind) {
    // Unwritten slots of a row are None, since Steps starts out all default.
    case ROUTE_ACTION_KIND::None: break;
    case ROUTE_ACTION_KIND::Music: script.ChangeBGM(a.N); break;
    case ROUTE_ACTION_KIND::Background: script.ChangeBackground(a.N); break;
    case ROUTE_ACTION_KIND::Title:
      new CCutinStageTitle(a.StageRow, a.Second, a.SubtitleRow, a.SubtitleLines, a.TitleRow);
      break;
    case ROUTE_ACTION_KIND::Ticks: script.WaitTicks(a.N); break;
    case ROUTE_ACTION_KIND::Talk:
      script.Talk = CTaskHandle(a.Director());
      script.WaitTalk();
      break;
    case ROUTE_ACTION_KIND::MakeTalk: script.Talk = CTaskHandle(a.Director()); break;
    case ROUTE_ACTION_KIND::WaitTalk: script.WaitTalk(); break;
    // Nobody waits for the timeline: the script's tick wait outlasts it.
    case ROUTE_ACTION_KIND::Wave: a.Wave(); break;
    case ROUTE_ACTION_KIND::Ship: MoveShipTo(Game->CharacterPosition[data.Player]); break;
    case ROUTE_ACTION_KIND::PlayerFromShip:
      if (Game->GetShip()) Game->CharacterPosition[data.Player] = {Game->GetShipX(), Game->GetShipY()};
      break;
    case ROUTE_ACTION_KIND::Entry: Game->CharacterPosition[data.Player] = {a.X, a.Y}; break;
    case ROUTE_ACTION_KIND::Fight: {
      // The entry is copied as the fight starts, so a later change to it does not move the boss's
      // starting point.
      const CHARACTER_POSITION at = Game->CharacterPosition[a.At];
      script.Boss = CTaskHandle(a.Fight(at.X, at.Y));
      script.WaitBoss();
      break;
    }
    case ROUTE_ACTION_KIND::FadeOutIn: Game->Fader->FadeOutIn(a.N); break;
  }
}

}  // namespace

void RunRouteStep(CScenarioControler& script, const ROUTE_SCRIPT_DATA& data) {
  const int32_t index = script.StepIndex;
  if (index < data.StepCount) {
    for (const ROUTE_ACTION& a : data.Steps[index]) Run(script, data, a);
  } else if (index > data.StepCount) {
    MoveShipTo(Game->CharacterPosition[data.Player]);
    script.Kill();
  }
}
