// The shots on screen through the headless runner: each character's main volley on its play field, and
// each shot type 0 to 8 fired by Kay's normal state, with and without a bomb, at a sturdy test enemy. The
// screenshots are written to the test temp dir as shot_*.png.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/enemy/enemy.h"
#include "game/player/ship_normal.h"
#include "game/player/shots_main.h"
#include "game/player/shots_sub.h"
#include "libgame/graphic.h"
#include "test_brakel_fixture.h"

namespace {

template <class T>
int Count() {
  return CountOf<T>(Game->ShotList.get());
}

class ShotScreenTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveStandIns()) return;
    Folder = new TestFolder();
    for (const char* name : {"TX_0000", "TX_0201", "TX_0103", "TX_2001", "TX_2003", "TX_2004", "TX_2102", "TX_2103",
                             "TX_2104", "TX_9007", "Rect"}) {
      EXPECT_TRUE(Folder->Link(std::string("files/DAT/") + name)) << name;
    }
    std::vector<PAD_SCRIPT_LINE> lines;
    EXPECT_TRUE(ParsePadScript("1 shot\n", &lines, nullptr));
    Runner = new CHeadlessRunner(Folder->Path, lines);
  }
  static void TearDownTestSuite() {
    delete Runner;
    delete Folder;
    Runner = nullptr;
    Folder = nullptr;
  }
  void SetUp() override {
    if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  }
  // Everything but the play state goes, and the time controller starts afresh.
  static void Clear() {
    for (const auto& entry : CBrakel::TaskListTable) {
      CTaskIterator it((Game->*entry.List).get());
      while (it.HasNext()) {
        if (it.Next() != static_cast<CTask*>(Game->GameSystem)) it.Remove();
      }
    }
    *Game->TimeControler = CTimeControler();
  }
  static CEnemy* NewTarget() {
    CEnemy* enemy = new CEnemy(560, 200);
    enemy->SetHitRect(-60, -60, 120, 120);
    enemy->HitPoints = 1000000;
    return enemy;
  }
  static void Shoot(const std::string& name) {
    EXPECT_TRUE(Runner->SaveScreenshot(testing::TempDir() + "shot_" + name + ".png"));
  }

  static inline TestFolder* Folder = nullptr;
  static inline CHeadlessRunner* Runner = nullptr;
};

// Each character enters on its play field with the button held and fires once its normal state runs.
TEST_F(ShotScreenTest, EachCharacterFiresItsMainShot) {
  const char* names[3] = {"kay", "char", "arc"};
  for (int ship = 0; ship < 3; ++ship) {
    if (Runner->GetFrame() == 0) Runner->Step();
    Clear();
    Runner->StartPlayField(ship);
    Runner->SetShotType(0);
    CEnemy* enemy = NewTarget();
    const int base = Runner->GetFrame();
    Runner->RunTo(base + 60);
    EXPECT_EQ(Game->ShotList->GetNumTask(), 0) << names[ship];
    Runner->RunTo(base + 90);
    EXPECT_EQ(Count<CShotController>(), 1) << names[ship];
    EXPECT_LT(enemy->HitPoints, 1000000) << names[ship];
    Shoot(std::string("main_") + names[ship]);
    EXPECT_GT(LitPixels(250, 100, 800, 300), 500) << names[ship];
  }
  EXPECT_GT(Count<CShotNwayTwist>(), 0);
}

// Kay's normal state made afresh for each shot type, firing for 40 frames; in the bomb cases a bomb goes
// off first.
TEST_F(ShotScreenTest, EachShotTypeWithAndWithoutABomb) {
  if (Runner->GetFrame() == 0) Runner->Step();
  Game->SetCharacter(1);
  for (int bomb = 0; bomb < 2; ++bomb) {
    for (int type = 0; type <= 8; ++type) {
      const std::string name = "type" + std::to_string(type) + (bomb ? "_bomb" : "");
      Clear();
      Game->GameSystem->StartPlay();
      Runner->SetShotType(type);
      new CNormalKay(200, 200, false);
      CEnemy* enemy = NewTarget();
      if (bomb) {
        Game->GameSystem->UseBomb();
        Game->TimeControler->StartForcedSlow();
      }
      Runner->RunTo(Runner->GetFrame() + 40);
      EXPECT_EQ(Game->GameSystem->IsBombActive(), bomb == 1) << name;
      EXPECT_LT(enemy->HitPoints, 1000000) << name;
      const int subs = std::vector<int>{Count<CShotBeam>(),
                                        Count<CShotBoom>(),
                                        Count<CShotExpload>() + Count<CShoBlast>() + Count<CShotEnergy>(),
                                        Count<CShotHoming>(),
                                        Count<CShoGusS>() + Count<CShoGusE>(),
                                        Count<CShotChat>(),
                                        Count<CShotLaser>(),
                                        Count<CShotLight>(),
                                        Count<CShotHomingLay>()}[size_t(type)];
      EXPECT_GT(subs, 0) << name;
      Shoot(name);
      EXPECT_GT(LitPixels(0, 0, 800, 600), 2000) << name;
    }
  }
}

}  // namespace

namespace {

// The shot type is stored once the play state exists, as the select scene stores it.
TEST(ShotRunner, StoresTheShotType) {
  HeadlessGame game;
  game.Runner.SetShotType(4);
  game.Runner.Step();
  EXPECT_EQ(Game->GameSystem->GetShotType(), 4);
  game.Runner.SetShotType(9);
  game.Runner.SetShotType(-1);
  EXPECT_EQ(Game->GameSystem->GetShotType(), 4);
  game.Runner.SetShotType(7);
  EXPECT_EQ(Game->GameSystem->GetShotType(), 7);
}

TEST(ShotRunner, ShotTypeOption) {
  TestFolder folder;
  const std::string program = GetProgramFolder() + "vurna_headless";
  std::filesystem::create_directories(folder.Path + "run/files");
  auto run = [&](const std::string& options) {
    return std::system((program + options + " --save-dir " + folder.Path + "run >/dev/null 2>&1").c_str());
  };
  EXPECT_EQ(run(" --frames 2 --play char --shot-type 8"), 0);
  for (const char* bad : {" --frames 2 --play char --shot-type 9", " --frames 2 --shot-type 1",
                          " --frames 2 --play kay --shot-type x", " --frames 2 --play kay --shot-type"}) {
    const int status = run(bad);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad;
  }
}

}  // namespace
