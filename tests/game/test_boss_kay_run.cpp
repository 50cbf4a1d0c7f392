// Kay's phases through the headless runner with the stand-in pictures: each of ids 0 to 15 alone at level
// 2 (and the rings at level 4) as practice mode plays it, captured mid-pattern, and her three fights
// from start to end at level 2. Screenshots and summaries go to the test temp dir as kay_*.png and
// kay_*.txt. Also two phases that time out, run through their 5000 frames without pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/boss/boss_kay.h"
#include "game/boss/bosscontroler.h"
#include "game/core/item.h"
#include "game/core/system.h"
#include "test_boss_run_fixture.h"
#include "test_brakel_fixture.h"

namespace {

// Past the title and the first group's move: mid-pattern for most phases.
constexpr int ShotFrame = 400;
// The rings leave 120 ticks after the burst and take 360 to reach their speed: split apart by then.
constexpr int RingFrame = 560;

void Keep(CHeadlessRunner& runner, const std::string& name) { KeepFrame(runner, "kay_" + name); }

TEST(LongKayRunTest, EachPhaseAloneMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  struct Case {
    int32_t Id;
    int Level;
    int Frame;
    int Bullets;  // at least this many in the bullet list
  };
  std::vector<Case> cases;
  for (int32_t id = 0; id < 16; ++id) cases.push_back({id, 2, id >= 14 ? RingFrame : ShotFrame, 1});
  cases.push_back({14, 4, RingFrame, 1000});
  for (const Case& c : cases) {
    const std::string name = "CBoss" + std::string(c.Id + 1 < 10 ? "00" : "0") + std::to_string(c.Id + 1);
    SCOPED_TRACE(name + " level " + std::to_string(c.Level));
    HeadlessGame game(HeadlessGame::StandIns);
    CHeadlessRunner& runner = game.Runner;
    BOSS_RUN run;
    run.PhaseId = c.Id;
    run.Level = c.Level;
    run.Invincible = true;
    ASSERT_TRUE(runner.StartBossRun(run));
    runner.RunTo(c.Frame);
    Keep(runner, name + (c.Level == 2 ? "" : "_level" + std::to_string(c.Level)));
    const std::string summary = runner.GetSummary();
    EXPECT_NE(summary.find("phase " + name + " id " + std::to_string(c.Id)), std::string::npos) << summary;
    EXPECT_GE(Game->BulletList->GetNumTask(), c.Bullets) << summary;
    const CBossKay* phase = FindEnemy<CBossKay>();
    ASSERT_NE(phase, nullptr);
    // Published as the frame began: a move (a dash at most 25 pixels a frame) has carried her on since.
    EXPECT_NEAR(Game->CharacterPosition[0].X, phase->X, 25);
    EXPECT_NEAR(Game->CharacterPosition[0].Y, phase->Y, 25);
  }
}

TEST(LongKayFightTest, CharsRouteStageFour) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFightAtLevelTwo("kay", "CBossControlerCN4b", {1, 9, 8, 11, 6, 15, 4, 5}, 3400);
}

TEST(LongKayFightTest, ArcsRouteStageTwo) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFightAtLevelTwo("kay", "CBossControlerAN2a", {2, 0, 3, 10, 7, 13}, 2600);
}

TEST(LongKayFightTest, ArcsRouteStageFour) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFightAtLevelTwo("kay", "CBossControlerAN4a", {8, 11, 12, 4, 15, 1, 14}, 3000);
}

// Time runs out after 5000 frames: the phase goes in that frame (it fires first, then its family Move
// ends it), clean, and nothing is left of the bonus.
TEST(LongKayTimeOutTest, FiveThousandFramesEndTheStreamAndTheStreaks) {
  for (const int32_t id : {0, 12}) {
    SCOPED_TRACE(id);
    HeadlessGame game;
    CHeadlessRunner& runner = game.Runner;
    BOSS_RUN run;
    run.PhaseId = id;
    run.Invincible = true;
    ASSERT_TRUE(runner.StartBossRun(run));
    // Made in frame 2 with 5000 frames; the timer is out after frame 5001, and the phase ends in 5002.
    runner.RunTo(5001);
    TaskHandle<CBoss> phase(FindEnemy<CBoss>());
    ASSERT_TRUE(phase.IsAlive());
    EXPECT_EQ(phase.Get()->HitPoints, 1500);
    runner.RunTo(5002);
    EXPECT_FALSE(phase.IsAlive());
    EXPECT_EQ(Game->GameSystem->GetBonus(), 0);
    EXPECT_EQ(Game->GameSystem->GetPhaseResult(), 0);
    runner.RunTo(5003);  // settled by the practice runner
    EXPECT_FALSE(Game->GameSystem->IsBossAlive());
  }
}

}  // namespace
