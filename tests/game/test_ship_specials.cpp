// The special moves in the normal states: the trigger, the latch, the jump with its clamp and its shots,
// Kay's chain, Char's shield count, and the streaks drawn while a dash or a warp runs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/objects/bgeffect.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_bursts.h"
#include "game/player/ship_normal.h"
#include "game/player/shots_special.h"
#include "test_special_fixture.h"

namespace {

struct PRESS {
  bool Special = false;
  bool Up = false, Down = false, Left = false, Right = false;
};

class SpecialTest : public SpecialShotTest {
 protected:
  // One frame of the ship list and the time controller with this pad.
  static void Frame(PRESS p = {}) {
    PAD_STATE& pad = NextPad();
    pad.Button[GAME_SPECIAL] = p.Special;
    pad.Up = p.Up;
    pad.Down = p.Down;
    pad.Left = p.Left;
    pad.Right = p.Right;
    CBrakel::MoveAll(Game->ShipList.get());
    Time().Update(false);
  }
  static void Frames(int n, PRESS p = {}) {
    for (int i = 0; i < n; ++i) Frame(p);
  }
  // A dash or a warp from (x, y) up to its jump: the trigger frame with `first` held, then the latch
  // frames with `latch`.
  template <class Ship>
  static Ship* StartMove(float x, float y, PRESS first, PRESS latch = {}) {
    Ship* ship = new Ship(x, y, false);
    first.Special = true;
    Frame(first);
    for (int i = 1; i <= 15; ++i) Frame(latch);
    return ship;
  }
  static CGaugeEEffect* GaugeBurst() {
    const auto found = All<CGaugeEEffect>(Game->EffectList.get());
    return found.empty() ? nullptr : found.back();
  }
};

TEST_F(SpecialTest, NoSpecialWithoutTheFullFlagDuringABombOrWithTheButtonHeld) {
  struct CASE {
    const char* What;
    std::function<void()> Prepare;
  };
  const CASE cases[] = {
      {"gauge not full", [] { Time().Empty(); }},
      {"bomb", [] { StartBomb(); }},
      // The button goes down while the gauge is empty and stays down until it is full again.
      {"held",
       [] {
         Time().Empty();
         Frame({.Special = true});
         Time().Reset();
       }},
  };
  for (const CASE& c : cases) {
    for (int character = 0; character < 3; ++character) {
      Clear();
      System().BombTimer = 0;
      CMyShip* ship = character == 0   ? static_cast<CMyShip*>(new CNormalKay(400, 300, false))
                      : character == 1 ? static_cast<CMyShip*>(new CNormalChar(400, 300, false))
                                       : static_cast<CMyShip*>(new CNormalArc(400, 300, false));
      c.Prepare();
      Frame({.Special = true});
      const std::string what = std::string(c.What) + " character " + std::to_string(character);
      if (auto* kay = dynamic_cast<CNormalKay*>(ship)) {
        EXPECT_EQ(kay->SpecialActive, 0) << what;
      }
      if (auto* arc = dynamic_cast<CNormalArc*>(ship)) {
        EXPECT_EQ(arc->SpecialActive, 0) << what;
      }
      if (auto* chr = dynamic_cast<CNormalChar*>(ship)) {
        EXPECT_EQ(chr->SpecialCount, 0) << what;
      }
      EXPECT_EQ(Count<CShotShield>(Game->ShotList.get()), 0) << what;
      EXPECT_EQ(GaugeBurst(), nullptr) << what;
      EXPECT_FALSE(Time().IsLocked()) << what;
    }
  }
}

// Half the gauge drained by a player slow: each special still starts, and its gauge burst shows the half.
TEST_F(SpecialTest, StartsDuringAPlayerSlowWithTheDrainedRatio) {
  struct CASE {
    const char* Name;
    std::function<CMyShip*()> Make;
    int Lock;  // 0: none
    bool Sound;
  };
  const CASE cases[] = {
      {"Kay", [] { return new CNormalKay(400, 300, false); }, 60, false},
      {"Char", [] { return new CNormalChar(400, 300, false); }, 0, true},
      {"Arc", [] { return new CNormalArc(400, 300, false); }, 180, true},
  };
  for (const CASE& c : cases) {
    Clear();
    QuietSounds();
    Game->SetCharacter(1);  // a gauge of 300
    c.Make();
    Game->GetPad()->Button[GAME_SLOW] = 1;  // held from here on
    Frames(150);
    ASSERT_TRUE(Time().IsFull()) << c.Name;
    ASSERT_EQ(Time().GetGauge(), 150) << c.Name;
    const int overlays = Count<CBGEffect02>(Game->BGEffectList.get());
    Frame({.Special = true});
    ASSERT_NE(GaugeBurst(), nullptr) << c.Name;
    EXPECT_FLOAT_EQ(GaugeBurst()->Ratio, 0.5f) << c.Name;
    EXPECT_EQ(Time().GetGauge(), 0) << c.Name;
    EXPECT_FALSE(Time().IsFull()) << c.Name;
    EXPECT_EQ(Time().IsLocked(), c.Lock > 0) << c.Name;
    EXPECT_EQ(Count<CBGEffect02>(Game->BGEffectList.get()), overlays + 1) << c.Name;
    EXPECT_EQ(Played(17), c.Sound) << c.Name;
    EXPECT_EQ(Count<CShotShield>(Game->ShotList.get()), c.Lock == 0 ? 1 : 0) << c.Name;
    if (c.Lock > 0) {
      // The lock runs out after its frames, the first of them in the trigger frame.
      for (int i = 0; i < c.Lock - 2; ++i) Time().Update(false);
      EXPECT_TRUE(Time().IsLocked()) << c.Name;
      Time().Update(false);
      EXPECT_FALSE(Time().IsLocked()) << c.Name;
    }
  }
}

TEST_F(SpecialTest, TheLatchDecidesTheDirection) {
  struct CASE {
    const char* What;
    PRESS First;     // held on the trigger frame
    int LatchFrame;  // 0: none; else the latch frame (1 to 14) in which Late is held
    PRESS Late;
    int Code;
    float Angle;
  };
  const CASE cases[] = {
      {"nothing goes right", {}, 0, {}, 4, 0},
      {"left and right give right", {}, 3, {.Left = true, .Right = true}, 4, 0},
      {"up and down give down", {}, 14, {.Up = true, .Down = true}, 7, 0.25f},
      {"left on the trigger frame", {.Left = true}, 0, {}, 0, 0.5f},
      {"left, then up late", {.Left = true}, 14, {.Up = true}, 1, 0.625f},
      {"down, then right", {.Down = true}, 1, {.Right = true}, 6, 0.125f},
      {"up alone", {}, 7, {.Up = true}, 3, 0.75f},
      {"left, then right", {.Up = true, .Left = true}, 9, {.Right = true}, 5, 0.875f},
      {"left down", {.Down = true, .Left = true}, 0, {}, 2, 0.375f},
  };
  for (const CASE& c : cases) {
    Clear();
    CNormalKay* kay = new CNormalKay(400, 300, false);
    PRESS first = c.First;
    first.Special = true;
    Frame(first);  // a normal frame: the ship moves before the trigger
    const float x = kay->X;
    const float y = kay->Y;
    for (int f = 1; f < 15; ++f) {
      Frame(f == c.LatchFrame ? c.Late : PRESS{});
      ASSERT_EQ(kay->SpecialCount, f) << c.What;
      // The ship stands still through the latch frames.
      ASSERT_FLOAT_EQ(kay->X, x) << c.What;
      ASSERT_FLOAT_EQ(kay->Y, y) << c.What;
    }
    Frame();
    EXPECT_EQ(kay->SpecialDirection, c.Code) << c.What;
    EXPECT_FLOAT_EQ(kay->SpecialAngle, c.Angle) << c.What;
    const float a = c.Angle * CShot::TwoPi;
    EXPECT_NEAR(kay->X, x + 250 * std::cos(a), 0.001) << c.What;
    EXPECT_NEAR(kay->Y, std::clamp(y + 250 * std::sin(a), 32.0f, 568.0f), 0.001) << c.What;
  }
}

// From (100, 300) a dash left stops at 32: its eleven breakers lie over the 68 pixels, and the stroke
// starts where the dash did.
TEST_F(SpecialTest, TheDashStopsAtTheEdgeWithItsBreakersAlongThePath) {
  CNormalKay* kay = StartMove<CNormalKay>(100, 300, {}, {.Left = true});
  EXPECT_FLOAT_EQ(kay->X, 32);
  EXPECT_FLOAT_EQ(kay->Y, 300);
  const auto breakers = Shots_<CShotBulletBreak>();
  ASSERT_EQ(breakers.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    const CShotBulletBreak* b = breakers[size_t(i)];
    EXPECT_NEAR(b->X, 100 - 6.8f * float(i), 0.001) << i;
    EXPECT_FLOAT_EQ(b->Y, 300) << i;
    EXPECT_FLOAT_EQ(b->Scale, i < 10 ? 1.0f : 2.0f) << i;
    EXPECT_EQ(b->Life, 30) << i;
  }
  const auto slashes = Shots_<CShotSlash>();
  ASSERT_EQ(slashes.size(), 1u);
  EXPECT_FLOAT_EQ(slashes[0]->X, 100);
  EXPECT_FLOAT_EQ(slashes[0]->Direction, 0.5f);
}

// Kay dashes again on each fresh press in the window, three times at most; Arc never warps twice.
TEST_F(SpecialTest, KayChainsThreeMovesAndArcNone) {
  auto run = [](auto* ship, int presses) {
    int moves = 0;
    for (int press = 0; press < presses; ++press) {
      Frame({.Special = true});  // a press: the trigger, or in the window 20 frames after a start
      for (int f = 0; f < 19; ++f) {
        const int before = ship->SpecialChain;
        Frame();
        EXPECT_LE(ship->SpecialChain, before);
        if (ship->SpecialCount == 15) moves += 1;
      }
    }
    Frames(30);
    EXPECT_EQ(ship->SpecialActive, 0);
    EXPECT_EQ(ship->SpecialChain, 0);
    return moves;
  };
  CNormalKay* kay = new CNormalKay(100, 300, false);
  EXPECT_EQ(run(kay, 4), 3);
  EXPECT_EQ(Count<CShotSlash>(Game->ShotList.get()), 3);
  EXPECT_FLOAT_EQ(kay->X, 768);  // 100 + 250 + 250, then the edge

  Clear();
  CNormalArc* arc = new CNormalArc(100, 300, false);
  EXPECT_EQ(run(arc, 2), 1);
  EXPECT_FLOAT_EQ(arc->X, 280);
}

// The window sees only presses it stores itself: a press begun during the latch frames and held on is none.
TEST_F(SpecialTest, APressFromTheLatchFramesDoesNotChain) {
  CNormalKay* kay = new CNormalKay(400, 300, false);
  Frame({.Special = true});
  Frames(4);
  Frames(25, {.Special = true});
  EXPECT_EQ(kay->SpecialChain, 1);
  EXPECT_EQ(kay->SpecialCount, 29);
  Frame();
  EXPECT_EQ(kay->SpecialActive, 0);
  // A normal frame again: the pad moves the ship, slowly while the dash's time lock lasts.
  Frame({.Right = true});
  EXPECT_FLOAT_EQ(kay->X, 650 + 3.2f);
}

// Fifty grains on the move frame, two random numbers each (the second for x); then one wide breaker per
// frame where Arc stands, fourteen in all.
TEST_F(SpecialTest, ArcScattersPowderAndBreaksBulletsWhereSheLands) {
  CNormalArc* arc = new CNormalArc(300, 300, false);
  Frame({.Special = true});
  Frames(14);
  const uint64_t before = Draws();
  CRandom copy = Game->Rng;
  Frame();
  EXPECT_EQ(Draws() - before, 100u);
  const auto grains = Shots_<CShotPowder>();
  ASSERT_EQ(grains.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    const float r2 = Random(copy);
    const float r1 = Random(copy);
    EXPECT_FLOAT_EQ(grains[size_t(i)]->X, 300 + 18.0f * float(i / 5) + 50 * r1) << i;
    EXPECT_FLOAT_EQ(grains[size_t(i)]->Y, 300 + 50 * r2) << i;
  }
  EXPECT_EQ(Count<CShotBulletBreak>(Game->ShotList.get()), 0);
  Frames(15);
  const auto breakers = Shots_<CShotBulletBreak>();
  EXPECT_EQ(breakers.size(), 14u);
  for (const CShotBulletBreak* b : breakers) {
    EXPECT_FLOAT_EQ(b->X, 480);
    EXPECT_FLOAT_EQ(b->Scale, 2);
  }
  EXPECT_EQ(arc->SpecialActive, 0);
}

// Bullets on the ship: no hit and no graze while Kay dashes; Char flies on and is hit under her shield.
TEST_F(SpecialTest, DashesTakeNoHitNorGrazeWhileCharShieldsAndFliesOn) {
  System().ClearBombs();
  CNormalKay* kay = new CNormalKay(400, 300, false);
  Frame({.Special = true});
  new CDirBullet(0, 400, 300, 0, 0, 0, 0);
  CBrakel::DrawAll(Game->BulletList.get());
  const int32_t score = System().GetScore();
  Frames(5, {.Down = true});
  EXPECT_TRUE(Game->GetShip() == kay);
  EXPECT_EQ(System().GetScore(), score);
  EXPECT_FLOAT_EQ(kay->Y, 300);

  Clear();
  System().ClearBombs();
  CNormalChar* chr = new CNormalChar(400, 300, false);
  Frame({.Special = true});
  Frames(3, {.Right = true});
  EXPECT_FLOAT_EQ(chr->X, 400 + 3 * 4.2f);
  EXPECT_GT(chr->SpecialCount, 0);
  new CDirBullet(0, chr->X, chr->Y, 0, 0, 0, 0);
  CBrakel::DrawAll(Game->BulletList.get());
  Frame();
  EXPECT_EQ(Game->GetShip(), nullptr);
}

// The shield's count reaches 2 on its trigger frame and holds the gauge empty until 30; the next shield
// needs the gauge full again.
TEST_F(SpecialTest, CharsShieldHoldsTheGaugeEmpty) {
  Game->SetCharacter(0);  // 4 a frame up to 200
  CNormalChar* chr = new CNormalChar(400, 300, false);
  Frame({.Special = true});
  EXPECT_EQ(chr->SpecialCount, 2);
  for (int count = 3; count <= 30; ++count) {
    Frame();
    ASSERT_EQ(chr->SpecialCount, count);
    // Emptied by the ship before the time controller refills it by one step.
    ASSERT_EQ(Time().GetGauge(), 4) << count;
  }
  Frame();
  EXPECT_EQ(chr->SpecialCount, 0);
  Frame({.Special = true});
  EXPECT_EQ(chr->SpecialCount, 0);
  EXPECT_EQ(Count<CShotShield>(Game->ShotList.get()), 1);
  int frames = 0;
  while (!Time().IsFull()) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 48);
  Frame({.Special = true});
  EXPECT_EQ(chr->SpecialCount, 2);
  EXPECT_EQ(Count<CShotShield>(Game->ShotList.get()), 2);
}

// 128 strips with two random numbers each per drawn frame, rows for sideways moves and columns for
// vertical ones, fading out to the jump and in after it.
TEST_F(SpecialTest, TheStreaksDrawTwoRandomNumbersPerStrip) {
  struct CASE {
    PRESS Direction;
    bool Vertical;
    float SrcX, SrcY;
  };
  for (const CASE& c :
       {CASE{{}, false, 0, 0}, CASE{{.Down = true}, true, 0, 512}, CASE{{.Left = true}, false, 256, 256}}) {
    Clear();
    CNormalKay* kay = StartMove<CNormalKay>(400, 300, c.Direction);
    for (int f = 0; f < 2; ++f) {
      const int32_t count = kay->SpecialCount;
      CRandom copy = Game->Rng;
      const uint64_t before = Draws();
      DrawRecorder recorder;
      Game->Device->BeginScene();
      CBrakel::DrawAll(Game->ShipList.get());
      Game->Device->EndScene();
      ASSERT_EQ(Draws() - before, 256u);
      ASSERT_EQ(recorder.Draws.size(), 128u);
      const float t = count < 15 ? float(count) / 15.0f : 1.0f - float(count - 15) / 15.0f;
      const uint32_t alpha = uint32_t(int32_t((1.0f - t) * 255.0f));
      for (int i = 0; i < 128; ++i) {
        const RECORDED_DRAW& d = recorder.Draws[size_t(i)];
        const float sign = int32_t(2.0f * Random(copy)) == 0 ? -1.0f : 1.0f;
        const float jitter = Random(copy) * sign * 16.0f;
        EXPECT_EQ(d.Colour, alpha << 24 | 0xFFFFFF);
        if (c.Vertical) {
          EXPECT_FLOAT_EQ(d.X, kay->X - 78 + float(i));
          EXPECT_FLOAT_EQ(d.Y, kay->Y - 63 + jitter);
          EXPECT_FLOAT_EQ(d.SrcX, c.SrcX + float(i));
          EXPECT_FLOAT_EQ(d.SrcY, c.SrcY);
          EXPECT_FLOAT_EQ(d.W, 1);
          EXPECT_FLOAT_EQ(d.H, 128);
        } else {
          EXPECT_FLOAT_EQ(d.X, kay->X - 78 + jitter);
          EXPECT_FLOAT_EQ(d.Y, kay->Y - 63 + float(i));
          EXPECT_FLOAT_EQ(d.SrcX, c.SrcX);
          EXPECT_FLOAT_EQ(d.SrcY, c.SrcY + float(i));
          EXPECT_FLOAT_EQ(d.W, 128);
          EXPECT_FLOAT_EQ(d.H, 1);
        }
      }
      Frames(5);
    }
  }
}

}  // namespace
