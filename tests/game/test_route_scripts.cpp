// The route variants: the route select on a scripted pad, and the fourteen stage scripts run block by block
// in a headless game, each cutscene, fight and tick wait ended as soon as its block has made it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/core/savedata.h"
#include "game/core/system.h"
#include "game/flow/routselect.h"
#include "game/flow/stage.h"
#include "game/flow/scenario.h"
#include "game/flow/wave.h"
#include "game/objects/bgcontrol.h"
#include "game/objects/cutin.h"
#include "game/player/ship_normal.h"
#include "test_brakel_fixture.h"

namespace {

// Parse failures are recorded as non-fatal test failures, with the parser's message attached, and
// whatever lines were parsed are still returned so the test keeps running.
std::vector<PAD_SCRIPT_LINE> Pad(const std::string& text) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  EXPECT_TRUE(ParsePadScript(text, &lines, &error)) << error;
  return lines;
}

// Returns the first CRoutSelect in the scene list, or null once it has been removed; the cast
// through CMover lets dynamic_cast reach the scene type from a task pointer.
const CRoutSelect* FindRouteSelect() {
  CTaskIterator it(Game->SceneList.get());
  while (it.HasNext()) {
    if (const auto* s = dynamic_cast<const CRoutSelect*>(static_cast<CMover*>(it.Next()))) return s;
  }
  return nullptr;
}

// The select made after frame 1 for a chosen character (0 Char, 1 Kay, 2 Arc): moving right and confirming
// takes the second route; the flags open in memory only; the screen ends 60 frames after confirming.
TEST(RouteSelect, SecondRoutesFlagsAndEnd) {
  // First is the route the select sets for that character before any key; confirming on the second
  // choice gives First + 1.
  struct Case {
    int Character;
    int First;
  };
  // Kay (1) starts at route 0, Char (0) at 2 and Arc (2) at 4.
  for (const Case& c : {Case{1, 0}, Case{0, 2}, Case{2, 4}}) {
    SCOPED_TRACE(c.Character);
    // Each case has its own game: right is pressed on frame 3, right with shot on frame 4, and
    // every key is released on frame 5.
    HeadlessGame run(HeadlessGame::NoResources, Pad("3 right\n4 right shot\n5\n"));
    // One step makes the first frame's scenes; they are deleted so that only the select made below
    // runs.
    run.Runner.Step();
    Game->SceneList->DeleteAll();
    Game->SetCharacter(c.Character);
    new CRoutSelect();
    // The constructor already sets the character's first route, before any frame has run.
    EXPECT_EQ(Game->GetRoute(), c.First);
    const SAVE_HEADER& header = Game->GameSystem->SaveData->Header;
    // Only the odd slots are checked here, and they are open in the in-memory header.
    EXPECT_EQ(header.RouteOpen[1], 1);
    EXPECT_EQ(header.RouteOpen[3], 1);
    EXPECT_EQ(header.RouteOpen[5], 1);
    run.Runner.RunTo(3);
    EXPECT_EQ(FindRouteSelect()->Choice, 1);
    // The cursor move is also checked through the trace line's sounds field.
    EXPECT_NE(run.Runner.GetTraceLine().find(" sounds 20"), std::string::npos) << run.Runner.GetTraceLine();
    run.Runner.RunTo(4);
    EXPECT_EQ(Game->GetRoute(), c.First + 1);
    // The select starts ending on the confirm frame: frame 4 plus 60 gives frame 64, when it is no
    // longer alive but is still listed.
    EXPECT_EQ(FindRouteSelect()->EndCount, 1);
    run.Runner.RunTo(64);
    ASSERT_NE(FindRouteSelect(), nullptr);
    EXPECT_FALSE(FindRouteSelect()->Alive);
    // One frame later it has left the scene list.
    run.Runner.RunTo(65);
    EXPECT_EQ(FindRouteSelect(), nullptr);
    // Opening the routes writes no save file to the game folder.
    EXPECT_FALSE(std::filesystem::exists(run.Folder.GetPath() + "Vurna.dat"));
  }
}

// Keys are read as held: a shot held from the first frame confirms at once, and left with right keeps the
// first route.
TEST(RouteSelect, HeldKeysConfirmAtOnceAndLeftWinsOverRight) {
  // From frame 1 on, left, right and shot are all held at once.
  HeadlessGame run(HeadlessGame::NoResources, Pad("1 left right shot\n"));
  run.Runner.Step();
  Game->SceneList->DeleteAll();
  Game->SetCharacter(2);
  new CRoutSelect();
  run.Runner.RunTo(2);
  const CRoutSelect* select = FindRouteSelect();
  ASSERT_NE(select, nullptr);
  // Shot decides on the first frame it is read; left undoes right, so Choice stays 0 and Arc keeps
  // route 4.
  EXPECT_EQ(select->Decided, 1);
  EXPECT_EQ(select->Choice, 0);
  EXPECT_EQ(Game->GetRoute(), 4);
}

// What each index of a script made, one line per index: title, music, background, director, timeline, fight
// and the entry it stands at, tick wait, end.
class RouteScripts : public testing::Test {
 protected:
  // The game's own scenes are removed so the scripts run without the story flow around them.
  void SetUp() override {
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
  }

  // Empties every list but the system list and makes the player's ship at 160,300 (0 Kay, 2 Char,
  // anything else Arc). It then steps the script for at most 200 frames and writes a line each
  // time StepIndex changes.
  std::vector<std::string> Play(int32_t id, int32_t player) {
    for (const auto& entry : CBrakel::TaskListTable) {
      CTaskList* list = (Game->*entry.List).get();
      if (list != Game->SystemList.get()) list->DeleteAll();
    }
    Game->Paused = Game->Frozen = 0;
    if (player == 0) {
      new CNormalKay(160, 300, false);
    } else if (player == 2) {
      new CNormalChar(160, 300, false);
    } else {
      new CNormalArc(160, 300, false);
    }
    CScenarioControler* script = CreateScenario(id);
    EXPECT_NE(script, nullptr);
    if (!script) return {};
    // Through the handle, Get returns null once the script task has gone.
    TaskHandle<CScenarioControler> handle(script);
    std::vector<std::string> lines;
    int32_t lastIndex = -1;
    int32_t lastBgm = 0;
    std::string lastBackground = "none";
    for (int frame = 0; frame < 200; ++frame) {
      Run.Runner.Step();
      CScenarioControler* s = handle.Get();
      // Once the script has gone, lastIndex + 1 stands in for its index, so the "end" line still
      // gets a fresh index.
      const int32_t index = s ? s->StepIndex : lastIndex + 1;
      // Frames in which the script stayed at the same index add no line.
      if (index == lastIndex) continue;
      std::ostringstream out;
      out << index;
      CTaskIterator cutins(Game->CutinList.get());
      while (cutins.HasNext()) {
        if (auto* title = dynamic_cast<CCutinStageTitle*>(cutins.Next())) {
          // Rows above 1 print one lower: for example, a SubtitleRow of 15 prints 14, while 1 and
          // 0 print as they are.
          const int32_t subtitle = title->SubtitleRow > 1 ? title->SubtitleRow - 1 : title->SubtitleRow;
          out << " title " << title->StageRow << " " << subtitle << " " << title->SubtitleLines << " "
              << title->TitleRow;
        }
      }
      // Cutins are deleted so that each title is reported only on the index that made it.
      Game->CutinList->DeleteAll();
      // Music is printed only when it changes; lastBgm starts at 0, so a BGM of 0 never prints.
      if (s && s->BGM != lastBgm) {
        out << " music " << s->BGM;
        lastBgm = s->BGM;
      }
      // This is the class of the background controller's current scene, or "none" when there is no
      // controller or no current scene.
      const std::string background = s && s->Background.Get() ? ClassOf(s->Background.Get()->Current.Get()) : "none";
      if (s && background != lastBackground) {
        out << " bg " << background;
        lastBackground = background;
      }
      if (s && s->Talk.IsAlive()) out << " talk " << ClassOf(s->Talk.Get());
      CTaskIterator waves(Game->ScenarioList.get());
      while (waves.HasNext()) {
        CTask* task = waves.Next();
        if (dynamic_cast<CScenarioEControler*>(static_cast<CMover*>(task))) out << " wave " << ClassOf(task);
      }
      if (s && s->Boss.IsAlive()) {
        const auto* fight = static_cast<const CMover*>(s->Boss.Get());
        out << " fight " << ClassOf(fight);
        // The fight's position is compared exactly against the first ten character entries, and
        // the first match is printed.
        for (int at = 0; at < 10; ++at) {
          if (Game->CharacterPosition[at].X == fight->X && Game->CharacterPosition[at].Y == fight->Y) {
            out << " at " << at;
            break;
          }
        }
      }
      // A tick wait is reported only while its timer is still 0, on the index that started it.
      if (s && s->WaitKind == CScenarioControler::WAIT_TICKS && s->WaitTimer == 0) {
        out << " ticks " << s->WaitLimit;
      }
      // A null or dead script ends the trace; this also means s is non-null and alive on every
      // line below.
      const bool ended = !s || !s->Alive;
      if (ended) out << " end";
      lines.push_back(out.str());
      if (ended) break;
      // Cutscenes, timelines and fights end at once; a tick wait ends in the next frame.
      Game->PersonList->DeleteAll();
      Game->EnemyList->DeleteAll();
      CTaskIterator timelines(Game->ScenarioList.get());
      while (timelines.HasNext()) {
        if (dynamic_cast<CScenarioEControler*>(static_cast<CMover*>(timelines.Next()))) timelines.Remove();
      }
      // A tick wait is forced to its limit, so it ends in the next frame.
      if (s->WaitKind == CScenarioControler::WAIT_TICKS) s->WaitTimer = s->WaitLimit;
      lastIndex = index;
    }
    return lines;
  }

  HeadlessGame Run;
};

using Lines = std::vector<std::string>;

// Player uses Play's encoding: 0 Kay, 2 Char, anything else Arc.
struct ROUTE_CASE {
  int32_t Id;
  int32_t Player;
  Lines Expected;
};

// Written from the stages' table. Fights stand at their character's entry (0 Kay, 1 Arc, 2 Char, 3 Kecha,
// 4 Gasper, 6 Arc's first copy).
TEST_F(RouteScripts, EachScriptMakesWhatItsTableSays) {
  const ROUTE_CASE cases[] = {
      {111, 0,
       {"0 title 1 14 1 13 music 7 bg CBGControl05 ticks 0", "1 talk CCharacterControler1011",
        "2 wave CScenarioEControlerOsheR01 ticks 9840", "3 talk CCharacterControler1012",
        "4 music 3 fight CBossControlerKR1a at 2", "5 talk CCharacterControler1013", "6", "7 end"}},
      {112, 0,
       {"0 title 2 15 1 14 music 8 bg CBGControl08 ticks 360", "1 wave CScenarioEControlerCahaR01 ticks 7200",
        "2 talk CCharacterControler1021", "3 music 6 fight CBossControlerKR2a at 4", "4 talk CCharacterControler1022",
        "5", "6 end"}},
      {115, 0,
       {"0 title 9 18 1 17 music 11 bg CBGControl09 talk CCharacterControler1051",
        "1 music 2 fight CBossControlerKR5a at 1", "2 talk CCharacterControler1052",
        "3 music 4 fight CBossControlerKR5b at 2", "4 talk CCharacterControler1053", "5", "6 end"}},
      {121, 2,
       {"0 title 1 19 2 18 music 7 bg CBGControl05 ticks 0", "1 talk CCharacterControler1111",
        "2 wave CScenarioEControlerOsheR01 ticks 9840", "3 talk CCharacterControler1112",
        "4 music 5 fight CBossControlerCR1a at 3", "5 talk CCharacterControler1113", "6", "7 end"}},
      {124, 2,
       {"0 title 9 23 1 21 music 11 bg CBGControl09 talk CCharacterControler1141",
        "1 music 2 fight CBossControlerCR4a at 1", "2 talk CCharacterControler1142",
        "3 music 4 fight CBossControlerCR4b at 0", "4 talk CCharacterControler1143", "5", "6 end"}},
      {133, 1,
       {"0 title 3 26 1 24 music 10 bg CBGControl06 ticks 360", "1 wave CScenarioEControlerSkyR01 ticks 7200",
        "2 talk CCharacterControler1231", "3 music 2 fight CBossControlerAR3a at 6", "4 talk CCharacterControler1232",
        "5", "6 end"}},
      {134, 1,
       {"0 title 4 27 1 25 music 10 bg CBGControl06 talk CCharacterControler1241",
        "1 music 5 fight CBossControlerAR4a at 3", "2 talk CCharacterControler1242", "3", "4 end"}},
      {135, 1,
       {"0 title 9 28 1 26 bg CBGControl10 ticks 360", "1 talk CCharacterControler1251", "2 ticks 60",
        "3 bg CBGControl09 talk CCharacterControler1252 ticks 60", "4 music 11", "5 music 1 fight CBossControlerAR5a at 0",
        "6 talk CCharacterControler1253", "7 music 4 fight CBossControlerAR5b at 2", "8 talk CCharacterControler1254",
        "9", "10 end"}},
  };
  // Each script's whole list of lines must match, and its id is printed on failure.
  for (const ROUTE_CASE& c : cases) EXPECT_EQ(Play(c.Id, c.Player), c.Expected) << c.Id;
}

// Every route-variant id has its script; the stages count five, four and five.
TEST_F(RouteScripts, EveryRouteVariantStageHasItsScript) {
  // There are fourteen ids: 111–115, 121–124 and 131–135.
  for (int32_t id : {111, 112, 113, 114, 115, 121, 122, 123, 124, 131, 132, 133, 134, 135}) {
    CScenarioControler* script = CreateScenario(id);
    ASSERT_NE(script, nullptr) << id;
    // The class name of each script is "CScenario" followed by its id.
    EXPECT_EQ(ClassOf(script), "CScenario" + std::to_string(id));
    // These scripts are never stepped, so they are deleted directly.
    delete script;
  }
  // Past the last stage of a route there is no script.
  EXPECT_EQ(CreateScenario(116), nullptr);
  EXPECT_EQ(CreateScenario(125), nullptr);
}

}  // namespace

namespace {

// From the logo through the route select to Arc's second route: story, Arc, the first shot type, then right
// and shot once the route select has faded in.
TEST(LongRouteSelect, ArcsSecondRouteFromTheLogo) {
  // The test is skipped when this resource file is absent.
  if (!std::filesystem::exists(GetProgramFolder() + "files/DAT/TX_9107")) GTEST_SKIP() << "no stand-ins";
  CGameFolder folder;
  // Each key line is followed by an empty one, which releases the key so that each press is read
  // once.
  CHeadlessRunner runner(folder.GetPath(), Pad("250 shot\n251\n376 right\n377\n380 shot\n381\n390 shot\n391\n"
                                               "455 right\n460 right shot\n461\n"));
  runner.GetGame().Invincible = 1;
  // The runner is told to start through the route select, as the Arc route being tested requires.
  runner.StartRouteSelect();
  runner.RunTo(420);
  EXPECT_NE(runner.GetSummary().find("\nscene CRoutSelect\n"), std::string::npos) << runner.GetSummary();
  runner.RunTo(800);
  const std::string summary = runner.GetSummary();
  // Route 5 is Arc's first route, 4, plus one for the right press.
  EXPECT_NE(summary.find("\nroute 5\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nstage 1\n"), std::string::npos) << summary;
  // By frame 800 the first stage's script stands at index 1, with its wave running.
  EXPECT_NE(summary.find("\nscript CScenario131 index 1\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nwave CScenarioEControlerCahaR01 clock "), std::string::npos) << summary;
  const CStage* stage = nullptr;
  CTaskIterator scenes(runner.GetGame().SceneList.get());
  while (scenes.HasNext() && !stage) stage = dynamic_cast<const CStage*>(static_cast<CMover*>(scenes.Next()));
  ASSERT_NE(stage, nullptr);
  // Arc's second route has five stages.
  EXPECT_EQ(stage->StageCount, 5);
}

}  // namespace
