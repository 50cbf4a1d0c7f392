// Arc's clone fights through the headless runner with the stand-in pictures: each of ids 45 to 54 alone at
// level 2, past the title and mid-pattern, with the shared life and a line per copy; and one of them
// beaten, the copies going first and the main body a frame later. Screenshots and summaries go to the test
// temp dir as arcclones_*.png and arcclones_*.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/boss/boss_arc_clones.h"
#include "game/boss/bosscontroler.h"
#include "game/core/item.h"
#include "game/core/system.h"
#include "test_boss_run_fixture.h"
#include "test_brakel_fixture.h"

namespace {

int CountLines(const std::string& text, const std::string& start) {
  int n = 0;
  for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    n += at == 0 || text[at - 1] == '\n';
  }
  return n;
}

// A practice run of the phase at level 2, the ship invincible.
BOSS_RUN PhaseRun(int32_t id, int32_t killFrames = 0) {
  BOSS_RUN run;
  run.PhaseId = id;
  run.Level = 2;
  run.Invincible = true;
  run.KillFrames = killFrames;
  return run;
}

TEST(LongArcCloneRunTest, EachCloneFightMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  const char* names[] = {"CBoss120", "CBoss121", "CBoss122", "CBoss123", "CBoss124",
                         "CBoss130", "CBoss131", "CBoss133", "CBoss134", "CBoss135"};
  for (int32_t id = 45; id <= 54; ++id) {
    const std::string name = names[id - 45];
    SCOPED_TRACE(name);
    HeadlessGame game(HeadlessGame::StandIns);
    CHeadlessRunner& runner = game.Runner;
    ASSERT_TRUE(runner.StartBossRun(PhaseRun(id)));
    runner.RunTo(400);
    EXPECT_TRUE(runner.SaveScreenshot(testing::TempDir() + "arcclones_" + name + ".png"));
    const std::string summary = runner.GetSummary();
    std::ofstream(testing::TempDir() + "arcclones_" + name + ".txt") << summary;
    EXPECT_NE(summary.find("phase " + name + " id " + std::to_string(id)), std::string::npos) << summary;
    EXPECT_NE(summary.find("life 1800/1800"), std::string::npos) << summary;
    EXPECT_EQ(CountLines(summary, "copy CBoss"), id < 50 ? 3 : 4) << summary;
    EXPECT_EQ(CountLines(summary, "copy CBoss" + name.substr(5, 3)), id < 50 ? 3 : 4) << summary;
  }
}

TEST(LongArcCloneRunTest, KilledCopiesGoBeforeTheMainBody) {
  HeadlessGame game;
  CHeadlessRunner& runner = game.Runner;
  ASSERT_TRUE(runner.StartBossRun(PhaseRun(51, 300)));
  // Made in frame 2; its life is emptied after frame 302.
  runner.RunTo(302);
  std::string summary = runner.GetSummary();
  EXPECT_NE(summary.find("life 0/1800"), std::string::npos) << summary;
  EXPECT_EQ(CountLines(summary, "copy "), 4) << summary;
  runner.RunTo(303);
  summary = runner.GetSummary();
  EXPECT_EQ(CountLines(summary, "copy "), 0) << summary;
  EXPECT_EQ(CountLines(summary, "phase "), 1) << summary;
  runner.RunTo(304);
  summary = runner.GetSummary();
  EXPECT_EQ(CountLines(summary, "phase "), 0) << summary;
}

// Arc's stage-3 fight against her copies, each phase beaten 400 frames after it was made, the ship at the
// bottom edge. The level item flies left from where a phase ended; the run removes it as it appears, or
// the level would rise.
TEST(LongArcCloneRunTest, CopiesFightPlaysToItsEnd) {
  HeadlessGame game(HeadlessGame::NoResources, BottomEdgePad());
  CHeadlessRunner& runner = game.Runner;
  ASSERT_TRUE(StartFight(runner, "CBossControlerAN3a"));
  std::vector<int32_t> ids;
  while (runner.GetFrame() < 2200) {
    runner.Step();
    RemoveLevelItems();
    CTaskIterator enemies(Game->EnemyList.get());
    while (enemies.HasNext()) {
      const auto* controler = dynamic_cast<const CBossControler*>(static_cast<CMover*>(enemies.Next()));
      if (controler && controler->PhaseFrames == 1) ids.push_back(Game->GameSystem->GetPhaseId());
    }
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{45, 46, 47, 49, 48}));
  const std::string summary = runner.GetSummary();
  EXPECT_EQ(CountLines(summary, "phase "), 0) << summary;
  EXPECT_EQ(CountLines(summary, "copy "), 0) << summary;
  EXPECT_EQ(CountLines(summary, "organiser "), 0) << summary;
  EXPECT_EQ(Game->GameSystem->GetLevel(), 2);
  const CSaveData& save = *Game->GameSystem->SaveData;
  for (const int32_t id : ids) {
    EXPECT_EQ(save.GetChallengeCount(id), 1) << id;
    EXPECT_EQ(save.GetCaptureCount(id), 1) << id;
  }
}

}  // namespace
