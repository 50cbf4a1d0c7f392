// Kecha's and Gasper's phases through the headless runner with the stand-in pictures: each of ids 96 to 108
// and 128 to 137 alone at level 2 as practice mode plays it, captured mid-pattern (Kecha dashing or in her
// pose, Gasper casting with his summons about), and the six fights of the two bosses from start to end at
// level 2. Screenshots and summaries go to the test temp dir as kg_*.png and kg_*.txt. Also one phase of
// each family run out of time.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/boss/boss_gasper.h"
#include "game/boss/boss_kecha.h"
#include "game/boss/bosscontroler.h"
#include "game/core/system.h"
#include "test_boss_run_fixture.h"
#include "test_brakel_fixture.h"

namespace {

constexpr int TitleEnd = 240;

void Keep(CHeadlessRunner& runner, const std::string& name) { KeepFrame(runner, "kg_" + name); }

bool Has(const std::string& summary, const std::string& text) { return summary.find(text) != std::string::npos; }

constexpr int AnyKind = -1;

// Mid-pattern: Kecha in the action her phase fires in, Gasper 120 ticks into a cast.
bool MidPattern(const CBoss& phase, int kind) {
  if (phase.PhaseId < 128) return kind == AnyKind || phase.CurrentKind() == kind;
  return phase.CurrentKind() == CBossGasper::ActCast && phase.ActionClock >= 120;
}

TEST(LongKechaGasperRunTest, EachPhaseAloneMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  constexpr int Dash = CBossKecha::ActDash;
  constexpr int Pose = CBossKecha::ActPose;
  constexpr int Wait = CBossKecha::ActWait;
  struct Case {
    int32_t Id;
    const char* Class;
    int Kind;           // Kecha's action to be caught in
    bool Bullets;       // Kecha's bullets or Gasper's lasers on the field
    const char* Small;  // a class of summons on the field
  };
  const std::vector<Case> cases = {
      {96, "CBoss301", Dash, true, nullptr},     {97, "CBoss302", Dash, true, nullptr},
      {98, "CBoss303", Dash, true, nullptr},     {99, "CBoss304", Dash, true, nullptr},
      {100, "CBoss305", AnyKind, true, nullptr}, {101, "CBoss306", Wait, true, nullptr},
      {102, "CBoss307", Wait, true, nullptr},    {103, "CBoss308", Wait, true, nullptr},
      {104, "CBoss309", Wait, true, nullptr},    {105, "CBoss310", Pose, true, nullptr},
      {106, "CBoss311", Pose, true, nullptr},    {107, "CBoss312", Dash, true, nullptr},
      {108, "CBoss313", Dash, true, nullptr},    {128, "CBoss401", 0, false, "CEnemy05"},
      {129, "CBoss402", 0, false, "CEnemy05"},   {130, "CBoss403", 0, false, "CEnemy03"},
      {131, "CBoss404", 0, false, "CEnemy02"},   {132, "CBoss405", 0, false, "CEnemy01"},
      {133, "CBoss406", 0, false, "CEnemy02"},   {134, "CBoss407", 0, false, "CEnemy00"},
      {135, "CBoss408", 0, false, "CEnemy03"},   {136, "CBoss409", 0, false, "CEnemy04"},
      {137, "CBoss410", 0, true, nullptr},
  };
  HeadlessGame game(HeadlessGame::StandIns);
  CHeadlessRunner& runner = game.Runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class);
    const int32_t start = StartNextPhaseAtLevelTwo(runner, c.Id);
    ASSERT_GE(start, 0);
    runner.RunTo(start + TitleEnd + 60);
    const CBoss* phase = FindEnemy<CBoss>();
    ASSERT_NE(phase, nullptr);
    while (!MidPattern(*phase, c.Kind) || (c.Bullets && Game->BulletList->GetNumTask() == 0)) {
      runner.Step();
      ASSERT_LT(runner.GetFrame(), start + 1500);
    }
    Keep(runner, c.Class);
    const std::string summary = runner.GetSummary();
    EXPECT_TRUE(Has(summary, std::string("phase ") + c.Class + " id " + std::to_string(c.Id))) << summary;
    if (c.Small) {
      EXPECT_TRUE(Has(summary, std::string("small ") + c.Small + " ")) << summary;
    }
  }
}

// A whole fight at level 2, each phase beaten 400 frames after it was made, the ship invincible and at the
// bottom edge out of the way of the items.
struct FightCase {
  const char* Fight;
  int Frames;
  std::vector<int32_t> Ids;
};

// Named by its fight in the test list.
void PrintTo(const FightCase& c, std::ostream* os) { *os << c.Fight; }

class LongKechaGasperFightTest : public testing::TestWithParam<FightCase> {};

TEST_P(LongKechaGasperFightTest, PlaysToTheEndAtLevelTwo) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  const FightCase& c = GetParam();
  HeadlessGame game(HeadlessGame::StandIns, BottomEdgePad());
  CHeadlessRunner& runner = game.Runner;
  ASSERT_TRUE(StartFight(runner, c.Fight));
  std::vector<int32_t> ids;
  int32_t lastId = -1;
  int32_t madeAt = 0;
  while (runner.GetFrame() < c.Frames) {
    runner.Step();
    const CBoss* phase = FindEnemy<CBoss>();
    if (phase && phase->PhaseId != lastId) {
      ids.push_back(phase->PhaseId);
      lastId = phase->PhaseId;
      madeAt = runner.GetFrame();
    }
    // The second phase, well into its pattern.
    if (phase && ids.size() == 2 && runner.GetFrame() == madeAt + 300) Keep(runner, std::string(c.Fight) + "_second");
  }
  const std::string summary = runner.GetSummary();
  EXPECT_FALSE(Has(summary, "\nphase ")) << summary;
  EXPECT_FALSE(Has(summary, "\norganiser ")) << summary;
  EXPECT_EQ(ids, c.Ids);
  const CSaveData& save = *Game->GameSystem->SaveData;
  for (const int32_t id : c.Ids) {
    EXPECT_EQ(save.GetChallengeCount(id), 1) << id;
    EXPECT_EQ(save.GetCaptureCount(id), 1) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    LongFights, LongKechaGasperFightTest,
    testing::Values(FightCase{"CBossControlerKN4a", 3800, {98, 101, 102, 100, 106, 99, 105, 107, 104}},
                    FightCase{"CBossControlerCN1a", 2200, {98, 97, 108, 99, 96}},
                    FightCase{"CBossControlerAE3a", 2200, {101, 102, 105, 107, 103}},
                    FightCase{"CBossControlerKN2a", 3400, {128, 129, 130, 137, 131, 132, 133, 134}},
                    FightCase{"CBossControlerCN2a", 3400, {129, 130, 131, 135, 132, 133, 134, 137}},
                    FightCase{"CBossControlerAN1a", 2600, {128, 132, 135, 129, 133, 136}}),
    [](const testing::TestParamInfo<FightCase>& info) { return std::string(info.param.Fight).substr(14); });

// Time runs out after 5000 frames: the phase ends as if beaten, with nothing left of the bonus.
TEST(LongKechaGasperTimeOutTest, FiveThousandFramesEndTheSpawnersAndTheSummoner) {
  for (const int32_t id : {100, 128}) {
    SCOPED_TRACE(id);
    HeadlessGame game;
    CHeadlessRunner& runner = game.Runner;
    BOSS_RUN run;
    run.PhaseId = id;
    run.Invincible = true;
    ASSERT_TRUE(runner.StartBossRun(run));
    // Made in frame 2 with 5000 frames; both attack first, so they go in the frame the timer runs out.
    runner.RunTo(5001);
    TaskHandle<CBoss> phase(FindEnemy<CBoss>());
    ASSERT_TRUE(phase.IsAlive());
    EXPECT_TRUE(Game->GameSystem->IsBossAlive());
    runner.RunTo(5002);
    EXPECT_FALSE(phase.IsAlive());
    EXPECT_EQ(Game->GameSystem->GetBonus(), 0);
    runner.RunTo(5003);  // settled by the practice runner
    EXPECT_FALSE(Game->GameSystem->IsBossAlive());
  }
}

}  // namespace
