// Enemy-wave timelines: the one-shot event tests on the game-tick clock, the lifetime, full lists, and each
// of the ten timelines counted out move by move against its outline. The timeline is moved by hand, so the
// enemies it makes stay where they were made, in creation order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/core/timecontroler.h"
#include "game/enemy/enemies_00_04.h"
#include "game/enemy/enemies_05_09.h"
#include "game/enemy/small_enemy.h"
#include "game/flow/wave.h"
#include "test_brakel_fixture.h"
#include "tools/headless/headless.h"

namespace {

// One enemy as the timeline made it: the move that made it, its class, type and place.
struct MADE {
  int32_t Move;
  std::string Class;
  int32_t Type;
  float X;
  float Y;
};

// A timeline of the test's own events.
class CTestWave : public CScenarioEControler {
 public:
  CTestWave(int32_t lifetime, const std::vector<WAVE_EVENT>& events) : CScenarioEControler(lifetime), Events(events) {}
  bool Move() override { return RunWaveEvents(*this, Events); }
  // Held outside the task's slot: the test keeps the vector alive while the timeline lives.
  const std::vector<WAVE_EVENT>& Events;
};

// The class of a small enemy a timeline makes.
std::string WaveClass(const CTask& task) {
  if (typeid(task) == typeid(CEnemy00)) return "CEnemy00";
  if (typeid(task) == typeid(CEnemy01)) return "CEnemy01";
  if (typeid(task) == typeid(CEnemy02)) return "CEnemy02";
  if (typeid(task) == typeid(CEnemy03)) return "CEnemy03";
  if (typeid(task) == typeid(CEnemy04)) return "CEnemy04";
  if (typeid(task) == typeid(CEnemy06)) return "CEnemy06";
  if (typeid(task) == typeid(CEnemy08)) return "CEnemy08";
  return "other";
}

WAVE_EVENT Drop(int32_t tick, int32_t type, float x) {
  return {.Tick = tick, .Spawns = {{.Class = WAVE_CLASS::Enemy03, .Type = type, .X = x, .Angle = 0.25f, .Speed = 1.5f}}};
}

class WaveTest : public testing::Test {
 protected:
  void SetUp() override {
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
    Game->EnemyList->DeleteAll();
    Game->TimeControler->SetLock(0);
  }
  void TearDown() override { Game->TimeControler->SetLock(0); }

  // Moves the timeline until it ends or `moves` moves have run, logging each enemy it makes; the number of
  // the move that ended it, or 0.
  int32_t MoveOut(CScenarioEControler* wave, int32_t moves) {
    for (int32_t move = 1; move <= moves; ++move) {
      const bool alive = wave->Move();
      CTaskIterator it(Game->EnemyList.get());
      int index = 0;
      while (it.HasNext()) {
        const auto* enemy = static_cast<const CSmallEnemy*>(static_cast<CMover*>(it.Next()));
        if (index++ < int(Made.size())) continue;
        // The column enemy keeps its type in a field of its own.
        const auto* column = dynamic_cast<const CEnemy08*>(enemy);
        Made.push_back({move, WaveClass(*enemy), column ? column->Type : enemy->EnemyType, enemy->X, enemy->Y});
      }
      TestsPerMove = wave->EventIndex;
      if (!alive) {
        delete wave;
        return move;
      }
    }
    return 0;
  }

  HeadlessGame Run;
  std::vector<MADE> Made;
  int32_t TestsPerMove = 0;
};

std::vector<int32_t> Moves(const std::vector<MADE>& made) {
  std::vector<int32_t> moves;
  for (const MADE& m : made) moves.push_back(m.Move);
  return moves;
}

// An event of tick t fires in the (6t + 1)-th move at normal speed, at the same clock when time is slowed;
// events of one tick fire in list order, an event written after later ones at its own tick, an event past
// the lifetime never. The timeline ends in its 6L-th move (12L-th slowed).
TEST_F(WaveTest, EventsFireOnceOnTheirTickAndTheLifetimeEndsTheTimeline) {
  const std::vector<WAVE_EVENT> events = {Drop(50, 0, 440), Drop(50, 1, 480), Drop(10, 2, 520), Drop(601, 0, 560)};
  for (const bool slowed : {false, true}) {
    SCOPED_TRACE(slowed ? "slowed" : "normal");
    Game->EnemyList->DeleteAll();
    Made.clear();
    if (slowed) {
      // The step is taken from the lock in the game's next frame.
      Game->TimeControler->SetLock(100000);
      Run.Runner.Step();
    }
    const int32_t factor = slowed ? 2 : 1;
    EXPECT_EQ(MoveOut(new CTestWave(600, events), 8000), 3600 * factor);
    EXPECT_EQ(Moves(Made), (std::vector<int32_t>{60 * factor + 1, 300 * factor + 1, 300 * factor + 1}));
    ASSERT_EQ(Made.size(), 3u);
    EXPECT_EQ(Made[0].Type, 2);
    EXPECT_EQ(Made[1].Type, 0);
    EXPECT_EQ(Made[2].Type, 1);
    EXPECT_EQ(TestsPerMove, 4);
  }
}

// A paused game moves no scenario task: neither clock advances.
TEST_F(WaveTest, APausedGameMovesNeitherClock) {
  auto* wave = new CScenarioEControlerSkyN02(600);
  Run.Runner.Step();
  EXPECT_EQ(wave->Clock, 2);
  EXPECT_EQ(wave->LifeClock, 2);
  Game->Paused = 1;
  Run.Runner.RunTo(Run.Runner.GetFrame() + 10);
  EXPECT_EQ(wave->Clock, 2);
  EXPECT_EQ(wave->LifeClock, 2);
  Game->Paused = 0;
}

// With one slot left the first runner of a pair is made and the second lost, its draw still taken; the
// lost enemy is not made later.
TEST_F(WaveTest, AFullEnemyListLosesTheSecondRunnerWithoutShiftingTheDraws) {
  const std::vector<WAVE_EVENT> events = {
      {.Tick = 1,
       .Spawns = {{.Class = WAVE_CLASS::Enemy04, .X = 900, .Y = 440, .Random = WAVE_RANDOM::Y, .Span = 16},
                  {.Class = WAVE_CLASS::Enemy04, .X = 950, .Y = 440, .Random = WAVE_RANDOM::Y, .Span = 16}}},
      {.Tick = 2, .Spawns = {{.Class = WAVE_CLASS::Enemy02, .X = 800, .Y = 60, .Random = WAVE_RANDOM::Y, .Span = 360}}}};
  std::vector<CMover*> filler;
  while (Game->EnemyList->GetNumFreeTask() > 1) filler.push_back(new CEnemy03(0, 0, 0, 0, 0, 0, 0));
  CRandom replay = Game->Rng;
  const float first = Random(replay);
  const float second = Random(replay);
  const float third = Random(replay);
  const uint64_t draws = Game->Rng.DrawCount();
  auto* wave = new CTestWave(600, events);
  for (int i = 0; i < 7; ++i) wave->Move();
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 2);
  EXPECT_EQ(Game->EnemyList->GetNumFreeTask(), 0);
  CMover* runner = nullptr;
  CTaskIterator it(Game->EnemyList.get());
  while (it.HasNext()) runner = static_cast<CMover*>(it.Next());
  EXPECT_EQ(runner->X, 900);
  EXPECT_FLOAT_EQ(runner->Y, 440 + 16 * first);
  (void)second;
  // Room again: the lost runner stays lost, the next event draws the third number.
  delete filler.back();
  for (int i = 0; i < 12; ++i) wave->Move();
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 3);
  CTaskIterator again(Game->EnemyList.get());
  CMover* last = nullptr;
  while (again.HasNext()) last = static_cast<CMover*>(again.Next());
  EXPECT_EQ(last->X, 800);
  EXPECT_FLOAT_EQ(last->Y, 60 + 360 * third);
  delete wave;
}

struct TIMELINE_CASE {
  const char* Name;
  int32_t Tests;
  size_t Enemies;
  MADE First;
  int32_t LastMove;
  // A sample event beyond the first: the n-th enemy made.
  size_t SampleIndex;
  MADE Sample;
};

// Each timeline with lifetime 600 at normal speed: tests per move, enemies in all, the first and a sample
// enemy with their moves and places, the move of the last enemy, the end in the 3600th move; every drawn
// coordinate is the generator's next number, in creation order, within its range.
TEST_F(WaveTest, EachTimelineFollowsItsOutline) {
  const TIMELINE_CASE cases[] = {
      {"CScenarioEControlerOsheN01", 50, 68, {301, "CEnemy03", 0, 440, 0}, 3361, 54, {2041, "CEnemy03", 3, 500, 0}},
      {"CScenarioEControlerCahaN01", 50, 68, {181, "CEnemy03", 0, 440, 0}, 3181, 18, {781, "CEnemy00", 0, 1000, 100}},
      {"CScenarioEControlerOsheR01", 68, 101, {301, "CEnemy03", 0, 400, 0}, 3361, 18, {901, "CEnemy04", 0, 900, 0}},
      {"CScenarioEControlerCahaR01", 68, 101, {181, "CEnemy03", 0, 440, 0}, 3301, 29, {781, "CEnemy00", 0, 1000, 240}},
      {"CScenarioEControlerNaskN01", 53, 72, {301, "CEnemy00", 0, 1000, 100}, 2971, 36, {1981, "CEnemy02", 4, 0, 500}},
      {"CScenarioEControlerNaskR01", 69, 99, {301, "CEnemy00", 0, 1000, 100}, 2971, 3, {361, "CEnemy00", 1, 1000, 60}},
      {"CScenarioEControlerSkyN01", 57, 58, {301, "CEnemy03", 0, 600, 0}, 3259, 40, {2305, "CEnemy08", 1, 800, 380}},
      {"CScenarioEControlerSkyR01", 79, 80, {301, "CEnemy03", 0, 600, 0}, 3223, 4, {373, "CEnemy03", 1, 600, 600}},
      {"CScenarioEControlerSkyN02", 0, 0, {}, 0, 0, {}},
      {"CScenarioEControlerSkyR02", 0, 0, {}, 0, 0, {}},
  };
  for (const TIMELINE_CASE& c : cases) {
    SCOPED_TRACE(c.Name);
    Game->EnemyList->DeleteAll();
    Made.clear();
    CRandom replay = Game->Rng;
    const WAVE_TIMELINE_ROW* row = FindWaveTimeline(c.Name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(MoveOut(row->Make(600), 4000), 3600);
    EXPECT_EQ(TestsPerMove, c.Tests);
    ASSERT_EQ(Made.size(), c.Enemies);
    if (Made.empty()) continue;
    const auto expect = [](const MADE& got, const MADE& want) {
      EXPECT_EQ(got.Move, want.Move);
      EXPECT_EQ(got.Class, want.Class);
      EXPECT_EQ(got.Type, want.Type);
      // A drawn coordinate is written as 0 in the table.
      if (want.X != 0) {
        EXPECT_FLOAT_EQ(got.X, want.X);
      }
      if (want.Y != 0 || want.Class == "CEnemy03") {
        EXPECT_FLOAT_EQ(got.Y, want.Y);
      }
    };
    expect(Made.front(), c.First);
    expect(Made[c.SampleIndex], c.Sample);
    EXPECT_EQ(Made.back().Move, c.LastMove);
    for (const MADE& m : Made) {
      SCOPED_TRACE(testing::Message() << m.Class << " at move " << m.Move);
      if (m.Class == "CEnemy04") {
        EXPECT_FLOAT_EQ(m.Y, 440 + 16 * Random(replay));
      } else if ((m.Class == "CEnemy02" || m.Class == "CEnemy01") && m.Y == 500) {
        EXPECT_FLOAT_EQ(m.X, 400 + 160 * Random(replay));
      } else if (m.Class == "CEnemy02" && m.X == 800 && m.Type != 3) {
        EXPECT_FLOAT_EQ(m.Y, 60 + 360 * Random(replay));
      }
    }
    EXPECT_EQ(replay.DrawCount(), Game->Rng.DrawCount());
  }
}

// Two row enemies share ticks 314 and 318 in the dense Caha timeline: type 1 then type 2 at (800, 360).
TEST_F(WaveTest, SharedTicksFireInListOrder) {
  MoveOut(FindWaveTimeline("CScenarioEControlerCahaR01")->Make(600), 3600);
  std::vector<int32_t> types;
  for (const MADE& m : Made) {
    if (m.Class == "CEnemy01" && m.Move == 6 * 314 + 1) types.push_back(m.Type);
  }
  EXPECT_EQ(types, (std::vector<int32_t>{1, 2}));
}

// Through the runner: the crossing pairs of the Nask timeline in flight and its line in the summary.
TEST(LongWave, NaskTimelineOnThePlayField) {
  if (!std::filesystem::exists(GetProgramFolder() + "files/DAT/TX_9107")) GTEST_SKIP() << "no stand-ins";
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  runner.GetGame().Invincible = 1;
  runner.StartPlayField(0);
  ASSERT_TRUE(runner.StartWave("CScenarioEControlerNaskR01"));
  EXPECT_FALSE(runner.StartWave("CScenarioEControlerNope"));
  runner.RunTo(1300);
  const std::string summary = runner.GetSummary();
  EXPECT_NE(summary.find("wave CScenarioEControlerNaskR01 clock 2598\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("small CEnemy03 "), std::string::npos) << summary;
}

}  // namespace
