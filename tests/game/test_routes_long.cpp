// Every story route played from the opening logo back to it with the pad scripts kept beside this file,
// invincible and with each boss phase's life emptied 250 frames after it was made: the stages with their
// clear tallies, each fight's phases at its level, the closing scenes in order, the save and the logo.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/boss/bosscontroler.h"
#include "game/core/savedata.h"
#include "game/core/system.h"
#include "game/flow/scenario.h"
#include "game/flow/stage.h"
#include "test_brakel_fixture.h"
#include "tools/headless/headless.h"

namespace {

constexpr int32_t KillFrames = 250;
// Well past the longest route.
constexpr int32_t FrameLimit = 45000;

// The fight lists: the ids always played, then those played only at level 2 or more.
struct FIGHT_LIST {
  std::vector<int> Normal;
  std::vector<int> Extra;
};

const std::map<std::string, FIGHT_LIST>& FightLists() {
  static const std::map<std::string, FIGHT_LIST> lists = {
      {"CBossControlerKN1a", {{65, 66, 67}, {64}}},
      {"CBossControlerKN2a", {{128, 129, 130, 137}, {131, 132, 133, 134}}},
      {"CBossControlerKN3a", {{32, 33, 35, 44}, {34, 40, 50}}},
      {"CBossControlerKN4a", {{98, 101, 102, 100, 106}, {99, 105, 107, 104}}},
      {"CBossControlerKN5a", {{36, 41, 43, 37, 46}, {38, 51, 52, 55}}},
      {"CBossControlerKN5b", {{165, 163, 161, 169, 170, 171}, {166, 160, 168, 172}}},
      {"CBossControlerCN1a", {{98, 97, 108}, {99, 96}}},
      {"CBossControlerCN2a", {{129, 130, 131, 135}, {132, 133, 134, 137}}},
      {"CBossControlerCN3a", {{34, 35, 36, 39}, {32, 40, 42}}},
      {"CBossControlerCN4a", {{38, 43, 37, 45, 53}, {41, 47, 54}}},
      {"CBossControlerCN4b", {{1, 9, 8, 11, 6}, {15, 4, 5}}},
      {"CBossControlerAN1a", {{128, 132, 135}, {129, 133, 136}}},
      {"CBossControlerAN2a", {{2, 0, 3, 10}, {7, 13}}},
      {"CBossControlerAN3a", {{45, 46, 47}, {49, 48}}},
      {"CBossControlerAN4a", {{8, 11, 12}, {4, 15, 1, 14}}},
      {"CBossControlerAN4b", {{166, 164, 173, 165, 160, 174}, {163, 169, 162, 168, 167}}},
      // Without a mark: only the first id below level 2.
      {"CBossControlerKE1a", {{192}, {193, 195, 198, 201}}},
      {"CBossControlerKE2a", {{224}, {225, 226, 227, 231, 229}}},
      {"CBossControlerCE1a", {{193}, {194, 196, 197, 200}}},
      {"CBossControlerCE2a", {{226}, {227, 228, 230, 231, 232}}},
      {"CBossControlerAE1a", {{192}, {194, 195, 197, 199}}},
      {"CBossControlerAE2a", {{224}, {225, 228, 230, 231, 233}}},
      {"CBossControlerAE3a", {{101}, {102, 105, 107, 103}}},
  };
  return lists;
}

// A stage's script, the fights of its normal part and the fight its extra part adds ("" for none).
struct STAGE_PLAN {
  std::string Script;
  std::vector<std::string> Fights;
  std::string ExtraFight;
};

const std::map<int, std::vector<STAGE_PLAN>>& RoutePlans() {
  static const std::map<int, std::vector<STAGE_PLAN>> plans = {
      {0,
       {{"CScenario011", {"CBossControlerKN1a"}, ""},
        {"CScenario012", {"CBossControlerKN2a"}, ""},
        {"CScenario013", {"CBossControlerKN3a"}, "CBossControlerKE1a"},
        {"CScenario014", {"CBossControlerKN4a"}, ""},
        {"CScenario015", {"CBossControlerKN5a", "CBossControlerKN5b"}, "CBossControlerKE2a"}}},
      {1,
       {{"CScenario111", {"CBossControlerKR1a"}, ""},
        {"CScenario112", {"CBossControlerKR2a"}, ""},
        {"CScenario113", {"CBossControlerKR3a"}, ""},
        {"CScenario114", {"CBossControlerKR4a"}, ""},
        {"CScenario115", {"CBossControlerKR5a", "CBossControlerKR5b"}, ""}}},
      {2,
       {{"CScenario021", {"CBossControlerCN1a"}, ""},
        {"CScenario022", {"CBossControlerCN2a"}, ""},
        {"CScenario023", {"CBossControlerCN3a"}, "CBossControlerCE1a"},
        {"CScenario024", {"CBossControlerCN4a", "CBossControlerCN4b"}, "CBossControlerCE2a"}}},
      {3,
       {{"CScenario121", {"CBossControlerCR1a"}, ""},
        {"CScenario122", {"CBossControlerCR2a"}, ""},
        {"CScenario123", {"CBossControlerCR3a"}, ""},
        {"CScenario124", {"CBossControlerCR4a", "CBossControlerCR4b"}, ""}}},
      {4,
       {{"CScenario031", {"CBossControlerAN1a"}, ""},
        {"CScenario032", {"CBossControlerAN2a"}, "CBossControlerAE1a"},
        {"CScenario033", {"CBossControlerAN3a"}, "CBossControlerAE3a"},
        {"CScenario034", {"CBossControlerAN4a", "CBossControlerAN4b"}, "CBossControlerAE2a"}}},
      {5,
       {{"CScenario131", {"CBossControlerAR1a"}, ""},
        {"CScenario132", {"CBossControlerAR2a"}, ""},
        {"CScenario133", {"CBossControlerAR3a"}, ""},
        {"CScenario134", {"CBossControlerAR4a"}, ""},
        {"CScenario135", {"CBossControlerAR5a", "CBossControlerAR5b"}, ""}}},
  };
  return plans;
}

// "key value" lines of the summary; the first line of each key wins.
std::map<std::string, std::string> Summary(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) values.emplace(line.substr(0, space), line.substr(space + 1));
  }
  return values;
}

struct FIGHT {
  std::string Class;
  int32_t From = 0;
  int32_t To = 0;
  std::vector<int> Phases;
  // The level when the fight chose whether its extra phases play (-1 until then).
  int32_t ChoiceLevel = -1;
  bool Ended = false;
};

struct STAGE_RUN {
  int32_t From = 0;
  std::string Script;
  int32_t Branch = 0;
  std::vector<FIGHT> Fights;
};

// One route played from the logo; what the checks need, gathered frame by frame.
struct ROUTE_RUN {
  std::vector<STAGE_RUN> Stages;
  // The scene list in each frame it changed: "frame: CStage CClear".
  std::vector<std::pair<int32_t, std::string>> Scenes;
  std::string LastSummary;
  int32_t Score = 0;
  int32_t Frames = 0;
};

struct ROUTE_CASE {
  const char* Name;
  int Route;
  int32_t Level;  // -1: the level the story flow sets
  size_t Stages;
};

// The case's name in test names and failure messages, in place of its bytes.
void PrintTo(const ROUTE_CASE& c, std::ostream* out) { *out << c.Name; }

std::string ScenesOf(CBrakel& game) {
  std::string names;
  CTaskIterator it(game.SceneList.get());
  while (it.HasNext()) names += (names.empty() ? "" : " ") + ClassOf(it.Next());
  return names;
}

CStage* StageOf(CBrakel& game) {
  CTaskIterator it(game.SceneList.get());
  while (it.HasNext()) {
    if (auto* stage = dynamic_cast<CStage*>(static_cast<CMover*>(it.Next()))) return stage;
  }
  return nullptr;
}

class LongRoutes : public testing::TestWithParam<ROUTE_CASE> {
 protected:
  // Plays the route and checks each stage start as it comes.
  ROUTE_RUN Play(CGameFolder& folder) {
    const ROUTE_CASE& c = GetParam();
    std::ifstream in(std::string(VURNA_ROUTE_PADS) + "route" + std::to_string(c.Route) + ".pad");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<PAD_SCRIPT_LINE> pad;
    std::string error;
    EXPECT_TRUE(ParsePadScript(text, &pad, &error)) << error;
    EXPECT_FALSE(pad.empty());

    CHeadlessRunner runner(folder.GetPath(), std::move(pad));
    CBrakel& game = runner.GetGame();
    game.Invincible = 1;
    runner.SetKillFrames(KillFrames);
    if (c.Level >= 0) runner.SetStoryLevel(c.Level);
    if (c.Route % 2) runner.StartRouteSelect();

    ROUTE_RUN run;
    TaskHandle<CBossControler> fight;
    bool clearSeen = false;
    bool gameOverSeen = false;
    while (runner.GetFrame() < FrameLimit && runner.Step()) {
      const std::string scenes = ScenesOf(game);
      if (run.Scenes.empty() || run.Scenes.back().second != scenes) run.Scenes.emplace_back(runner.GetFrame(), scenes);
      gameOverSeen = gameOverSeen || scenes.find("CGameOver") != std::string::npos;
      if (gameOverSeen && scenes.find("CCircleLogo") != std::string::npos) break;
      clearSeen = clearSeen || scenes.find("CClear") != std::string::npos;

      const CStage* stage = StageOf(game);
      if (!stage) continue;
      const CGameSystem& system = *game.GameSystem;
      run.Score = system.GetScore();
      if (size_t(stage->StageIndex) > run.Stages.size()) {
        // A stage has started: after the clear tally of the one before, which has gone.
        EXPECT_EQ(size_t(stage->StageIndex), run.Stages.size() + 1);
        EXPECT_EQ(clearSeen, !run.Stages.empty()) << "stage " << stage->StageIndex;
        EXPECT_EQ(scenes, "CStage") << "stage " << stage->StageIndex;
        clearSeen = false;
        auto state = Summary(runner.GetSummary());
        EXPECT_EQ(state["stage"], std::to_string(stage->StageIndex));
        EXPECT_EQ(state["route"], std::to_string(c.Route));
        EXPECT_EQ(state["score"], std::to_string(system.GetScore()));
        EXPECT_EQ(state["lives"], std::to_string(system.GetLives()));
        if (stage->StageIndex == 1) {
          EXPECT_EQ(state["level"], std::to_string(c.Level >= 0 ? c.Level : 1));
        }
        run.Stages.emplace_back();
        run.Stages.back().From = runner.GetFrame();
      }
      // A story flow made after the frame's Move starts its first stage in the next one.
      if (run.Stages.empty()) continue;
      STAGE_RUN& current = run.Stages.back();
      const CScenarioControler* script = stage->Scenario.Watch.Get();
      if (script) {
        if (current.Script.empty()) current.Script = ClassOf(script);
        current.Branch = std::max(current.Branch, script->Branch);
        auto* controler = dynamic_cast<CBossControler*>(static_cast<CMover*>(script->Boss.Get()));
        if (controler && controler != fight.Get()) {
          fight = TaskHandle<CBossControler>(controler);
          current.Fights.push_back({ClassOf(controler), runner.GetFrame(), 0, {}, -1, false});
        }
      }
      if (current.Fights.empty() || current.Fights.back().Ended) continue;
      FIGHT& record = current.Fights.back();
      const CBossControler* controler = fight.Get();
      if (!controler) {
        record.Ended = true;
        record.To = runner.GetFrame();
        if (record.ChoiceLevel < 0) record.ChoiceLevel = system.GetLevel();
        continue;
      }
      if (controler->PhaseIndex < controler->PhaseCount &&
          record.Phases.size() < size_t(controler->PhaseIndex) + 1) {
        record.Phases.push_back(controler->PhaseIds[controler->PhaseIndex]);
      }
      if (record.ChoiceLevel < 0 && controler->PhaseIndex >= std::max(controler->ExtraMark, 1)) {
        record.ChoiceLevel = system.GetLevel();
      }
    }
    run.Frames = runner.GetFrame();
    run.LastSummary = runner.GetSummary();
    return run;
  }
};

TEST_P(LongRoutes, FromTheLogoToTheLogo) {
  if (!std::filesystem::exists(GetProgramFolder() + "files/DAT/TX_9107")) GTEST_SKIP() << "no stand-ins";
  const ROUTE_CASE& c = GetParam();
  CGameFolder folder;
  const auto start = std::chrono::steady_clock::now();
  const ROUTE_RUN run = Play(folder);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The frames each stage and fight starts at, for finding them with the runner.
  std::printf("route %s: %d frames, %.0f s\n", c.Name, run.Frames, seconds);
  for (const STAGE_RUN& stage : run.Stages) {
    std::printf("  %s from %d:", stage.Script.c_str(), stage.From);
    for (const FIGHT& f : stage.Fights) std::printf(" %s %d-%d", f.Class.c_str(), f.From, f.To);
    std::printf("\n");
  }
  for (const auto& [frame, scenes] : run.Scenes) {
    if (scenes.find("CStage ") == 0 || scenes == "CCircleLogo") std::printf("  %d %s\n", frame, scenes.c_str());
  }

  // The stages, their fights, and each fight's phases at the level it chose them by.
  const std::vector<STAGE_PLAN>& plan = RoutePlans().at(c.Route);
  ASSERT_EQ(run.Stages.size(), c.Stages);
  ASSERT_EQ(plan.size(), c.Stages);
  for (size_t s = 0; s < plan.size(); ++s) {
    const STAGE_RUN& stage = run.Stages[s];
    SCOPED_TRACE(plan[s].Script);
    EXPECT_EQ(stage.Script, plan[s].Script);
    std::vector<std::string> fights = plan[s].Fights;
    const bool extraPart = stage.Branch == 2;
    if (extraPart) fights.push_back(plan[s].ExtraFight);
    // From level 2 on, every stage with an extra part plays it.
    if (c.Level >= 2 && !plan[s].ExtraFight.empty()) {
      EXPECT_TRUE(extraPart);
    }
    std::vector<std::string> played;
    for (const FIGHT& f : stage.Fights) played.push_back(f.Class);
    EXPECT_EQ(played, fights);
    for (const FIGHT& f : stage.Fights) {
      SCOPED_TRACE(f.Class + " at level " + std::to_string(f.ChoiceLevel));
      EXPECT_TRUE(f.Ended);
      const auto list = FightLists().find(f.Class);
      std::vector<int> expected;
      if (list != FightLists().end()) {
        expected = list->second.Normal;
        if (f.ChoiceLevel >= 2) expected.insert(expected.end(), list->second.Extra.begin(), list->second.Extra.end());
      }
      EXPECT_EQ(f.Phases, expected);
    }
  }

  // The closing scenes: the epilogue for one frame, the ending, the total result, the game-over screen and
  // the logo.
  std::vector<std::string> closing;
  size_t epilogueFrames = 0;
  for (size_t i = 0; i < run.Scenes.size(); ++i) {
    const std::string& scenes = run.Scenes[i].second;
    if (scenes.find("CEpilouge") != std::string::npos) {
      epilogueFrames += size_t((i + 1 < run.Scenes.size() ? run.Scenes[i + 1].first : run.Frames + 1) -
                               run.Scenes[i].first);
    }
    if (closing.empty() && scenes.find("CEpilouge") == std::string::npos) continue;
    // The story flow alone: the frame between a closing scene's end and the next one it makes.
    if (scenes != "CStage") closing.push_back(scenes);
  }
  EXPECT_EQ(closing, (std::vector<std::string>{"CStage CEpilouge", "CStage CEnding", "CStage CTotalResult",
                                               "CStage CGameOver", "CCircleLogo"}));
  EXPECT_EQ(epilogueFrames, 1u);
  EXPECT_NE(run.LastSummary.find("\nscene CCircleLogo id 1\n"), std::string::npos) << run.LastSummary;

  // The save: the route's high score and every phase played met.
  ASSERT_TRUE(std::filesystem::exists(folder.GetPath() + "vurna.dat"));
  const CSaveData saved(folder.GetPath());
  EXPECT_EQ(saved.Header.HiScore[c.Route], run.Score);
  EXPECT_GT(run.Score, 0);
  for (const STAGE_RUN& stage : run.Stages) {
    for (const FIGHT& f : stage.Fights) {
      for (const int id : f.Phases) EXPECT_GE(saved.GetState(id), 1) << f.Class << " phase " << id;
    }
  }
}

// The three routes of the character select, the three route variants through the route select, and the
// first three again from level 2, where the extra phases and fights open from the start.
INSTANTIATE_TEST_SUITE_P(Long, LongRoutes,
                         testing::Values(ROUTE_CASE{"Route0", 0, -1, 5}, ROUTE_CASE{"Route1", 1, -1, 5},
                                         ROUTE_CASE{"Route2", 2, -1, 4}, ROUTE_CASE{"Route3", 3, -1, 4},
                                         ROUTE_CASE{"Route4", 4, -1, 4}, ROUTE_CASE{"Route5", 5, -1, 5},
                                         ROUTE_CASE{"Route0Level2", 0, 2, 5}, ROUTE_CASE{"Route2Level2", 2, 2, 4},
                                         ROUTE_CASE{"Route4Level2", 4, 2, 4}),
                         [](const testing::TestParamInfo<ROUTE_CASE>& info) { return info.param.Name; });

}  // namespace
