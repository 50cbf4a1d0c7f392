// Fight controllers, the fight lists, the phase factory and the practice runner, on phases of the
// tests' own: settling frames, items and their draws, save records, the extra mark, the fight's end,
// the plates' geometry, unknown ids and the challenge counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/boss/bossfights.h"
#include "game/boss/bosspractice.h"
#include "game/core/item.h"
#include "test_boss_fixture.h"

namespace {

// Drives fight controllers, the fight table, the phase factory and the practice runner frame by
// frame with CTestPhase as the phase each id makes. A test builds a controller, or takes one from
// the table by name, steps until a phase exists, ends it by zeroing its life after the title, and
// then checks the settling frame that follows: items, save record state and counts, score and
// bonus, and the next phase made one frame later. The level on System decides whether a fight
// stops at its extra mark.
constexpr int TitleEnd = 240;

// A fight over the test ids: "16 17 | 18" unless the test says otherwise.
class CTestFight : public CBossControler {
 public:
  // The mark is set just before the id at index mark is pushed, so {16, 17, 18} with mark 2 gives
  // "16 17 | 18"; a mark of -1 never matches, so the list gets no mark.
  CTestFight(float x, float y, std::vector<int> ids, int mark) : CBossControler(x, y) {
    for (size_t i = 0; i < ids.size(); ++i) {
      if (int(i) == mark) MarkExtra();
      Push(uint8_t(ids[i]));
    }
  }
};

class ControlerTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    // Every test phase gets a single wait of 1000 frames as its pattern.
    CTestPhase::Setup = [](CTestPhase* p) { p->AddWait(0, 1000); };
    // Clearing the records of all test ids makes each test's challenge and capture counts start
    // from zero.
    for (int i = 0; i < NumTestPhaseIds; ++i) Save().Records[TestPhaseId + i] = {};
  }
  static CSaveData& Save() { return *System().SaveData; }

  // Runs the current phase through its title and ends it by its life; true when the controller is
  // still there afterwards (in the settling frame).
  static CTestPhase* EndCurrentPhase() {
    // TitleEnd + 2 frames takes the phase past its title before its life is zeroed; the next Step
    // is the one in which it drops its Alive flag.
    Step(TitleEnd + 2);
    CTestPhase* phase = Find<CTestPhase>();
    EXPECT_NE(phase, nullptr);
    if (!phase) return nullptr;
    phase->HitPoints = 0;
    Step();  // the phase clears its flag
    EXPECT_EQ(phase->Alive, 0);
    return phase;
  }
  template <class T>
  static int CountItems() {
    int n = 0;
    CTaskIterator it(Game->ItemList.get());
    while (it.HasNext()) n += dynamic_cast<T*>(static_cast<CMover*>(it.Next())) != nullptr;
    return n;
  }
};

TEST_F(ControlerTest, LevelOnePlaysTheNormalPhasesAndSettlesEach) {
  CTestFight* fight = new CTestFight(500, 250, {16, 17, 18}, 2);
  TaskHandle<CTestFight> handle(fight);
  Step();
  CTestPhase* first = Find<CTestPhase>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->PhaseId, 16);
  EXPECT_EQ(first->X, 500);
  EXPECT_EQ(Save().GetChallengeCount(16), 1);
  EndCurrentPhase();
  // Moving the ended phase to a fractional x shows that the controller takes the phase's position
  // in the settling frame and that the next phase is placed at that position truncated, 321.
  first->X = 321.75f;
  // The settling frame: sound, item, record, bonus into the score; the phase of the first form goes later
  // in this frame, and the next is made in the next one at the ended phase's position.
  const int32_t bonus = System().GetBonus();
  const int32_t score = System().GetScore();
  Step();
  EXPECT_EQ(fight->PhaseIndex, 1);
  EXPECT_EQ(fight->PhaseFrames, 0);
  EXPECT_EQ(fight->X, 321.75f);
  EXPECT_EQ(CountItems<CItemUpDifficulty>(), 1);
  EXPECT_EQ(Save().GetState(16), 1 + 2);  // captured at level 1
  EXPECT_EQ(Save().GetCaptureCount(16), 1);
  EXPECT_GT(System().GetScore(), score);
  EXPECT_GT(bonus, 0);
  EXPECT_EQ(System().GetBonus(), 0);
  EXPECT_FALSE(System().HasTime());
  EXPECT_EQ(Find<CTestPhase>(), nullptr);
  // The next phase is still pending here; the following Step makes it.
  EXPECT_EQ(fight->SpawnPending, 1);
  Step();
  CTestPhase* second = Find<CTestPhase>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->PhaseId, 17);
  EXPECT_EQ(second->X, 321);  // truncated to whole pixels
  // The second phase ends the fight at level 1: no item, the record, and the controller goes.
  EndCurrentPhase();
  Step();
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(CountItems<CItemUpDifficulty>(), 1);
  EXPECT_EQ(Save().GetState(17), 3);
  // With the mark before 18 and level 1, the fight ends after 17, so 18 is never made and never
  // counted as challenged.
  EXPECT_EQ(Save().GetChallengeCount(18), 0);
  EXPECT_TRUE(Game->TimedFlag->IsActive());
}

TEST_F(ControlerTest, LevelTwoPlaysTheExtraPhases) {
  System().SetLevel(2);
  TaskHandle<CTestFight> fight(new CTestFight(500, 250, {16, 17, 18}, 2));
  std::vector<int> played;
  // Each round is one Step that makes the phase, its end, and one settling Step; at level 2 the
  // phase past the mark is played too.
  for (int i = 0; i < 3; ++i) {
    Step();
    ASSERT_TRUE(fight.IsAlive());
    played.push_back(Find<CTestPhase>()->PhaseId);
    EndCurrentPhase();
    Step();
  }
  EXPECT_EQ(played, (std::vector<int>{16, 17, 18}));
  EXPECT_FALSE(fight.IsAlive());
  EXPECT_EQ(Save().GetState(18), 4);
}

TEST_F(ControlerTest, WithoutAMarkLevelOneEndsAfterTheFirstPhase) {
  TaskHandle<CTestFight> fight(new CTestFight(500, 250, {16, 17}, -1));
  Step();
  EndCurrentPhase();
  Step();
  EXPECT_FALSE(fight.IsAlive());
  // Without a mark, level 1 ends the fight after 16: no level item, and 17 is never challenged.
  EXPECT_EQ(CountItems<CItemUpDifficulty>(), 0);
  EXPECT_EQ(Save().GetChallengeCount(17), 0);
}

TEST_F(ControlerTest, ItemAndRecordFollowThePhaseResult) {
  struct Case {
    const char* Name;
    void (*Do)();
    int Bombs, OneUps;
    uint8_t State;
  };
  const Case cases[] = {
      {"bomb", [] { System().SetBombs(3), System().UseBomb(); }, 1, 0, 1},
      {"life and bomb",
       [] {
         System().SetBombs(3), System().UseBomb();
         System().LoseLife();
       },
       0, 1, 1},
  };
  for (const Case& c : cases) {
    // Each case starts from a cleared game and an empty record for 16, so the first case leaves
    // nothing behind.
    Clear();
    Time().SetSlowKey(false);
    Save().Records[16] = {};
    System().SetLevel(3);
    TaskHandle<CTestFight> fight(new CTestFight(500, 250, {16, 17}, -1));
    Step();
    EndCurrentPhase();
    // The bomb or the lost life happens after the phase ended but before its settling frame; the
    // level is set to 3 again so the settling sees level 3 whatever the action did to it.
    c.Do();
    System().SetLevel(3);
    Step();
    EXPECT_EQ(CountItems<CItemBomb>(), c.Bombs) << c.Name;
    EXPECT_EQ(CountItems<CItem1Up>(), c.OneUps) << c.Name;
    EXPECT_EQ(Save().GetState(16), c.State) << c.Name;
    // In both cases the phase is not counted as captured; the item dropped follows what was spent.
    EXPECT_EQ(Save().GetCaptureCount(16), 0) << c.Name;
  }
}

TEST_F(ControlerTest, SecondFormPhaseLeavesIdAndPositionForTheSettlingFrame) {
  CTestPhase::SecondForm = true;
  CTestFight* fight = new CTestFight(500, 250, {17, 16}, -1);
  System().SetLevel(2);
  Step();
  CTestPhase* phase = Find<CTestPhase>();
  Step(TitleEnd + 2);
  phase->X = 640;
  phase->HitPoints = 0;
  Step();
  // In the second form the phase is gone in the frame it ends, yet the next frame the controller
  // still has its position and records its state.
  EXPECT_EQ(Find<CTestPhase>(), nullptr);  // gone in the same frame
  Step();
  EXPECT_EQ(fight->X, 640);
  EXPECT_EQ(Save().GetState(17), 4);
}

TEST_F(ControlerTest, ListsWithoutIdsOrWithUnknownIdsGoOn) {
  TaskHandle<CBossControler> empty(new CBossControlerKR1a(500, 250));
  TaskHandle<CTestFight> fight(new CTestFight(500, 250, {EmptyPhaseId, 16}, -1));
  System().SetLevel(2);
  const int32_t score = System().GetScore();
  Step();
  // KR1a has an empty list and goes in its first step.
  EXPECT_FALSE(empty.IsAlive());
  ASSERT_TRUE(fight.IsAlive());
  EXPECT_EQ(Find<CTestPhase>(), nullptr);
  // EmptyPhaseId makes no phase but still counts a challenge; the fight goes on to 16 in the next
  // frame with no score and no record state.
  EXPECT_EQ(Save().GetChallengeCount(EmptyPhaseId), 1);
  Step();
  ASSERT_NE(Find<CTestPhase>(), nullptr);
  EXPECT_EQ(Find<CTestPhase>()->PhaseId, 16);
  EXPECT_EQ(System().GetScore(), score);
  EXPECT_EQ(Save().GetState(EmptyPhaseId), 0);
}

TEST(BossFightTableTest, FortySixListsOfWhichTwentyNineHoldIds) {
  EXPECT_EQ(FindBossFight("CBossControlerXX9z"), nullptr);
  int withIds = 0;
  // A fight holds ids when the first character of its PhaseIds is not '\0'.
  for (const BOSS_FIGHT& fight : BossFightTable) withIds += fight.PhaseIds[0] != '\0';
  EXPECT_EQ(withIds, 29);
}

TEST_F(ControlerTest, FightListsFillFromTheTable) {
  struct Case {
    const char* Name;
    std::vector<int> Ids;
    int Mark;
  };
  const Case cases[] = {
      {"CBossControlerKN1a", {65, 66, 67, 64}, 3},
      {"CBossControlerKN5a", {36, 41, 43, 37, 46, 38, 51, 52, 55}, 5},
      {"CBossControlerKE1a", {192, 193, 195, 198, 201}, 0},
      {"CBossControlerAN4b", {166, 164, 173, 165, 160, 174, 163, 169, 162, 168, 167}, 6},
      {"CBossControlerAR5b", {}, 0},
  };
  for (const Case& c : cases) {
    CBossControler* fight = FindBossFight(c.Name)->Make(500, 250);
    ASSERT_NE(fight, nullptr);
    // The ids made from the table are compared as PhaseIds[0] up to PhaseIds[PhaseCount - 1].
    EXPECT_EQ(std::vector<int>(fight->PhaseIds, fight->PhaseIds + fight->PhaseCount), c.Ids) << c.Name;
    EXPECT_EQ(fight->ExtraMark, c.Mark) << c.Name;
    EXPECT_EQ(fight->Kind, CMover::KindNeverHit);
  }
  CBossControler* all = new CBossControler000(0, 0);
  EXPECT_EQ(all->PhaseCount, 23);
  EXPECT_EQ(all->PhaseIds[22], 54);
}

TEST_F(ControlerTest, FactoryRowsUnknownIdsAndTheChallengeCap) {
  int named = 0;
  for (const BOSS_PHASE_ROW& row : BossPhaseTable) named += row.Name != nullptr;
  EXPECT_EQ(named, 105 + NumTestPhaseIds);
  // Several ids can map to the same phase class.
  for (int id : {197, 202, 203}) EXPECT_STREQ(BossPhaseTable[id].Name, "CBoss506");
  EXPECT_STREQ(BossPhaseTable[55].Name, "CBoss114");
  EXPECT_STREQ(BossPhaseTable[162].Name, "CBoss615");
  Save().Records[EmptyPhaseId] = {};
  EXPECT_EQ(CreateBossPhase(1, 2, EmptyPhaseId), nullptr);
  EXPECT_EQ(Save().GetChallengeCount(EmptyPhaseId), 1);
  // Ids outside the table, 256 or -1, give nullptr.
  EXPECT_EQ(CreateBossPhase(1, 2, 256), nullptr);
  EXPECT_EQ(CreateBossPhase(1, 2, -1), nullptr);
  Save().Records[16].ChallengeCount = 998;
  // From 998, two more creations stop at 999: the challenge count is capped there.
  for (int i = 0; i < 2; ++i) delete CreateBossPhase(1, 2, 16);
  EXPECT_EQ(Save().GetChallengeCount(16), 999);
}

TEST_F(ControlerTest, PracticeRunnerSettlesItsOnePhase) {
  System().SetBossAlive();
  TaskHandle<CBossPractice> runner(new CBossPractice(500.75f, 250, 16));
  Step();
  CTestPhase* phase = Find<CTestPhase>();
  ASSERT_NE(phase, nullptr);
  // The runner's x of 500.75 is truncated to 500 for its phase.
  EXPECT_EQ(phase->X, 500);
  EXPECT_EQ(Save().GetChallengeCount(16), 1);
  Step(TitleEnd + 2);
  System().SetTimer(1);  // time runs out: it ends like a defeated phase
  Step(2);
  EXPECT_EQ(phase->Alive, 0);
  // Two frames after time runs out the phase has dropped its flag, but the boss flag and the
  // runner stay until the settling frame.
  EXPECT_TRUE(System().IsBossAlive());
  EXPECT_TRUE(runner.IsAlive());
  Step();
  EXPECT_FALSE(System().IsBossAlive());
  EXPECT_FALSE(runner.IsAlive());
  // Practice leaves no record state and drops no level item.
  EXPECT_EQ(Save().GetState(16), 0);
  EXPECT_EQ(CountItems<CItemUpDifficulty>(), 0);

  System().SetBossAlive();
  TaskHandle<CBossPractice> nothing(new CBossPractice(500, 250, EmptyPhaseId));
  // A practice runner whose id makes no phase clears the boss flag and goes in its first step.
  Step();
  EXPECT_FALSE(System().IsBossAlive());
  EXPECT_FALSE(nothing.IsAlive());
}

}  // namespace
