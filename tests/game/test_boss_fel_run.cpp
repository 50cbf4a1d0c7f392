// Fel's phases through the headless runner with the stand-in pictures: each of ids 224 to 233 alone at
// level 2 as practice mode plays it, captured mid-pattern (CBoss707 during a teleport's dissolve), and her
// three fights from start to end at level 2. Screenshots and summaries go to the test temp dir as
// fel_*.png and fel_*.txt. Also two phases that time out, run through their 5000 frames without pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/boss/boss_fel.h"
#include "game/boss/bosscontroler.h"
#include "game/core/item.h"
#include "game/core/system.h"
#include "test_boss_run_fixture.h"
#include "test_brakel_fixture.h"

namespace {

constexpr int ShotFrame = 400;
// CBoss707: the move (61 frames after the title), the wait (16), then 15 ticks of the teleport.
constexpr int DissolveFrame = 322;

void Keep(CHeadlessRunner& runner, const std::string& name) { KeepFrame(runner, "fel_" + name); }

TEST(LongFelRunTest, EachPhaseAloneMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  struct Case {
    int32_t Id;
    const char* Class;
    int Frame;
    int Bullets;  // at least this many in the bullet list
  };
  const std::vector<Case> cases = {
      {224, "CBoss701", ShotFrame, 1},     {225, "CBoss702", ShotFrame, 100},  {226, "CBoss703", ShotFrame, 10},
      {227, "CBoss704", ShotFrame, 20},    {228, "CBoss705", ShotFrame, 20},   {229, "CBoss707", DissolveFrame, 0},
      {230, "CBoss706", ShotFrame, 200},   {231, "CBoss708", ShotFrame, 100},  {232, "CBoss709", ShotFrame, 20},
      {233, "CBoss710", ShotFrame, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class);
    HeadlessGame game(HeadlessGame::StandIns);
    CHeadlessRunner& runner = game.Runner;
    BOSS_RUN run;
    run.PhaseId = c.Id;
    run.Level = 2;
    run.Invincible = true;
    ASSERT_TRUE(runner.StartBossRun(run));
    runner.RunTo(c.Frame);
    Keep(runner, c.Class);
    const std::string summary = runner.GetSummary();
    EXPECT_NE(summary.find("phase " + std::string(c.Class) + " id " + std::to_string(c.Id)), std::string::npos)
        << summary;
    EXPECT_GE(Game->BulletList->GetNumTask(), c.Bullets) << summary;
    const CBossFel* phase = FindEnemy<CBossFel>();
    ASSERT_NE(phase, nullptr);
    if (c.Id == 229) {
      EXPECT_EQ(phase->CurrentKind(), CBossFel::ActTeleport);
      EXPECT_GT(phase->Fade, 0.3f);
      EXPECT_LT(phase->Fade, 1.0f);
    }
  }
}

TEST(LongFelFightTest, KaysRoute) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFightAtLevelTwo("fel", "CBossControlerKE2a", {224, 225, 226, 227, 231, 229}, 2600);
}

TEST(LongFelFightTest, CharsRoute) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFightAtLevelTwo("fel", "CBossControlerCE2a", {226, 227, 228, 230, 231, 232}, 2600);
}

TEST(LongFelFightTest, ArcsRoute) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  PlayFightAtLevelTwo("fel", "CBossControlerAE2a", {224, 225, 228, 230, 231, 233}, 2600);
}

// Time runs out after 5000 frames: the phase ends as if beaten, clean, with nothing left of the bonus, and
// goes the next frame (it moves first and fires after).
TEST(LongFelTimeOutTest, FiveThousandFramesEndTheLasersAndTheTeleports) {
  for (const int32_t id : {224, 232}) {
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
    EXPECT_TRUE(Game->GameSystem->IsBossAlive());
    runner.RunTo(5002);
    ASSERT_TRUE(phase.IsAlive());
    EXPECT_FALSE(phase.Get()->Alive);
    EXPECT_EQ(Game->GameSystem->GetBonus(), 0);
    EXPECT_EQ(Game->GameSystem->GetPhaseResult(), 0);
    runner.RunTo(5003);  // settled by the practice runner
    EXPECT_FALSE(Game->GameSystem->IsBossAlive());
    EXPECT_FALSE(phase.IsAlive());
  }
}

}  // namespace
