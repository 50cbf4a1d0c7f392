/*
 * Tests CPlayState against a FakeHost that records sounds and dim requests, with a fresh temporary
 * directory holding the save file. The cases cover lives and bombs loaded from the save,
 * rate-scaled scoring capped at 2000000000, extra lives, bombs, levels, credits, the boss-phase
 * timer and its bonus drain, high scores clamped per route, per-level clear tallies, and
 * CGameSystem living as a task in CSystem::List. Each CPlayState reads its save from Dir when
 * constructed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "game/core/playstate.h"
#include "game/core/system.h"

namespace {

// GetGameStep answers with Step, 2 unless a test changes it. Sound numbers and (length, hold) dim
// pairs are appended in call order.
struct FakeHost : IPlayStateHost {
  int GetGameStep() override { return Step; }
  void PlaySound(int number) override { Sounds.push_back(number); }
  void DimScreen(int length, int hold) override { Dims.emplace_back(length, hold); }

  int Step = 2;
  std::vector<int> Sounds;
  std::vector<std::pair<int, int>> Dims;
};

class PlayStateTest : public testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX in place. Dir ends in '/' because CPlayState is given only the
  // directory. TearDown removes vurna.dat before rmdir, which fails on a non-empty directory.
  void SetUp() override {
    std::string pattern = testing::TempDir() + "playstateXXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Dir = pattern + "/";
  }
  void TearDown() override {
    ::unlink((Dir + "vurna.dat").c_str());
    ::rmdir(Dir.c_str());
  }

  std::string Dir;
  FakeHost Host;
};

}  // namespace

TEST_F(PlayStateTest, NewPlayStateTakesLivesAndBombsFromTheSave) {
  {
    CPlayState p(Host, Dir);
    EXPECT_EQ(p.GetLevel(), 1);
    EXPECT_EQ(p.GetCredits(), 3);
    EXPECT_EQ(p.GetNextExtend(), 500000);
    EXPECT_EQ(p.GetLives(), 3);
    EXPECT_EQ(p.GetBombs(), 2);
    EXPECT_EQ(p.GetScore(), 0);
    EXPECT_EQ(p.GetRate(), 0);
    EXPECT_EQ(p.GetBonus(), 0);
    EXPECT_FALSE(p.IsHudShown());
    p.SaveData->Header.Lives = 5;
    p.SaveData->Header.Bombs = 0;
    // The second CPlayState below reads these saved values.
    ASSERT_TRUE(p.SaveData->Save());
  }
  CPlayState p(Host, Dir);
  EXPECT_EQ(p.GetLives(), 5);
  EXPECT_EQ(p.GetBombs(), 0);
  // StartPlay retakes lives from the save header, so the 4 added lives are dropped and the count
  // returns to 1.
  p.SaveData->Header.Lives = 1;
  p.AddLives(4);
  p.StartPlay();
  EXPECT_EQ(p.GetLives(), 1);
}

TEST_F(PlayStateTest, ScoreGainsFollowTheRateAndTheCap) {
  struct Case {
    const char* Name;
    int32_t Rate;
    int32_t Score;
    int32_t HiScore;
    int32_t Points;
    int32_t WantScore;
    int32_t WantHiScore;
  };
  // The gain is Points × (1 + Rate / 1000) in single precision, truncated. At rate 10 the factor
  // is just below 1.01, so 100 → 100.99999 → 100 and 10000 → 10099. Score and high score are both
  // held at 2000000000, and the high score moves only when passed.
  const Case cases[] = {
      {"rate 0", 0, 0, 0, 100, 100, 100},
      {"rate 1000 doubles", 1000, 0, 0, 100, 200, 200},
      {"single-precision factor just below 1.01", 10, 0, 0, 100, 100, 100},
      {"large gain at rate 10", 10, 0, 0, 10000, 10099, 10099},
      {"rate 7 on a bonus", 7, 0, 0, 1000000, 1006999, 1006999},
      {"high score only when passed", 0, 50, 1000, 100, 150, 1000},
      {"negative points", 0, 1000, 1000, -500, 500, 1000},
      {"cap", 0, 1999999950, 0, 100, 2000000000, 2000000000},
      {"sum past 32 bits is capped, not wrapped", 0, 1900000000, 1900000000, 300000000, 2000000000,
       2000000000},
      {"gain past 32 bits is capped", 1000, 0, 5000, 2000000000, 2000000000, 2000000000},
      {"huge rate", 2000000, 10, 0, 1500000, 2000000000, 2000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CPlayState p(Host, Dir);
    p.AddRate(c.Rate);
    p.SetScore(c.Score);
    p.SetHiScore(c.HiScore);
    p.AddScore(c.Points);
    EXPECT_EQ(p.GetScore(), c.WantScore);
    EXPECT_EQ(p.GetHiScore(), c.WantHiScore);
  }

  CPlayState p(Host, Dir);
  // SetScore clamps too and lifts the high score with it.
  p.SetScore(2100000000);
  EXPECT_EQ(p.GetScore(), 2000000000);
  EXPECT_EQ(p.GetHiScore(), 2000000000);
  p.AddRate(7);
  // Halving truncates: 7 → 3.
  p.HalveRate();
  EXPECT_EQ(p.GetRate(), 3);
}

// A life is granted only when the score is strictly past NextExtend. Each grant plays
// EXTRA_LIFE_SOUND.
TEST_F(PlayStateTest, ExtraLivesOnePerFrameUpToFour) {
  CPlayState p(Host, Dir);
  p.SetScore(500000);
  p.Update();
  EXPECT_EQ(p.GetLives(), 3);  // equal is not past

  p.SetScore(500001);
  p.Update();
  EXPECT_EQ(p.GetLives(), 4);
  EXPECT_EQ(Host.Sounds, std::vector<int>{EXTRA_LIFE_SOUND});
  EXPECT_EQ(p.GetNextExtend(), 1000000);

  // Past three thresholds at once: one life per frame.
  p.SetScore(7000000);
  // Even with the score past several thresholds, lives rise one per Update and stop at 7.
  // NextExtend ends at 8000000, a score of 9000000 gives nothing, and four sounds are heard in
  // all.
  std::vector<int> lives;
  for (int i = 0; i < 4; ++i) {
    p.Update();
    lives.push_back(p.GetLives());
  }
  EXPECT_EQ(lives, (std::vector<int>{5, 6, 7, 7}));
  EXPECT_EQ(p.GetNextExtend(), 8000000);
  p.SetScore(9000000);
  p.Update();
  EXPECT_EQ(p.GetLives(), 7);
  EXPECT_EQ(Host.Sounds.size(), 4u);

  // StartPlay resets the score and the first threshold.
  p.StartPlay();
  EXPECT_EQ(p.GetNextExtend(), 500000);
  EXPECT_EQ(p.GetScore(), 0);
}

// UseBomb takes a bomb, zeroes the bonus, starts the 300-frame timer set by SetBombTime and marks
// the phase result 1. Only the second bomb of a phase lowers the level. Bombs are not held at
// zero: three from 2 leave -1.
TEST_F(PlayStateTest, LivesBombsAndLevel) {
  CPlayState p(Host, Dir);
  p.SetBombTime(300);
  p.StartBossPhase(600, 100000, 9);
  EXPECT_EQ(p.GetPhaseResult(), 0);

  p.UseBomb();
  EXPECT_EQ(p.GetBombs(), 1);
  EXPECT_EQ(p.GetBonus(), 0);
  EXPECT_TRUE(p.IsBombActive());
  EXPECT_EQ(p.BombTimer, 300);
  EXPECT_EQ(p.GetLevel(), 1);
  EXPECT_EQ(p.GetPhaseResult(), 1);
  p.UseBomb();
  EXPECT_EQ(p.GetLevel(), 0);  // the second bomb of a phase
  p.SetLevel(2);
  p.UseBomb();
  EXPECT_EQ(p.GetLevel(), 2);  // the third does not
  EXPECT_EQ(p.GetBombs(), -1);

  // The bomb timer counts frames whatever the game step.
  Host.Step = 1;
  for (int i = 0; i < 299; ++i) p.Update();
  EXPECT_EQ(p.BombTimer, 1);
  p.ShortenBomb();
  EXPECT_EQ(p.BombTimer, 30);
  for (int i = 0; i < 30; ++i) p.Update();
  EXPECT_FALSE(p.IsBombActive());
  p.ShortenBomb();
  EXPECT_EQ(p.BombTimer, 0);

  // LoseLife takes a life, sets the level to 1 from 2 and marks the phase result 2.
  p.LoseLife();
  EXPECT_EQ(p.GetLives(), 2);
  EXPECT_EQ(p.GetLevel(), 1);
  EXPECT_EQ(p.GetPhaseResult(), 2);
  EXPECT_FALSE(p.IsOutOfLives());

  // While the level is locked, bombs and deaths leave it at 1. LevelDown stops at 0 and LevelUp at
  // 4, but SetLevel can go past that to 9.
  p.SetLevelLock();
  p.StartBossPhase(600, 100000, 10);
  p.UseBomb();
  p.UseBomb();
  p.LoseLife();
  p.LoseLife();
  EXPECT_EQ(p.GetLevel(), 1);
  EXPECT_TRUE(p.IsOutOfLives());
  p.ClearLevelLock();
  p.LevelDown();
  p.LevelDown();
  EXPECT_EQ(p.GetLevel(), 0);
  for (int i = 0; i < 6; ++i) p.LevelUp();
  EXPECT_EQ(p.GetLevel(), 4);
  p.SetLevel(9);
  EXPECT_EQ(p.GetLevel(), 9);

  // Neither adds with a cap: lives go from 0 to 100, and bombs from -3 to 97.
  p.AddLives(100);
  p.AddBombs(100);
  EXPECT_EQ(p.GetLives(), 100);
  EXPECT_EQ(p.GetBombs(), 97);
  p.ClearBombs();
  EXPECT_EQ(p.GetBombs(), 0);
}

TEST_F(PlayStateTest, ContinuesStopAtZero) {
  CPlayState p(Host, Dir);
  std::vector<int> credits;
  for (int i = 0; i < 5; ++i) {
    p.UseCredit();
    credits.push_back(p.GetCredits());
  }
  // Three credits, never below zero.
  EXPECT_EQ(credits, (std::vector<int>{2, 1, 0, 0, 0}));
}

TEST_F(PlayStateTest, BonusByLevelAndItsDrain) {
  struct Case {
    int Level;
    int32_t Bonus;
    int32_t Step;
  };
  // Level scales the 1000000 bonus by half, one, two, three and one again. The drain per Update is
  // the scaled bonus divided by twice the frame count, truncated: 2000000 / 7200 → 277, 500000 /
  // 7200 → 69.
  const Case cases[] = {{0, 500000, 69}, {1, 1000000, 138}, {2, 2000000, 277}, {3, 3000000, 416}, {4, 1000000, 138}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Level);
    CPlayState p(Host, Dir);
    p.SetLevel(c.Level);
    p.SetBonus(1000000, 3600);
    EXPECT_EQ(p.GetBonus(), c.Bonus);
    p.Update();
    EXPECT_EQ(p.GetBonus(), c.Bonus - c.Step);
    // No frame count: the bonus is set, the drain keeps its step.
    p.SetBonus(1000000, 0);
    p.Update();
    EXPECT_EQ(p.GetBonus(), c.Bonus - c.Step);
  }

  CPlayState p(Host, Dir);
  // Starting a boss phase asks the host for one dim of 60 frames held for 240. Ten updates use up
  // the 10-frame timer and drain 1000 by 50 a frame to 500.
  p.StartBossPhase(10, 1000, 42);
  EXPECT_EQ(Host.Dims, (std::vector<std::pair<int, int>>{{60, 240}}));
  EXPECT_EQ(p.GetPhaseId(), 42);
  EXPECT_TRUE(p.HasTime());
  EXPECT_FALSE(p.InBossTitle());
  for (int i = 0; i < 10; ++i) p.Update();
  EXPECT_FALSE(p.HasTime());
  EXPECT_EQ(p.GetTimer(), 0);
  EXPECT_EQ(p.GetPhaseFrames(), 10);
  EXPECT_TRUE(p.InBossTitle());
  EXPECT_EQ(p.GetBonus(), 500);
  p.Update();  // one frame after the limit the bonus is gone
  EXPECT_EQ(p.GetBonus(), 0);
  EXPECT_EQ(p.GetPhaseFrames(), 10);

  p.StartBossPhase(600, 1000, 43);
  // EndBossPhase banks the bonus at the rate: 1000 × 2 gives 2000, then clears the bonus and the
  // timer.
  p.AddRate(1000);
  p.EndBossPhase();
  EXPECT_EQ(p.GetScore(), 2000);
  EXPECT_EQ(p.GetBonus(), 0);
  EXPECT_FALSE(p.HasTime());
}

TEST_F(PlayStateTest, HighScoresFromTheSaveAreClamped) {
  CPlayState p(Host, Dir);
  p.SaveData->Header.HiScore[0] = 0;
  p.SaveData->Header.HiScore[1] = 2100000000;
  p.SaveData->Header.HiScore[2] = 54321;
  // Loaded high scores are raised to at least 1000 and held at 2000000000. Routes outside the
  // table, such as -1 and 6, load 1000.
  const std::pair<int, int32_t> cases[] = {{0, 1000}, {1, 2000000000}, {2, 54321}, {-1, 1000}, {6, 1000}};
  for (const auto& [route, want] : cases) {
    p.LoadHiScore(route);
    EXPECT_EQ(p.GetHiScore(), want) << "route " << route;
  }
  p.SetHiScore(777);
  p.StoreHiScore(3);
  p.StoreHiScore(6);
  EXPECT_EQ(p.SaveData->Header.HiScore[3], 777);

  // A stored best score of -5 also loads as 1000.
  p.SaveData->SetBestScore(200, -5);
  p.LoadBestScore(200);
  EXPECT_EQ(p.GetHiScore(), 1000);
  p.SetHiScore(88888);
  p.StoreBestScore(200);
  EXPECT_EQ(p.SaveData->GetBestScore(200), 88888);
}

TEST_F(PlayStateTest, PhaseTallies) {
  CPlayState p(Host, Dir);
  // CountClear gathers counts per level, and levels 5 and -1 fall outside NUM_LEVELS. Each
  // AddLevelCounts adds the gathered counts to the totals, so two calls give level 2 four and
  // level 4 two. ClearLevelCounts leaves the totals untouched, StartPlay zeroes them, and
  // out-of-range queries give 0.
  p.CountClear(2);
  p.CountClear(2);
  p.CountClear(4);
  p.CountClear(5);
  p.CountClear(-1);
  p.AddLevelCounts();
  p.AddLevelCounts();
  const int want[NUM_LEVELS] = {0, 0, 4, 0, 2};
  for (int level = 0; level < NUM_LEVELS; ++level) EXPECT_EQ(p.GetTotalCount(level), want[level]);
  EXPECT_EQ(p.GetTotalCount(-1), 0);
  EXPECT_EQ(p.GetTotalCount(NUM_LEVELS), 0);
  p.ClearLevelCounts();
  p.AddLevelCounts();
  EXPECT_EQ(p.GetTotalCount(2), 4);
  p.StartPlay();
  EXPECT_EQ(p.GetTotalCount(2), 0);
}

TEST_F(PlayStateTest, GameSystemIsATaskOfTheSystemList) {
  // CGameSystem places itself in CSystem::List, so the list must be set first. The loop runs each
  // task's Move and removes those that return false; the system stays listed after its 3-frame
  // timer ends.
  CTaskList list(SYSTEM_SLOT_SIZE, SYSTEM_SLOT_COUNT);
  CSystem::List = &list;
  CGameSystem* system = new CGameSystem(Host, Dir);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetTaskList(), &list);
  EXPECT_EQ(system->X, 0);
  system->StartBossPhase(3, 0, 1);
  for (int frame = 0; frame < 5; ++frame) {
    CTaskIterator it(&list);
    while (it.HasNext()) {
      if (!static_cast<CMover*>(it.Next())->Move()) it.Remove();
    }
  }
  EXPECT_EQ(list.GetNumTask(), 1);
  EXPECT_FALSE(system->HasTime());
  EXPECT_EQ(system->GetPhaseFrames(), 3);

  // A full list gives no play state.
  for (int i = 1; i < SYSTEM_SLOT_COUNT; ++i) ASSERT_NE(new CSystem(), nullptr);
  EXPECT_EQ(new CGameSystem(Host, Dir), nullptr);
  list.DeleteAll();
  EXPECT_EQ(list.GetNumFreeTask(), SYSTEM_SLOT_COUNT);
  CSystem::List = nullptr;
}
