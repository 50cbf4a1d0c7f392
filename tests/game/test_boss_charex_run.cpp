// Char's extra form through the headless runner with the stand-in pictures: each of ids 160 to 174 alone at
// level 2 as practice mode plays it, caught mid-pattern, and the two fights that use them from start to end.
// Screenshots and summaries go to the test temp dir as charex_*.png and charex_*.txt. Also the time-out of
// a phase of 5000 frames beside one that runs by life alone.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/boss/boss_charex.h"
#include "game/boss/bosscontroler.h"
#include "game/core/item.h"
#include "game/core/system.h"
#include "test_boss_run_fixture.h"
#include "test_brakel_fixture.h"

namespace {

constexpr int TitleEnd = 240;

void Keep(CHeadlessRunner& runner, const std::string& name) { KeepFrame(runner, "charex_" + name); }

TEST(LongCharExRunTest, EachPhaseAloneMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  using B = CBossCharEx;
  constexpr uint8_t Any = 255;
  struct Case {
    int32_t Id;
    const char* Class;
    int Frame;     // after the phase was made
    uint8_t Kind;  // running then, or Any
    int Bullets;   // at least this many in the bullet list
  };
  const std::vector<Case> cases = {
      {160, "CBoss601", TitleEnd + 100, Any, 2},
      {161, "CBoss602", TitleEnd + 263, B::ActPoseA2, 20},
      {162, "CBoss615", TitleEnd + 100, Any, 36},
      {163, "CBoss604", TitleEnd + 130, Any, 50},
      {164, "CBoss605", TitleEnd + 300, Any, 100},
      {165, "CBoss606", TitleEnd + 150, Any, 3},
      {166, "CBoss607", TitleEnd + 100, Any, 10},
      {167, "CBoss611", TitleEnd + 160, Any, 100},
      {168, "CBoss616", TitleEnd + 150, B::ActPoseC2, 30},
      {169, "CBoss617", TitleEnd + 70, B::ActDash, 8},
      {170, "CBoss618", TitleEnd + 282, B::ActPoseB2, 20},
      {171, "CBoss619", TitleEnd + 282, B::ActPoseA2, 20},
      {172, "CBoss620", TitleEnd + 100, B::ActWait, 20},
      {173, "CBoss621", TitleEnd + 100, Any, 0},
      {174, "CBoss622", TitleEnd + 74, B::ActDash, 0},
  };
  HeadlessGame game(HeadlessGame::StandIns);
  CHeadlessRunner& runner = game.Runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class);
    const int32_t start = StartNextPhaseAtLevelTwo(runner, c.Id);
    ASSERT_GE(start, 0);
    runner.RunTo(start + c.Frame);
    Keep(runner, c.Class);
    const std::string summary = runner.GetSummary();
    EXPECT_NE(summary.find(std::string("phase ") + c.Class + " id " + std::to_string(c.Id)), std::string::npos)
        << summary;
    EXPECT_GE(Game->BulletList->GetNumTask(), c.Bullets) << summary;
    const CBossCharEx* phase = FindEnemy<CBossCharEx>();
    ASSERT_NE(phase, nullptr);
    if (c.Kind != Any) {
      EXPECT_EQ(phase->CurrentKind(), c.Kind);
    }
    EXPECT_NE(Game->CharacterPosition[2].X, 0);
  }
}

// A whole fight, each phase beaten 400 frames after it was made, the ship invincible at the bottom edge. The
// item that raises the level flies left from where a phase ended, at times into the ship: it is taken
// away as it appears.
void PlayFight(const char* fight, const std::vector<int32_t>& ids, int frames) {
  HeadlessGame game(HeadlessGame::StandIns, BottomEdgePad());
  CHeadlessRunner& runner = game.Runner;
  ASSERT_TRUE(StartFight(runner, fight));
  std::vector<int32_t> played;
  bool ended = false;
  while (runner.GetFrame() < frames) {
    runner.Step();
    RemoveLevelItems();
    const CBossControler* controler = FindEnemy<CBossControler>();
    if (!controler) {
      ended = true;
      break;
    }
    const CBoss* phase = FindEnemy<CBoss>();
    if (phase && controler->PhaseFrames == 1) played.push_back(phase->PhaseId);
    if (phase && controler->PhaseFrames == TitleEnd + 100) {
      Keep(runner, std::string(fight) + "_" + std::to_string(phase->PhaseId));
    }
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(played, ids);
  const std::string summary = runner.GetSummary();
  EXPECT_EQ(summary.find("phase "), std::string::npos) << summary;
  EXPECT_EQ(summary.find("organiser"), std::string::npos) << summary;
  EXPECT_EQ(Game->GameSystem->GetLevel(), 2);
  const CSaveData& save = *Game->GameSystem->SaveData;
  for (const int32_t id : ids) {
    EXPECT_EQ(save.GetCaptureCount(id), 1) << id;
    EXPECT_EQ(save.GetChallengeCount(id), 1) << id;
  }
}

TEST(LongCharExFightTest, KaysRouteStageFive) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFight("CBossControlerKN5b", {165, 163, 161, 169, 170, 171, 166, 160, 168, 172}, 4200);
}

TEST(LongCharExFightTest, ArcsRouteStageFour) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFight("CBossControlerAN4b", {166, 164, 173, 165, 160, 174, 163, 169, 162, 168, 167}, 4600);
}

// Time runs out after 5000 frames: the phase goes in that frame, nothing left of the bonus. The spiral
// phase, with its limit of 99999, is still there.
TEST(LongCharExTimeOutTest, FiveThousandFramesEndTheCarriersNotTheSpiral) {
  for (const int32_t id : {160, 167}) {
    SCOPED_TRACE(id);
    HeadlessGame game;
    CHeadlessRunner& runner = game.Runner;
    BOSS_RUN run;
    run.PhaseId = id;
    run.Invincible = true;
    ASSERT_TRUE(runner.StartBossRun(run));
    runner.RunTo(5001);
    TaskHandle<CBoss> phase(FindEnemy<CBoss>());
    ASSERT_TRUE(phase.IsAlive());
    runner.RunTo(5002);
    if (id == 167) {
      EXPECT_TRUE(phase.IsAlive());
      EXPECT_GT(Game->GameSystem->GetBonus(), 0);
      continue;
    }
    EXPECT_FALSE(phase.IsAlive());
    EXPECT_EQ(Game->GameSystem->GetBonus(), 0);
    EXPECT_EQ(Game->GameSystem->GetPhaseResult(), 0);
    runner.RunTo(5003);
    EXPECT_FALSE(Game->GameSystem->IsBossAlive());
  }
}

}  // namespace
