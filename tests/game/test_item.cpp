#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/core/item.h"
#include "game/objects/effects_bursts.h"
#include "test_effect_fixture.h"

namespace {

using ItemTest = EffectTest;

using ScoreMaker = std::function<CItemScore*(float, float, float, float, float)>;

const struct {
  const char* Name;
  ScoreMaker Make;
  int32_t Points, Tally, Burst, FirstCell;
} ScoreItems[] = {
    {"01", [](float x, float y, float a, float p, float d) { return new CItemScore01(x, y, a, p, d); }, 100, 1, 6, 8},
    {"02", [](float x, float y, float a, float p, float d) { return new CItemScore02(x, y, a, p, d); }, 100, 1, 7, 0},
    {"03", [](float x, float y, float a, float p, float d) { return new CItemScore03(x, y, a, p, d); }, 2000, 20, 6,
     16},
    {"04", [](float x, float y, float a, float p, float d) { return new CItemScore04(x, y, a, p, d); }, 10000, 100, 6,
     24},
};

// A task of the ship list with a point body at (x, y): the pick-up test reads only its position.
CMover* ShipAt(float x, float y) { return new Body<SHIP_LIST>(x, y, -1, -1, 1, 1, CMover::KindShip); }

}  // namespace

// The push given at creation is replaced at every Move: only the drift counts. It grows to the left by 0.05
// per tick down to -3, where the vertical drift stops: 30 frames at step 2, 60 at step 1.
TEST_F(ItemTest, ScoreItemsDriftLeftByTheStepDownToTheirFloor) {
  for (int step : {2, 1}) {
    Clear();
    Step(step);
    CItemScore* item = new CItemScore01(600, 300, 0.5f, 3.0f, 0.01f);
    CItemScore* twin = new CItemScore01(600, 300, 0.5f, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(item->DriftX, -0.01f);
    EXPECT_NEAR(item->DriftY, 0.0f, 1e-9);
    const int floorFrame = step == 2 ? 30 : 60;
    for (int n = 1; n <= floorFrame + 5; ++n) {
      const float x = item->X;
      ASSERT_TRUE(item->Move());
      ASSERT_TRUE(twin->Move());
      EXPECT_EQ(item->X, twin->X) << n;
      EXPECT_EQ(item->Y, twin->Y) << n;
      if (n < floorFrame) {
        EXPECT_NEAR(item->DriftX, -0.01f - 0.05f * float(step * n), 1e-4) << n;
      } else {
        EXPECT_EQ(item->DriftX, -3.0f) << n;
        EXPECT_EQ(item->DriftY, 0.0f) << n;
        EXPECT_FLOAT_EQ(item->X, x - 0.05f * float(step) - 3.0f) << n;
      }
    }
    EXPECT_EQ(item->Count, step * (floorFrame + 5));
  }
}

// A drift down the screen keeps its vertical part until the floor is reached.
TEST_F(ItemTest, TheVerticalDriftStopsAtTheFloor) {
  CItemScore* item = new CItemScore01(600, 300, 0.3f, 0, 1.0f);
  for (int n = 1; n <= 26; ++n) item->Move();
  EXPECT_GT(item->DriftX, -3.0f);
  EXPECT_FLOAT_EQ(item->DriftY, std::sin(0.3f * 6.2831855f));
  const float y = item->Y;
  item->Move();
  EXPECT_EQ(item->DriftY, 0.0f);
  EXPECT_EQ(item->Y, y);
}

// 01 never flies to the ship; 02 does once it has lived more than 120 ticks, whatever the ship asks; 03 and
// 04 fly once asked, and for good.
TEST_F(ItemTest, WhichScoreItemsFlyToTheShip) {
  for (int step : {2, 1}) {
    Clear();
    Step(step);
    Game->KeepShipPosition(100.7f, 500.9f);
    CItemScore* never = new CItemScore01(600, 300, 0, 0, 0);
    CItemScore* late = new CItemScore02(600, 300, 0, 0, 0);
    const int startFrame = 120 / step + 2;  // the first Move with more than 120 ticks lived before it
    for (int n = 1; n <= startFrame + 3; ++n) {
      never->SetAttract();
      const float x = late->X, y = late->Y;
      ASSERT_TRUE(never->Move());
      ASSERT_TRUE(late->Move());
      EXPECT_EQ(never->Y, 300.0f);
      if (n < startFrame) {
        EXPECT_EQ(late->Y, 300.0f) << n;
      } else {
        // Towards (100, 500), the ship's whole pixels, at 5 pixels per tick.
        const float a = std::atan2(500.0f - y, 100.0f - x);
        EXPECT_FLOAT_EQ(late->X, x + 5.0f * std::cos(a) * float(step)) << n;
        EXPECT_FLOAT_EQ(late->Y, y + 5.0f * std::sin(a) * float(step)) << n;
      }
    }
  }

  Clear();
  Game->KeepShipPosition(600, 600);
  for (const auto& s : {ScoreItems[2], ScoreItems[3]}) {
    CItemScore* item = s.Make(600, 300, 0, 0, 0);
    item->Move();
    EXPECT_EQ(item->Y, 300.0f) << s.Name;
    item->SetAttract();
    for (int n = 0; n < 20; ++n) item->Move();
    EXPECT_EQ(item->Attract, 1) << s.Name;
    EXPECT_NEAR(item->Y, 500.0f, 0.5f) << s.Name;
  }
}

TEST_F(ItemTest, ScoreItemsCycleTheirCells) {
  CItemScore* items[4];
  for (int i = 0; i < 4; ++i) items[i] = ScoreItems[i].Make(400, 300, 0, 0, 0);
  EXPECT_EQ(items[0]->AnimFrame, 0);
  EXPECT_EQ(items[2]->AnimFrame, 16);
  EXPECT_EQ(items[3]->AnimFrame, 24);
  // Cells by the age before the Move: 01 and 02 over 7 cells, 03 and 04 over 4 cells of 16 ticks.
  for (int n = 0; n < 40; ++n) {
    const int32_t age = 2 * n;
    for (CItemScore* item : items) item->Move();
    EXPECT_EQ(items[0]->AnimFrame, 8 + age % 7);
    EXPECT_EQ(items[1]->AnimFrame, age % 7);
    const int32_t big = (age % 64) / 16;
    EXPECT_EQ(items[2]->AnimFrame, 16 + big) << n;
    EXPECT_EQ(items[3]->AnimFrame, 24 + big) << n;
  }
}

TEST_F(ItemTest, ACollectedScoreItemCreditsScoreAndRateWithItsBurstAndSound) {
  for (const auto& s : ScoreItems) {
    Clear();
    QuietSounds();
    ShipAt(400, 300);
    CItemScore* item = s.Make(400, 300, 0, 0, 0);
    EXPECT_FALSE(item->Move()) << s.Name;
    const float x = item->X;
    delete item;
    EXPECT_EQ(System().GetScore(), s.Points) << s.Name;
    EXPECT_EQ(System().GetRate(), s.Tally) << s.Name;
    EXPECT_TRUE(Played(CItem::ScoreSound)) << s.Name;
    const std::vector<CGettingEffect*> bursts = Effects<CGettingEffect>();
    ASSERT_EQ(bursts.size(), 1u) << s.Name;
    EXPECT_EQ(bursts[0]->SparkKind, s.Burst) << s.Name;
    EXPECT_EQ(bursts[0]->X, x) << s.Name;
  }
}

// The box around each ship-list task reaches 16 pixels (score items) or 18 (rewards) each way; an item
// whose box only touches it is not collected.
TEST_F(ItemTest, PickUpBoxesAreStrict) {
  const struct {
    const char* Name;
    std::function<CItem*()> Make;
    float Reach;  // the item's half box plus the pick-up box
  } cases[] = {
      {"score", [] { return new CItemScore02(400, 300, 0, 0, 0); }, 16 + 16},
      {"extra life", [] { return new CItem1Up(400, 300, 0, 0, 0); }, 24 + 18},
      {"extra bomb", [] { return new CItemBomb(400, 300, 0, 0, 0); }, 24 + 18},
      {"difficulty", [] { return new CItemUpDifficulty(400, 300, 0, 0, 0); }, 32 + 18},
  };
  for (const auto& c : cases) {
    for (const float dy : {c.Reach, c.Reach - 0.25f, -c.Reach, -c.Reach + 0.25f}) {
      Clear();
      // The score item drifts left; its height stays, and the ship stands under or over it.
      CItem* item = c.Make();
      ShipAt(400, 300 + dy);
      EXPECT_EQ(!item->Move(), std::fabs(dy) < c.Reach) << c.Name << " " << dy;
    }
  }
}

TEST_F(ItemTest, AnItemUnderTwoShipTasksIsCollectedOnce) {
  ShipAt(400, 300);
  ShipAt(401, 301);
  CItem* item = new CItemScore01(400, 300, 0, 0, 0);
  EXPECT_FALSE(item->Move());
  delete item;
  EXPECT_EQ(System().GetScore(), 100);
  EXPECT_EQ(Effects<CGettingEffect>().size(), 1u);
}

TEST_F(ItemTest, EachRewardGivesItsLabelBurstsAndCredit) {
  const struct {
    const char* Name;
    std::function<CItem*()> Make;
    int32_t Label, Burst, Score, Lives, Bombs, Level;
  } cases[] = {
      {"extra life", [] { return new CItem1Up(400, 300, 0, 0, 0); }, 1, 4, 10000, 1, 0, 0},
      {"extra bomb", [] { return new CItemBomb(400, 300, 0, 0, 0); }, 2, 2, 10000, 0, 1, 0},
      {"difficulty", [] { return new CItemUpDifficulty(400, 300, 0, 0, 0); }, 0, 2, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    Clear();
    QuietSounds();
    SCOPED_TRACE(c.Name);
    const int32_t lives = System().GetLives(), bombs = System().GetBombs(), level = System().GetLevel();
    ShipAt(400, 300);
    CItem* item = c.Make();
    EXPECT_FALSE(item->Move());
    delete item;
    EXPECT_EQ(System().GetScore(), c.Score);
    EXPECT_EQ(System().GetLives(), lives + c.Lives);
    EXPECT_EQ(System().GetBombs(), bombs + c.Bombs);
    EXPECT_EQ(System().GetLevel(), level + c.Level);
    EXPECT_TRUE(Played(CItem::RewardSound));
    const std::vector<CGettingEffectChar*> labels = Effects<CGettingEffectChar>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->Label, c.Label);
    const std::vector<CGettingEffect*> bursts = Effects<CGettingEffect>();
    ASSERT_EQ(bursts.size(), 10u);
    for (CGettingEffect* b : bursts) EXPECT_EQ(b->SparkKind, c.Burst);
  }
}

TEST_F(ItemTest, TheDifficultyItemScoresOnlyAtTheTopLevel) {
  for (int32_t level : {0, 2, 3, 4}) {
    Clear();
    System().SetLevel(level);
    System().AddRate(10);
    ShipAt(400, 300);
    CItem* item = new CItemUpDifficulty(400, 300, 0, 0, 0);
    EXPECT_FALSE(item->Move());
    delete item;
    EXPECT_EQ(System().GetLevel(), std::min(level + 1, 4)) << level;
    // At rate 10 the factor 1.01 is a float just under it.
    EXPECT_EQ(System().GetScore(), level == 4 ? 100999 : 0) << level;
  }
}

// Beyond an edge a reward turns every frame, and every turn counts: its eleventh bounce is its end. Its
// picture changes after 5 and after 10.
TEST_F(ItemTest, RewardsBounceEveryFrameBeyondAnEdgeAndGoAfterTheEleventh) {
  for (int life = 0; life < 2; ++life) {
    Clear();
    CItemObj* item = life ? static_cast<CItemObj*>(new CItem1Up(782.5f, 300, 0, 0.1f, 0))
                          : static_cast<CItemObj*>(new CItemBomb(782.5f, 300, 0, 0.1f, 0));
    const int32_t firstCell = life ? 16 : 24;
    for (int n = 1; n <= 10; ++n) {
      ASSERT_TRUE(item->Move()) << n;
      EXPECT_EQ(item->Tally, n);
      EXPECT_GT(item->X, 782.0f);
      EXPECT_EQ(item->AnimFrame, firstCell + (n - 1) / 5) << n;
    }
    EXPECT_FALSE(item->Move());
    delete item;
  }

  // Inside the screen it only turns at the edges; its velocity is scaled by the step.
  Step(1);
  CItemObj* item = new CItem1Up(400, 300, 0.25f, 2, 0);
  item->Move();
  EXPECT_FLOAT_EQ(item->Y, 302.0f);
  EXPECT_EQ(item->Count, 1);
  EXPECT_EQ(item->Tally, 0);
}

TEST_F(ItemTest, TheDifficultyItemFliesByFramesAndCyclesSixCells) {
  Step(1);
  CItemObj* item = new CItemUpDifficulty(400, 300, 0.5f, 2, 0);
  for (int n = 1; n <= 70; ++n) {
    ASSERT_TRUE(item->Move());
    EXPECT_FLOAT_EQ(item->X, 400.0f - 2.0f * float(n));
    EXPECT_EQ(item->AnimFrame, (n % 60) / 10) << n;
  }
  EXPECT_EQ(item->Tally, 0);
}

TEST_F(ItemTest, ItemsEndBeyondTheWidenedScreen) {
  const struct {
    const char* Name;
    std::function<CItem*()> Make;
    int MovesToGo;
  } cases[] = {
      // Drifts 0.1 + 0.11 left in its first frame: past -100.
      {"score", [] { return new CItemScore01(-99.85f, 300, 0.5f, 0, 0.01f); }, 1},
      {"score, not yet", [] { return new CItemScore01(-99.0f, 300, 0.5f, 0, 0.01f); }, 4},
      // Below the screen it turns every frame, but beyond 100 pixels it is gone.
      {"extra life", [] { return new CItem1Up(400, 699.9f, 0.25f, 0.1f, 0); }, 1},
      {"difficulty", [] { return new CItemUpDifficulty(400, 855, 0.25f, 2, 0); }, 1},
      {"difficulty, not yet", [] { return new CItemUpDifficulty(400, 850, 0.25f, 2, 0); }, 4},
  };
  for (const auto& c : cases) {
    Clear();
    EXPECT_EQ(MovesToEnd(c.Make()), c.MovesToGo) << c.Name;
  }
}

TEST_F(ItemTest, AKilledItemLivesOnTheControlerGoesAtOnce) {
  for (CItem* item : {static_cast<CItem*>(new CItemScore01(400, 300, 0, 0, 0)),
                      static_cast<CItem*>(new CItem1Up(400, 300, 0, 0, 0)),
                      static_cast<CItem*>(new CItemUpDifficulty(400, 300, 0, 0, 0))}) {
    item->Kill();
    EXPECT_TRUE(item->Move());
  }
  CItem* marker = new CItemControler(400, 300, 5);
  EXPECT_FALSE(marker->Move());
  delete marker;
}

TEST_F(ItemTest, BulletsTurnIntoScoreItems) {
  auto* bullet = new Body<BULLET_LIST>(50, 60, -5, -5, 5, 5, CMover::KindBullet);
  new Body<BULLET_LIST>(70, 80, -5, -5, 5, 5, CMover::KindGroup);
  new Body<BULLET_LIST>(300, 50, -5, -5, 5, 5, CMover::KindBullet);
  auto* shot = new Body<SHOT_LIST>(50, 60, -2, -2, 2, 2, CMover::KindShot);

  Game->CancelBulletsByShot(shot);
  std::vector<CItemScore01*> cancelled = Items<CItemScore01>();
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0]->X, 50.0f);
  EXPECT_EQ(cancelled[0]->Y, 60.0f);
  EXPECT_FLOAT_EQ(cancelled[0]->DriftX, 0.001f);
  EXPECT_FLOAT_EQ(cancelled[0]->PushX, 2.0f);
  EXPECT_EQ(bullet->Alive, 0);

  // Every task of the list, the one already killed and the group included.
  Game->BulletsToItems();
  std::vector<CItemScore02*> items = Items<CItemScore02>();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1]->X, 70.0f);
  EXPECT_EQ(items[1]->Y, 80.0f);
  EXPECT_FLOAT_EQ(items[1]->DriftX, 0.01f);
  EXPECT_FLOAT_EQ(items[1]->PushX, -1.2f);
}

TEST_F(ItemTest, AFullItemListSkipsTheItemsAndTheBulletsStillGo) {
  while (new CItemControler(0, 0, 0)) {
  }
  auto* bullet = new Body<BULLET_LIST>(50, 60, -5, -5, 5, 5, CMover::KindBullet);
  auto* shot = new Body<SHOT_LIST>(50, 60, -2, -2, 2, 2, CMover::KindShot);
  Game->CancelBulletsByShot(shot);
  EXPECT_EQ(bullet->Alive, 0);
  bullet->Alive = 1;
  Game->BulletsToItems();
  EXPECT_EQ(bullet->Alive, 0);
  EXPECT_EQ(Game->ItemList->GetNumTask(), 2000);
  EXPECT_TRUE(Items<CItemScore01>().empty());
  EXPECT_TRUE(Items<CItemScore02>().empty());
  EXPECT_EQ(new CItem1Up(0, 0, 0, 0, 0), nullptr);
}
