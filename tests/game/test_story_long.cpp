// Kay's first stage played from the opening logo with a scripted pad, invincible and with the shot held
// through the fight: title, story, Kay, shot type, the opening cutscene under the stage title, the fight,
// the exit cutscene, the clear tally and the start of stage 2, read from the runner's summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/system.h"
#include "game/flow/ingame_screens.h"
#include "game/flow/scenario.h"
#include "game/flow/stage.h"
#include "tools/headless/headless.h"

namespace {

// "key value" lines of the summary; the first line of each key wins.
std::map<std::string, std::string> Summary(const CHeadlessRunner& runner) {
  std::map<std::string, std::string> values;
  std::istringstream in(runner.GetSummary());
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) values.emplace(line.substr(0, space), line.substr(space + 1));
  }
  return values;
}

bool HasScene(const CHeadlessRunner& runner, const std::string& name) {
  return runner.GetSummary().find("\nscene " + name) != std::string::npos;
}

// The story flow and its script, read directly: the summary is too slow to build every frame.
const CStage* Stage(CHeadlessRunner& runner) {
  CTaskIterator scenes(runner.GetGame().SceneList.get());
  while (scenes.HasNext()) {
    if (const auto* stage = dynamic_cast<const CStage*>(scenes.Next())) return stage;
  }
  return nullptr;
}
int32_t StepIndex(CHeadlessRunner& runner) {
  const CStage* stage = Stage(runner);
  const CScenarioControler* script = stage ? stage->Scenario.Watch.Get() : nullptr;
  return script ? script->StepIndex : -1;
}

constexpr int32_t KillFrames = 250;

TEST(LongStory, KayStageOneFromTheLogoToStageTwo) {
  if (!std::filesystem::exists(GetProgramFolder() + "files/DAT/TX_9107")) GTEST_SKIP() << "no stand-ins";
  // The title takes input from frame 244 and hands over at 311; the select takes input from 372 and
  // makes the story flow at 451.
  std::vector<PAD_SCRIPT_LINE> pad;
  std::string error;
  ASSERT_TRUE(ParsePadScript("250 shot\n251\n380 shot\n381\n390 shot\n391\n460 shot\n", &pad, &error)) << error;
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath(), std::move(pad));
  runner.GetGame().Invincible = 1;
  // Each phase loses its life once its title is over, so that the fight keeps within the run's time.
  runner.SetKillFrames(KillFrames);

  runner.RunTo(451);
  auto state = Summary(runner);
  EXPECT_EQ(state["scene"], "CStage");
  EXPECT_EQ(state["stage"], "1");
  EXPECT_EQ(state["route"], "0");
  EXPECT_EQ(state["character"], "1");
  EXPECT_EQ(state["score"], "0");
  const SAVE_HEADER& options = runner.GetGame().GameSystem->SaveData->Header;
  EXPECT_EQ(state["lives"], std::to_string(options.Lives));
  EXPECT_EQ(state["bombs"], std::to_string(options.Bombs));
  EXPECT_EQ(state["continues"], "3");

  // The opening cutscene under the stage title.
  runner.RunTo(560);
  state = Summary(runner);
  EXPECT_EQ(state["script"], "CScenario011 index 0");
  EXPECT_TRUE(runner.GetGame().IsFrozen());
  EXPECT_EQ(runner.GetGame().CutinList->GetNumTask(), 1);

  // The fight.
  while (runner.GetFrame() < 1000 && StepIndex(runner) != 1) runner.Step();
  state = Summary(runner);
  EXPECT_EQ(state["script"], "CScenario011 index 1");
  EXPECT_EQ(state["stagestate"], "2");
  EXPECT_EQ(runner.GetGame().MusicControl->GetMusicRequest(), 3);

  // The exit cutscene, then the tally, whose total becomes the score when it ends.
  int32_t total = -1;
  bool exitSeen = false;
  while (runner.GetFrame() < 12000 && Stage(runner) && Stage(runner)->StageIndex != 2) {
    runner.Step();
    exitSeen = exitSeen || StepIndex(runner) == 2;
    CTaskIterator scenes(runner.GetGame().SceneList.get());
    while (scenes.HasNext()) {
      if (const auto* clear = dynamic_cast<const CClear*>(scenes.Next())) total = clear->Total;
    }
  }
  EXPECT_TRUE(exitSeen);
  state = Summary(runner);
  ASSERT_EQ(state["stage"], "2") << "frame " << runner.GetFrame();
  EXPECT_EQ(state["stagestate"], "2");
  EXPECT_EQ(state["script"], "CScenario012 index 0");
  EXPECT_GE(total, int32_t(options.Lives) * 100000);
  EXPECT_EQ(state["score"], std::to_string(total));
  EXPECT_FALSE(HasScene(runner, "CClear"));
}

}  // namespace
