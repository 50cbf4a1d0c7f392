// The closing screens of a story game set up by the runner: the last stage of a route ended at once, then
// the epilogue, the ending, the total result, the game-over screen, the save and the logo, read from the
// runner's trace and summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/savedata.h"
#include "game/core/system.h"
#include "game/flow/ending.h"
#include "game/flow/stage.h"
#include "test_brakel_fixture.h"

namespace {

const CStage* Stage() {
  CTaskIterator scenes(Game->SceneList.get());
  while (scenes.HasNext()) {
    if (const auto* stage = dynamic_cast<const CStage*>(scenes.Next())) return stage;
  }
  return nullptr;
}

bool HasEnding() {
  CTaskIterator scenes(Game->SceneList.get());
  while (scenes.HasNext()) {
    if (dynamic_cast<CEnding*>(scenes.Next())) return true;
  }
  return false;
}

// The value after "key " in a trace line.
std::string TraceValue(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + " ") + key.size() + 2;
  return line.substr(at, line.find(' ', at) - at);
}

TEST(HeadlessRunner, ClosingTakesOnlyTheSixRoutes) {
  HeadlessGame run;
  EXPECT_FALSE(run.Runner.StartClosing(6));
  EXPECT_FALSE(run.Runner.StartClosing(-1));
  run.Runner.RunTo(2);
  EXPECT_EQ(Stage(), nullptr);
  ASSERT_TRUE(run.Runner.StartClosing(4));
  const CStage* stage = Stage();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(Game->GetCharacter(), 2);
  EXPECT_EQ(Game->GetRoute(), 4);
  EXPECT_EQ(Game->GameSystem->GetShotType(), 0);
  EXPECT_EQ(stage->StageIndex, 3);
  run.Runner.RunTo(4);
  EXPECT_EQ(stage->StageIndex, 4);
  EXPECT_EQ(stage->State, CStage::STATE_EPILOGUE);
}

// Bomb held from the ending's first frame (frame 4): it is gone after its 123rd Move.
TEST(HeadlessRunner, ClosingEndingSkippedByTheBomb) {
  std::vector<PAD_SCRIPT_LINE> pad;
  ASSERT_TRUE(ParsePadScript("4 bomb\n", &pad, nullptr));
  HeadlessGame run(HeadlessGame::NoResources, pad);
  ASSERT_TRUE(run.Runner.StartClosing(0));
  run.Runner.RunTo(4);
  EXPECT_TRUE(HasEnding());
  run.Runner.RunTo(3 + 122);
  EXPECT_TRUE(HasEnding());
  run.Runner.RunTo(3 + 123);
  EXPECT_FALSE(HasEnding());
}

// Route 0 closed in full: the ending from frame 4 to 1932 with track 12, the total result from 1933 to 2434
// with the music stopped, its sounds and the freeze, the game-over screen from 2435, then the save with
// Kay's route high score and the logo.
TEST(LongClosing, RouteZeroFromTheLastStageToTheLogo) {
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  ASSERT_TRUE(runner.StartClosing(0));
  std::vector<std::pair<int, int>> states;  // frame, state, at each change
  std::vector<std::string> sounds;          // "frame:numbers"
  int frozenFrom = 0, frozenTo = 0;
  for (int frame = 1; frame <= 2740; ++frame) {
    ASSERT_TRUE(runner.Step());
    if (frame == 3) Game->GameSystem->SetScore(3210);
    const CStage* stage = Stage();
    const int state = stage ? stage->State : -1;
    if (states.empty() || states.back().second != state) states.emplace_back(frame, state);
    const std::string line = runner.GetTraceLine();
    if (frame > 1932 && TraceValue(line, "sounds") != "-") {
      sounds.push_back(std::to_string(frame - 1932) + ":" + TraceValue(line, "sounds"));
    }
    if (frame > 1932 && TraceValue(line, "frozen") == "1") {
      if (frozenFrom == 0) frozenFrom = frame;
      frozenTo = frame;
    }
    if (frame == 4 || frame == 1932 || frame == 1934) {
      EXPECT_EQ(TraceValue(line, "music"), frame == 1934 ? "9999" : "12") << frame;
    }
    if (frame == 33 || frame == 2232) {
      EXPECT_NE(runner.GetSummary().find(frame == 33 ? "\nscene CEnding\n" : "\nscene CTotalResult\n"),
                std::string::npos)
          << frame;
    }
  }
  EXPECT_EQ(states, (std::vector<std::pair<int, int>>{{1, CStage::STATE_STAGE_START},
                                                      {2, CStage::STATE_PLAYING},
                                                      {3, CStage::STATE_EPILOGUE},
                                                      {4, CStage::STATE_ENDING},
                                                      {1933, CStage::STATE_TOTAL_RESULT},
                                                      {2435, CStage::STATE_GAME_OVER},
                                                      {2736, -1}}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"20:32", "40:29", "60:29", "80:29", "100:29", "120:29", "140:29",
                                              "160:29", "180:29", "200:29", "220:29", "260:29"}));
  EXPECT_EQ(frozenFrom, 1933);
  EXPECT_EQ(frozenTo, 2433);
  const std::string summary = runner.GetSummary();
  EXPECT_NE(summary.find("\nscene CCircleLogo id 1\n"), std::string::npos) << summary;
  ASSERT_TRUE(std::filesystem::exists(folder.GetPath() + "vurna.dat"));
  CSaveData saved(folder.GetPath());
  EXPECT_EQ(saved.Header.HiScore[0], 3210);
}

}  // namespace
