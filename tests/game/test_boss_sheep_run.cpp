// The Sheep's phases through the headless runner with the stand-in pictures: each of ids 192 to 203 alone at
// level 2 as practice mode plays it, mid-pattern after the title, and the three extra fights from start to
// end at level 2. Screenshots and summaries go to the test temp dir as sheep_*.png and sheep_*.txt. Also a
// phase that times out, run through its 5000 frames without pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/boss/boss_sheep.h"
#include "game/boss/bosscontroler.h"
#include "game/core/system.h"
#include "test_boss_run_fixture.h"
#include "test_brakel_fixture.h"

namespace {

// The frame on the back buffer and the summary of that frame, kept under `name`.
std::string Keep(CHeadlessRunner& runner, const std::string& name) {
  EXPECT_TRUE(runner.SaveScreenshot(testing::TempDir() + "sheep_" + name + ".png")) << name;
  const std::string summary = runner.GetSummary();
  std::ofstream(testing::TempDir() + "sheep_" + name + ".txt") << summary;
  return summary;
}

int Lines(const std::string& text, const std::string& start) {
  int n = 0;
  for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    if (at == 0 || text[at - 1] == '\n') n += 1;
  }
  return n;
}

struct PHASE_CASE {
  int32_t Id;
  const char* Class;
  int Bodies;
};

// Each phase alone for 700 frames, one after the other in one game.
void RunAlone(const std::vector<PHASE_CASE>& cases) {
  HeadlessGame game(HeadlessGame::StandIns);
  CHeadlessRunner& runner = game.Runner;
  for (const PHASE_CASE& c : cases) {
    SCOPED_TRACE(c.Id);
    const int32_t start = StartNextPhaseAtLevelTwo(runner, c.Id);
    ASSERT_GE(start, 0);
    runner.RunTo(start + 700);
    const std::string summary = Keep(runner, std::to_string(c.Id) + "_" + c.Class);
    EXPECT_NE(summary.find(std::string("phase ") + c.Class + " id " + std::to_string(c.Id)), std::string::npos)
        << summary;
    EXPECT_EQ(Lines(summary, "copy "), c.Bodies) << summary;
    EXPECT_GT(Game->BulletList->GetNumTask(), 0) << summary;
  }
}

TEST(LongSheepRunTest, FirstPhasesAloneMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  RunAlone({{192, "CBoss501", 0}, {193, "CBoss502", 0}, {194, "CBoss503", 0}, {195, "CBoss504", 0}});
}

TEST(LongSheepRunTest, MiddlePhasesAndOneCloneFightMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  RunAlone({{196, "CBoss505", 0}, {197, "CBoss506", 0}, {198, "CBoss521", 4}, {199, "CBoss508", 0}});
}

TEST(LongSheepRunTest, LastPhasesAndTheOtherCloneFightMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  RunAlone({{200, "CBoss520", 4}, {201, "CBoss510", 0}, {202, "CBoss506", 0}, {203, "CBoss506", 0}});
}

// Each fight with every phase beaten 400 frames after it was made, the ship invincible and at the bottom
// edge.
void PlayFight(const std::string& fight, const std::vector<int32_t>& expected) {
  HeadlessGame game(HeadlessGame::StandIns, BottomEdgePad());
  CHeadlessRunner& runner = game.Runner;
  ASSERT_TRUE(StartFight(runner, fight));
  std::vector<int32_t> ids;
  while (runner.GetFrame() < 2200) {
    runner.Step();
    const CBossControler* controler = FindEnemy<CBossControler>();
    if (!controler) break;
    const CBoss* phase = FindEnemy<CBoss>();
    if (phase && controler->PhaseFrames == 1) ids.push_back(phase->PhaseId);
    if (phase && controler->PhaseFrames == 300 && dynamic_cast<const CBossShpMain*>(phase)) {
      EXPECT_EQ(Lines(Keep(runner, fight + "_clones"), "copy "), 4);
    }
  }
  runner.RunTo(2200);
  EXPECT_EQ(ids, expected);
  const std::string summary = Keep(runner, fight);
  EXPECT_EQ(Lines(summary, "phase "), 0) << summary;
  EXPECT_EQ(Lines(summary, "copy "), 0) << summary;
  EXPECT_EQ(Lines(summary, "organiser "), 0) << summary;
  const CSaveData& save = *Game->GameSystem->SaveData;
  for (const int32_t id : expected) {
    EXPECT_EQ(save.GetState(id), 4) << id;
    EXPECT_EQ(save.GetCaptureCount(id), 1) << id;
  }
}

TEST(LongSheepFightTest, KayExtraFightPlaysToItsEnd) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFight("CBossControlerKE1a", {192, 193, 195, 198, 201});
}

TEST(LongSheepFightTest, CharExtraFightPlaysToItsEnd) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFight("CBossControlerCE1a", {193, 194, 196, 197, 200});
}

TEST(LongSheepFightTest, ArcExtraFightPlaysToItsEnd) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFight("CBossControlerAE1a", {192, 194, 195, 197, 199});
}

// Time runs out after 5000 frames: the phase ends as if beaten, clean, and nothing is left of the bonus.
TEST(LongSheepTimeOutTest, FiveThousandFramesEndTheCloneFight) {
  HeadlessGame game;
  CHeadlessRunner& runner = game.Runner;
  BOSS_RUN run;
  run.PhaseId = 200;
  run.Invincible = true;
  ASSERT_TRUE(runner.StartBossRun(run));
  runner.RunTo(5001);
  TaskHandle<CBoss> phase(FindEnemy<CBoss>());
  ASSERT_TRUE(phase.IsAlive());
  EXPECT_EQ(phase.Get()->HitPoints, CBossShpMain::SharedLife);
  runner.RunTo(5003);
  EXPECT_FALSE(phase.IsAlive());
  EXPECT_EQ(FindEnemy<CBossSheepCopy>(), nullptr);
  EXPECT_EQ(Game->GameSystem->GetBonus(), 0);
  EXPECT_EQ(Game->GameSystem->GetPhaseResult(), 0);
  EXPECT_FALSE(Game->GameSystem->IsBossAlive());
}

}  // namespace
