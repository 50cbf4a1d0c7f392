// The special moves on screen through the headless runner: each character on its play field presses the
// special button at frame 90, with test bullets placed around the ship. The screenshots are written to the
// test temp dir as special_*.png.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/objects/bullets_straight.h"
#include "game/player/ship_normal.h"
#include "game/player/shots_special.h"
#include "libgame/graphic.h"
#include "test_brakel_fixture.h"

namespace {

constexpr int PressFrame = 90;

template <class T>
int Count() {
  return CountOf<T>(Game->ShotList.get());
}

class SpecialScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
    for (const char* name : {"TX_0000", "TX_0103", "TX_0201", "TX_0001", "TX_2001", "TX_2003", "TX_2004", "TX_2100",
                             "TX_2103", "TX_2107", "TX_9007", "Rect"}) {
      EXPECT_TRUE(Folder.Link(std::string("files/DAT/") + name)) << name;
    }
  }
  // The ship's play field, the special pressed at PressFrame (`direction` held with it and after).
  void Start(int ship, const std::string& direction = "") {
    std::vector<PAD_SCRIPT_LINE> lines;
    const std::string script = std::to_string(PressFrame) + " special " + direction + "\n" +
                               std::to_string(PressFrame + 1) + " " + direction + "\n";
    ASSERT_TRUE(ParsePadScript(script, &lines, nullptr));
    Runner = std::make_unique<CHeadlessRunner>(Folder.Path, lines);
    Runner->StartPlayField(ship);
    Runner->RunTo(PressFrame - 5);
    ASSERT_NE(Game->GetShip(), nullptr);
  }
  // Still bullets of type 1 (a red ball) on a ring of radius r around the ship.
  static void Ring(float r, int n) {
    for (int i = 0; i < n; ++i) {
      const float a = CShot::TwoPi * float(i) / float(n);
      new CDirBullet(1, Game->GetShipX() + r * std::cos(a), Game->GetShipY() + r * std::sin(a), 0, 0, 0, 0);
    }
  }
  void Shoot(const std::string& name) {
    EXPECT_TRUE(Runner->SaveScreenshot(testing::TempDir() + "special_" + name + ".png"));
  }

  TestFolder Folder;
  std::unique_ptr<CHeadlessRunner> Runner;
};

// Kay dashes right: streaks as she fades out, the stroke and the jump, streaks as she fades in, and her
// ship again afterwards.
TEST_F(SpecialScreenTest, KaysDash) {
  Start(CMyShip::Kay);
  const float x = Game->GetShipX();
  const int y = Game->GetShipIntY();
  Runner->RunTo(PressFrame + 5);
  auto* kay = dynamic_cast<CNormalKay*>(Game->GetShip());
  ASSERT_NE(kay, nullptr);
  EXPECT_EQ(kay->SpecialActive, 1);
  Shoot("kay_fading");
  EXPECT_GT(LitPixels(int(x) - 100, y - 70, int(x) + 70, y + 70), 1000);
  Runner->RunTo(PressFrame + 17);
  EXPECT_FLOAT_EQ(kay->X, x + 250);
  EXPECT_EQ(Count<CShotSlash>(), 1);
  Shoot("kay_streaks");
  EXPECT_GT(LitPixels(int(x) + 150, y - 70, int(x) + 320, y + 70), 500);
  Runner->RunTo(PressFrame + 40);
  EXPECT_EQ(kay->SpecialActive, 0);
  Shoot("kay_after");
  EXPECT_GT(LitPixels(int(x) + 150, y - 70, int(x) + 320, y + 70), 500);
}

// Arc warps down-right over a field of bullets: her grains burst on them and the flames spread.
TEST_F(SpecialScreenTest, ArcsWarpWithGrainsAndFlames) {
  Start(CMyShip::Arc, "right down");
  const float x = Game->GetShipX(), y = Game->GetShipY();
  for (int i = 1; i <= 6; ++i) new CDirBullet(1, x + 20 * float(i), y + 20 * float(i), 0, 0, 0, 0);
  Runner->RunTo(PressFrame + 15);
  EXPECT_EQ(Count<CShotPowder>() + Count<CShotFlame>(), 50);
  Runner->RunTo(PressFrame + 22);
  EXPECT_GT(Count<CShotFlame>(), 0);
  EXPECT_GT(Count<CShotPowder>(), 0);
  Shoot("arc_warp");
  EXPECT_GT(LitPixels(int(x) - 20, int(y) - 60, int(x) + 200, int(y) + 200), 2000);
}

// Char shields inside two rings of bullets: the inner ring freezes at once, the outer one where the shield
// reaches it and then by the chain.
TEST_F(SpecialScreenTest, CharsShieldTurnsARingToIce) {
  Start(CMyShip::Char);
  Ring(40, 12);
  Ring(90, 24);
  Runner->RunTo(PressFrame);
  EXPECT_EQ(Count<CShotShield>(), 1);
  EXPECT_GE(Count<CShotFreeze>(), 12);
  const int pieces = Count<CShotFreeze>();
  Runner->RunTo(PressFrame + 12);
  EXPECT_GT(Count<CShotFreeze>(), pieces);
  EXPECT_LT(Game->BulletList->GetNumTask(), 24);
  Shoot("char_shield");
  const int x = Game->GetShipIntX(), y = Game->GetShipIntY();
  EXPECT_GT(LitPixels(x - 110, y - 110, x + 110, y + 110), 4000);
}

// The runner's --play with a pad script that presses the special writes the dash's picture.
TEST(SpecialRunner, PlayOptionWithASpecialPress) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  TestFolder folder;
  std::filesystem::create_directories(folder.Path + "run/files");
  {
    FILE* script = std::fopen((folder.Path + "dash.pad").c_str(), "w");
    ASSERT_NE(script, nullptr);
    std::fputs("90 special\n91\n", script);
    std::fclose(script);
  }
  const std::string png = testing::TempDir() + "special_cli_dash.png";
  // The leak checker's own tracer can fall over at the exit of a child that has drawn through the software
  // renderer's threads; leaks are the in-process tests' business, so the child runs without it.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + GetProgramFolder() +
                              "vurna_headless --frames 100 --play kay --input " + folder.Path +
                              "dash.pad --shot 98:" + png + " --save-dir " + folder.Path + "run >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

}  // namespace
