// Small enemies on screen through the headless runner, with a ship in play: a row of every kind and type
// drawn from the stand-in sheets (cells, offsets, the turret's turn, the fader's grey during a dim), and
// the same row mid-volley. The screenshots are written to the test temp dir as small_enemies_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/enemy/enemies_00_04.h"
#include "game/enemy/enemies_05_09.h"
#include "game/player/myship.h"
#include "libgame/texture.h"
#include "test_brakel_fixture.h"
#include "test_draw_recorder.h"

namespace {

// The enemies of the row that the draw checks look at.
struct ROW {
  CSmallEnemy* Turner = nullptr;   // CEnemy00 type 2: a cell of the first sheet
  CSmallEnemy* Repeater = nullptr; // CEnemy02 type 1: a cell of the second sheet
  CSmallEnemy* Minion = nullptr;   // CEnemy05 kind 2
  CSmallEnemy* Big = nullptr;      // CEnemy06
  CSmallEnemy* Turret = nullptr;   // CEnemy09 turned a quarter
  CSmallEnemy* Straight = nullptr; // CEnemy09 unturned
};

// Places every kind and type in rows across the right of the play field, still, so that the ship
// entering from the left has room. The turrets stay open openTicks.
ROW PlaceEveryKind(int openTicks) {
  ROW row;
  const auto x = [](int i) { return 200.0f + 80.0f * float(i); };
  for (int t = 0; t < 4; ++t) {
    CSmallEnemy* e = new CEnemy00(t, x(t), 70, 0, 0, 0, 0, 1000, 0);
    if (t == 2) row.Turner = e;
    new CEnemy04(t, x(t + 4), 70, 0, 0, 0, 0);
  }
  for (int t = 0; t < 8; ++t) new CEnemy01(t, x(t), 170, 0, 0, 0, 0);
  for (int t = 0; t < 5; ++t) {
    CSmallEnemy* e = new CEnemy02(t, x(t), 270, 0, 0, 0, 0);
    if (t == 1) row.Repeater = e;
  }
  for (int t = 0; t < 3; ++t) new CEnemy08(t, x(t + 5), 270, 0, 0, 0, 0);
  for (int t = 0; t < 8; ++t) new CEnemy03(t, x(t), 370, 0, 0, 0, 0);
  for (int k = 1; k <= 4; ++k) {
    CSmallEnemy* e = new CEnemy05(x(k - 1), 470, 0, 0, 0, 0, k);
    if (k == 2) row.Minion = e;
  }
  new CEnemy08(3, x(4), 470, 0, 0, 0, 0);
  row.Straight = new CEnemy09(0, x(5), 470, 0, openTicks);
  row.Turret = new CEnemy09(1, x(6), 470, 0.25f, openTicks);
  row.Big = new CEnemy06(x(7), 540, 0, 0, 0, 0, 0);
  return row;
}

class SmallEnemyScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
    Run = std::make_unique<HeadlessGame>(HeadlessGame::StandIns);
    Run->Runner.StartPlayField(CMyShip::Kay);
    Run->Runner.RunTo(30);
    Game->GameSystem->SetLevel(2);
    Game->Invincible = 1;
  }
  void Shoot(const std::string& name) {
    EXPECT_TRUE(Run->Runner.SaveScreenshot(testing::TempDir() + "small_enemies_" + name + ".png"));
  }
  static bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

  std::unique_ptr<HeadlessGame> Run;
};

// The draw of the picture at the point, or an empty record.
RECORDED_DRAW At(const std::vector<RECORDED_DRAW>& draws, const std::string& picture, float x, float y) {
  for (const RECORDED_DRAW& d : Of(draws, picture)) {
    if (std::fabs(d.X - x) < 0.01f && std::fabs(d.Y - y) < 0.01f) return d;
  }
  ADD_FAILURE() << "no " << picture << " draw at " << x << ", " << y;
  return {};
}

float Span(const RECORDED_DRAW& d, bool horizontal) {
  float lo = 1e9f, hi = -1e9f;
  for (const TLVERTEX& v : d.Corners) {
    lo = std::min(lo, horizontal ? v.x : v.y);
    hi = std::max(hi, horizontal ? v.x : v.y);
  }
  return hi - lo;
}

TEST_F(SmallEnemyScreenTest, ARowOfEveryKind) {
  const ROW row = PlaceEveryKind(400);
  Run->Runner.RunTo(46);
  ASSERT_NE(Game->GetShip(), nullptr);
  const std::string summary = Run->Runner.GetSummary();
  for (const char* line : {"small CEnemy00 4\n", "small CEnemy01 8\n", "small CEnemy02 5\n", "small CEnemy03 8\n",
                           "small CEnemy04 4\n", "small CEnemy05 4\n", "small CEnemy06 1\n", "small CEnemy08 4\n",
                           "small CEnemy09 2\n"}) {
    EXPECT_TRUE(Has(summary, line)) << line << summary;
  }

  DrawRecorder recorder;
  Run->Runner.Step();
  Shoot("row");
  const float cw = Game->TX_1000->GetCellWidth();
  const float ch = Game->TX_1000->GetCellHeight();
  const auto cellAt = [&](const std::string& sheet, const CSmallEnemy* e, float dx, float dy, int cell) {
    SCOPED_TRACE(sheet);
    const RECORDED_DRAW d = At(recorder.Draws, sheet, e->X + dx, e->Y + dy);
    EXPECT_NEAR(d.SrcX, float(cell % 8) * cw, 0.5f);
    EXPECT_NEAR(d.SrcY, float(cell / 8) * ch, 0.5f);
    EXPECT_EQ(d.Colour, 0xFFFFFFFFu);
  };
  // The 17th Move, Ticks 32 before the step: cell 0 of the loop for the turner, 2 for the repeater.
  ASSERT_EQ(row.Turner->AnimFrame, 8 + 32);
  cellAt("TX_1000", row.Turner, -51, -65, 40);
  ASSERT_EQ(row.Repeater->AnimFrame, 2 + 8 + 64);
  cellAt("TX_1002", row.Repeater, -59, -61, row.Repeater->AnimFrame % 64);
  cellAt("TX_1001", row.Minion, -50, -65, row.Minion->AnimFrame);
  const RECORDED_DRAW big = At(recorder.Draws, "TX_0500", row.Big->X - 29, row.Big->Y - 31);
  EXPECT_EQ(big.SrcX, 64 * float(row.Big->AnimFrame));
  EXPECT_EQ(big.SrcY, 0);
  EXPECT_EQ(big.SrcH, 80);
  // The turrets, open: the unturned one lies flat, the other stands on end.
  for (const CSmallEnemy* turret : {row.Straight, row.Turret}) {
    EXPECT_EQ(turret->AnimFrame, 5);
    const std::vector<RECORDED_DRAW> draws = Of(recorder.Draws, "TX_3003");
    const auto it = std::find_if(draws.begin(), draws.end(), [turret](const RECORDED_DRAW& d) {
      return std::fabs(d.SrcY - 160) < 0.5f && std::fabs(d.Corners[0].x + d.Corners[3].x - 2 * turret->X) < 40;
    });
    ASSERT_NE(it, draws.end());
    const bool turned = turret == row.Turret;
    EXPECT_NEAR(Span(*it, true), turned ? 32 : 76, 0.5f);
    EXPECT_NEAR(Span(*it, false), turned ? 76 : 32, 0.5f);
  }

  // A dim: every small enemy draws in the fader's grey.
  Game->Fader->Dim(8, 100);
  Run->Runner.RunTo(Run->Runner.GetFrame() + 10);
  recorder.Draws.clear();
  Run->Runner.Step();
  Shoot("row_dimmed");
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  ASSERT_LT(b, 255u);
  int dimmed = 0;
  for (const char* sheet : {"TX_1000", "TX_1001", "TX_1002", "TX_0500", "TX_3003"}) {
    for (const RECORDED_DRAW& d : Of(recorder.Draws, sheet)) {
      EXPECT_EQ(d.Colour, 0xFF000000u | b * 0x010101u) << sheet;
      dimmed += 1;
    }
  }
  EXPECT_GE(dimmed, 40);
}

TEST_F(SmallEnemyScreenTest, TheRowMidVolley) {
  PlaceEveryKind(100);
  // The turrets fire on frame 65 and are gone by frame 80; the others fire from frame 31 on.
  Run->Runner.RunTo(30 + 70);
  const std::string during = Run->Runner.GetSummary();
  EXPECT_TRUE(Has(during, "small CEnemy09 2\n")) << during;
  EXPECT_GT(Game->BulletList->GetNumTask(), 200);
  Shoot("volley");
  Run->Runner.RunTo(30 + 90);
  const std::string after = Run->Runner.GetSummary();
  EXPECT_FALSE(Has(after, "small CEnemy09")) << after;
  EXPECT_TRUE(Has(after, "small CEnemy03 8\n")) << after;
  EXPECT_NE(Game->GetShip(), nullptr);
}

}  // namespace
