// Effects and items drawn by the game from the stand-in sheets, frame by frame through the headless core:
// an explosion while it hurts, the burst of a slow start, a shower of score items flying to the ship, and a
// reward's label over the ship. The screenshots are written to the test temp dir as effect_*.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/item.h"
#include "game/enemy/enemy.h"
#include "game/objects/effects_bursts.h"
#include "game/objects/effects_explosion.h"
#include "game/objects/effects_particles.h"
#include "game/player/ship_normal.h"
#include "libgame/graphic.h"
#include "platform/screenshot.h"
#include "test_brakel_fixture.h"

namespace {

// The box of the lit pixels of a frame.
struct LitBox {
  int Count = 0;
  int Left = 800, Top = 600, Right = -1, Bottom = -1;
};

LitBox FindLit(const std::vector<uint32_t>& frame, int left = 0, int top = 0, int right = 800, int bottom = 600) {
  LitBox box;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if ((frame[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF) == 0) continue;
      box.Count += 1;
      box.Left = std::min(box.Left, x);
      box.Top = std::min(box.Top, y);
      box.Right = std::max(box.Right, x);
      box.Bottom = std::max(box.Bottom, y);
    }
  }
  return box;
}

class EffectScreenTest : public testing::Test {
 protected:
  // One frame of the game with stand-ins and the pad script given, then nothing on screen but what the
  // test makes: the logo gone, the screen at full brightness.
  void Start(const std::string& script = "") {
    if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
    std::vector<PAD_SCRIPT_LINE> lines;
    std::string error;
    ASSERT_TRUE(ParsePadScript(script, &lines, &error)) << error;
    Run = std::make_unique<HeadlessGame>(HeadlessGame::StandIns, lines);
    Run->Runner.Step();
    Game->SceneList->DeleteAll();
    *Game->Fader = CFader();
  }
  std::vector<uint32_t> Frame() {
    int w = 0, h = 0;
    std::vector<uint32_t> frame = Game->Device->ReadBackBuffer(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    return frame;
  }
  void Shoot(const std::string& name) {
    EXPECT_TRUE(Run->Runner.SaveScreenshot(testing::TempDir() + "effect_" + name + ".png"));
  }
  template <class T>
  static int Count(CTaskList* list) {
    int n = 0;
    CTaskIterator it(list);
    while (it.HasNext()) n += dynamic_cast<T*>(it.Next()) != nullptr;
    return n;
  }

  std::unique_ptr<HeadlessGame> Run;
};

}  // namespace

TEST_F(EffectScreenTest, AnExplosionInItsDamageWindow) {
  Start();
  CEnemy* enemy = new CEnemy(410, 300);
  enemy->SetHitRect(-16, -16, 32, 32);
  enemy->HitPoints = 100;
  CExplosion* explosion = new CExploadEffect(400, 300);
  for (int n = 0; n < 6; ++n) Run->Runner.Step();
  EXPECT_EQ(explosion->Frame, 6);
  EXPECT_EQ(enemy->HitPoints, 100 - 2 * 3);
  Shoot("explosion");
  // The particles, at most 24 pixels out and 32 across, light the ground around the centre only.
  const LitBox box = FindLit(Frame());
  EXPECT_GT(box.Count, 500);
  EXPECT_GE(box.Left, 400 - 24 - 32);
  EXPECT_LE(box.Right, 400 + 24 + 32);
  EXPECT_GE(box.Top, 300 - 24 - 32);
  EXPECT_LE(box.Bottom, 300 + 24 + 32);
}

TEST_F(EffectScreenTest, TheClockBurstOfASlowStart) {
  Start("3 slow\n");
  Game->SetCharacter(1);
  new CNormalKay(400, 300, false);
  Run->Runner.Step();
  EXPECT_EQ(Count<CSplite02>(Game->EffectList.get()), 0);
  Run->Runner.Step();
  EXPECT_EQ(Count<CSplite02>(Game->EffectList.get()), 64);
  for (int n = 0; n < 4; ++n) Run->Runner.Step();
  Shoot("clock");
  // A ring of particles 4 to 5 pixels further out every frame: 25 to 30 out after six frames, lit well
  // beyond the ship's own picture.
  const std::vector<uint32_t> frame = Frame();
  EXPECT_GT(FindLit(frame, 420, 270, 440, 330).Count, 50);
  EXPECT_GT(FindLit(frame, 360, 270, 380, 330).Count, 50);
  EXPECT_EQ(Count<CSplite02>(Game->EffectList.get()), 64);
}

TEST_F(EffectScreenTest, AShowerOfScoreItemsDriftsAndFliesToTheShip) {
  Start();
  new CNormalKay(150, 300, false);
  int made = 0;
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 12; ++column) {
      made += new CItemScore02(480.0f + 24.0f * float(column), 80.0f + 48.0f * float(row), 0, -1.2f, 0.01f) != nullptr;
    }
  }
  for (int n = 0; n < 40; ++n) Run->Runner.Step();
  Shoot("items_drifting");
  const LitBox drifting = FindLit(Frame(), 300, 0, 800, 600);
  EXPECT_GT(drifting.Count, 10000);
  EXPECT_EQ(Count<CItemScore02>(Game->ItemList.get()), made);

  for (int n = 0; n < 30; ++n) Run->Runner.Step();
  Shoot("items_flying");
  EXPECT_EQ(Count<CItemScore02>(Game->ItemList.get()), made);
  // Flying in from the right, closer together.
  const LitBox flying = FindLit(Frame(), 250, 0, 800, 600);
  EXPECT_LT(flying.Right, drifting.Right - 100);

  for (int n = 0; n < 60; ++n) Run->Runner.Step();
  EXPECT_EQ(Count<CItemScore02>(Game->ItemList.get()), 0);
  EXPECT_EQ(Game->GameSystem->GetRate(), made);
  EXPECT_GE(Game->GameSystem->GetScore(), 100 * made);
}

TEST_F(EffectScreenTest, ARewardLabelRidesOverTheShip) {
  Start();
  CMyShip* ship = new CNormalKay(300, 300, false);
  CGettingEffectChar* label = new CGettingEffectChar(1, 0, 0);
  label->Count = 20;
  auto drawLabel = [&] {
    CGraphicDevice& graphic = *Game->GetGraphic();
    graphic.BeginScene();
    Game->Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    label->Draw();
    graphic.EndScene();
    return FindLit(Frame());
  };
  const LitBox first = drawLabel();
  ASSERT_GT(first.Count, 0);
  // Within the 128 x 30 strip at (ship x - 50, ship y - 75).
  EXPECT_GE(first.Left, 250);
  EXPECT_LE(first.Right, 250 + 127);
  EXPECT_GE(first.Top, 225);
  EXPECT_LE(first.Bottom, 225 + 29);
  ship->SetPos(500, 420);
  const LitBox second = drawLabel();
  EXPECT_EQ(second.Count, first.Count);
  EXPECT_EQ(second.Left - first.Left, 200);
  EXPECT_EQ(second.Top - first.Top, 120);
}
