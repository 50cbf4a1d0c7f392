/*
 * Draws the game headlessly and checks pixels in a screenshot: DrawFrame runs only Draw, saves the
 * frame to a temporary PNG, loads it as RGBA through stb_image and deletes the file. Because no
 * Move runs, each check sets the state it wants directly and sees exactly that state drawn.
 * Picture owns the loaded pixels and answers colour and lit-pixel queries. The checks cover bomb
 * dimming over a white backdrop, the gauge bar's colours, blinking of protected and respawning
 * ships, hit-box outlines, and ship afterimages.
 */
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/enemy/enemy.h"
#include "game/player/ship_normal.h"
#include "game/player/ship_states.h"
#include "libgame/graphic.h"
#include "libgame/texture.h"
#include "test_play_fixture.h"

namespace {

struct Rgb {
  int R, G, B;
};

struct Picture {
  int Width = 0, Height = 0, Channels = 0;
  // Freed with stbi_image_free; stays null when saving or loading fails.
  std::unique_ptr<uint8_t, void (*)(void*)> Pixels{nullptr, stbi_image_free};
  Rgb At(int x, int y) const {
    // Four bytes per pixel whatever Channels reports, because the load asks for four components;
    // at x 2, y 1 and width 800 the offset is (800 + 2) * 4 = 3208.
    const uint8_t* p = Pixels.get() + (size_t(y) * size_t(Width) + size_t(x)) * 4;
    return {p[0], p[1], p[2]};
  }
  // Pixels of the box that are not black.
  int Lit(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Rgb c = At(x, y);
        // A pixel counts as lit when any channel is nonzero; the box is half-open, so x1 and y1
        // are left out.
        n += c.R + c.G + c.B > 0;
      }
    }
    return n;
  }
};

// The game's Draw alone, without a Move, read back from the frame.
Picture DrawFrame(CHeadlessRunner& runner) {
  CGraphicDevice& graphic = *Game->GetGraphic();
  graphic.BeginScene();
  Game->Draw();
  graphic.EndScene();
  // Tests run side by side in processes of their own.
  const std::string path = testing::TempDir() + "ship-draw-" + std::to_string(::getpid()) + ".png";
  Picture picture;
  // If the screenshot cannot be saved, Width stays 0 and the check below fails.
  if (runner.SaveScreenshot(path)) {
    picture.Pixels.reset(stbi_load(path.c_str(), &picture.Width, &picture.Height, &picture.Channels, 4));
  }
  std::remove(path.c_str());
  EXPECT_EQ(picture.Width, 800);
  return picture;
}

void ExpectColour(const Picture& p, int x, int y, Rgb want, const std::string& what) {
  const Rgb got = p.At(x, y);
  EXPECT_NEAR(got.R, want.R, 2) << what << " at " << x << ", " << y;
  EXPECT_NEAR(got.G, want.G, 2) << what << " at " << x << ", " << y;
  EXPECT_NEAR(got.B, want.B, 2) << what << " at " << x << ", " << y;
}

// A white backdrop in the background list, under everything.
class CWhiteBackdrop : public Probe<7> {
 public:
  // Opaque white over the whole 800 by 600 field, so a dimming overlay shows as grey.
  void Draw() override { Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, 0xFFFFFFFF); }
};

using ShipDrawTest = PlayTest;

TEST_F(ShipDrawTest, ABombDimsTheBackgroundInAndOut) {
  struct Case {
    int BombTime, Left, Alpha;
  };
  // Alpha rises to 196 over the first 30 frames of the bomb, holds, and falls to 6 in the last
  // frame; the grey read is 255 - alpha, e.g. 59 at 196. A 400-frame bomb with 380 left gives 130,
  // and a timer of 0 gives no dimming.
  const Case cases[] = {{300, 299, 6},  {300, 285, 98}, {300, 270, 196}, {300, 150, 196},
                        {300, 10, 65},  {300, 1, 6},    {400, 380, 130}, {300, 0, 0}};
  new CWhiteBackdrop();
  new CNormalKay(400, 300, false);
  for (const Case& c : cases) {
    System().BombTime = c.BombTime;
    System().BombTimer = c.Left;
    const Picture p = DrawFrame(Run->Runner);
    const int grey = 255 - c.Alpha;
    // Read at (700, 500), away from the ship at (400, 300).
    ExpectColour(p, 700, 500, {grey, grey, grey}, "bomb " + std::to_string(c.Left));
  }
}

// The gauge bar of a half-empty gauge: 50 pixels from x - 56, two rows of fill and one of shadow.
TEST_F(ShipDrawTest, TheGaugeBarShowsTheSlowState) {
  struct Case {
    const char* What;
    bool Bomb, Unavailable;
    Rgb Fill, Shadow;
  };
  // The unavailable red wins over the bomb colours when both apply.
  const Case cases[] = {
      {"normal", false, false, {255, 255, 0}, {127, 127, 0}},
      {"bomb", true, false, {0, 220, 120}, {0, 120, 110}},
      {"unavailable", false, true, {255, 0, 0}, {127, 0, 0}},
      {"unavailable in a bomb", true, true, {255, 0, 0}, {127, 0, 0}},
  };
  for (const Case& c : cases) {
    Clear();
    new CNormalChar(400, 300, false);
    Time().Empty();
    Time().SetSlowKey(false);
    // 25 updates after Empty reach 100, as asserted, so the gauge gains 4 per update here.
    for (int i = 0; i < 25; ++i) Time().Update(false);
    if (c.Unavailable) {
      // A slow press while the full flag is clear marks the slow unavailable.
      Time().SetSlowKey(true);
      Time().Update(false);
    }
    Time().SetSlowKey(false);
    ASSERT_EQ(Time().GetGauge(), 100);
    if (c.Bomb) {
      System().BombTime = 300;
      System().BombTimer = 150;
    }
    const Picture p = DrawFrame(Run->Runner);
    // The bar starts at x 344 and ends at 393; rows 337 and 338 are fill, row 339 shadow, and row
    // 340 and x 395 stay black.
    ExpectColour(p, 345, 337, c.Fill, c.What);
    ExpectColour(p, 393, 338, c.Fill, c.What);
    ExpectColour(p, 360, 339, c.Shadow, c.What);
    ExpectColour(p, 360, 340, {0, 0, 0}, c.What);
    ExpectColour(p, 395, 337, {0, 0, 0}, c.What);
  }
  // A full gauge shows no bar.
  Clear();
  new CNormalChar(400, 300, false);
  const Picture p = DrawFrame(Run->Runner);
  // The whole band around the bar stays black with a full gauge.
  EXPECT_EQ(p.Lit(300, 330, 500, 345), 0);
}

// The gauge bar shows whether the ship is drawn at all.
TEST_F(ShipDrawTest, ProtectedAndRespawningShipsBlink) {
  auto barShown = [&] {
    Time().Empty();
    Time().SetSlowKey(false);
    for (int i = 0; i < 25; ++i) Time().Update(false);
    // One column at the bar's left end, rows 337 to 339, is enough to tell whether the ship was
    // drawn.
    const bool shown = DrawFrame(Run->Runner).Lit(344, 337, 345, 340) > 0;
    // The ship is removed so the next iteration starts with an empty ship list.
    Game->ShipList->DeleteAll();
    return shown;
  };
  for (int spawn : {5, 6, 239, 240, 246}) {
    CMyShip* ship = new CNormalArc(400, 300, true);
    ship->SpawnTime = spawn;
    // A protected ship is hidden while SpawnTime is under 240 and its last digit is above 5:
    // hidden at 6, shown at 5, 239, 240 and 246.
    EXPECT_EQ(barShown(), !(spawn < 240 && spawn % 10 > 5)) << "spawn time " << spawn;
  }
  for (int still : {5, 6, 16}) {
    CMyShip* ship = new CReverceArc(400, 300);
    ship->StillCount = still;
    // The respawning ship blinks in the opposite phase: shown only when the last digit is above 5,
    // so 5 is hidden and 6 and 16 are shown.
    EXPECT_EQ(barShown(), still % 10 > 5) << "respawn frame " << still;
  }
}

TEST_F(ShipDrawTest, HitBoxesOutlineTheirKindsInTheirColours) {
  auto enemy = new CEnemy(100, 100);
  // A box from -10 to +10 around (100, 100) is outlined at x 90 and 109 and at y 90 and 109, with
  // a black inside and black at 110.
  enemy->SetHitRect(-10, -10, 20, 20);
  auto marker = new CEnemy(300, 100);
  marker->SetHitRect(-10, -10, 20, 20);
  marker->Kind = CMover::KindNeverHit;
  new Body<BULLET_LIST>(200, 200, -5, -5, 5, 5, CMover::KindBullet);
  new CNormalKay(400, 300, false);

  // Hit boxes are drawn only when Game->ShowHitBoxes is set.
  EXPECT_EQ(DrawFrame(Run->Runner).Lit(85, 85, 115, 115), 0) << "off by default";
  Game->ShowHitBoxes = 1;
  const Picture p = DrawFrame(Run->Runner);
  ExpectColour(p, 90, 100, {255, 0, 0}, "left edge");
  ExpectColour(p, 109, 100, {255, 0, 0}, "right edge");
  ExpectColour(p, 100, 90, {255, 0, 0}, "top edge");
  ExpectColour(p, 100, 109, {255, 0, 0}, "bottom edge");
  ExpectColour(p, 100, 100, {0, 0, 0}, "inside");
  ExpectColour(p, 110, 100, {0, 0, 0}, "outside");
  // Enemies are outlined in red, bullets in cyan and the ship in yellow; the bullet's left edge is
  // 5 pixels left of its centre, at x 195.
  ExpectColour(p, 195, 200, {0, 255, 255}, "bullet");
  ExpectColour(p, 399, 300, {255, 255, 0}, "ship");
  EXPECT_EQ(p.Lit(285, 85, 315, 115), 0) << "kind 99 has no box";
}

// With the stand-in pictures of the ships and the hit marker.
TEST(ShipSprite, ShipAfterimagesAndHitMarker) {
  TestFolder folder;
  for (const char* name : {"TX_0000", "TX_9007", "Rect"}) {
    // Skipped unless the three picture files can be linked into the temporary folder.
    if (!folder.Link(std::string("files/DAT/") + name)) GTEST_SKIP() << "no stand-ins";
  }
  CHeadlessRunner runner(folder.Path);
  runner.Step();
  // The scene list is emptied so only the ship and its marker are drawn.
  Game->SceneList->DeleteAll();
  CMyShip* ship = new CNormalKay(400, 300, false);
  Game->TimeControler->SetSlowKey(true);
  // The cell of the ship spans (322, 237) to (450, 365).
  Picture p = DrawFrame(runner);
  // The ship's 128-pixel cell is drawn 78 left and 63 above its position; its lit area and the
  // marker at the centre are checked.
  EXPECT_GT(p.Lit(322, 237, 450, 365), 500);
  EXPECT_EQ(p.Lit(0, 0, 300, 230), 0);
  const Rgb marker = p.At(400, 300);
  EXPECT_GT(marker.R + marker.G + marker.B, 0);

  // In slowed time the records 9, 18 and 27 of the trail show, after one shift.
  Game->TimeControler->StartForcedSlow();
  Game->TimeControler->Update(false);
  // Entries 8 and 17 become records 9 and 18 after this frame's shift, so the afterimages appear
  // at (150, 450) and (400, 500).
  ship->Trail[8] = {150, 450, 0};
  ship->Trail[17] = {400, 500, 0};
  p = DrawFrame(runner);
  EXPECT_GT(p.Lit(72, 387, 200, 515), 500);
  EXPECT_GT(p.Lit(322, 437, 450, 565), 500);
  // Pixels 64 into the cells of the afterimage and of the body; the afterimage's red must not
  // exceed the body's.
  const Rgb image = p.At(150 - 78 + 64, 450 - 63 + 64);
  const Rgb body = p.At(400 - 78 + 64, 300 - 63 + 64);
  EXPECT_LE(image.R, body.R);
}

}  // namespace
