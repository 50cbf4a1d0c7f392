/*
 * Checks the player ship's frame logic through the play fixture: each check clears the game,
 * builds a ship, fills the next pad record with NextPad and runs one walk of the ship list with
 * MoveShips, then reads the ship, the system and the time controller. The Characters table holds
 * what each character is expected to do, so loops over it put Kay, Char and Arc through the same
 * checks. The checks cover steering speeds, edge clamping, bombs, slow overlays, items, animation
 * cells, hits and grazing. SlowTime must run after Clear and before the ship's frame, so that the
 * forced slow already counts in that frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/core/item.h"
#include "game/core/padmap.h"
#include "game/objects/bgeffect.h"
#include "game/player/ship_normal.h"
#include "game/player/ship_states.h"
#include "test_play_fixture.h"

namespace {

using ShipTest = PlayTest;

// Expected figures for one character. MakeNormal builds its normal ship at x, y with the flag the
// tests set to start it protected. The speeds are the expected step per frame, unslowed and
// slowed. PositionSlot indexes Game->CharacterPosition. MarksItems tells whether the ship clears
// Alive on items near it.
struct CHARACTER_CASE {
  const char* Name;
  std::function<CMyShip*(float, float, bool)> MakeNormal;
  float MoveSpeed;
  float SlowMoveSpeed;
  // The slot does not follow table order: Kay 0, Arc 1, Char 2.
  int PositionSlot;
  bool MarksItems;
};

const CHARACTER_CASE Characters[] = {
    {"Kay", [](float x, float y, bool p) { return new CNormalKay(x, y, p); }, 4.5f, 3.2f, 0, false},
    {"Char", [](float x, float y, bool p) { return new CNormalChar(x, y, p); }, 4.2f, 2.7f, 2, true},
    {"Arc", [](float x, float y, bool p) { return new CNormalArc(x, y, p); }, 5.6f, 3.6f, 1, true},
};

// One frame for every task in the ship list, reading the pad record that NextPad last filled.
void MoveShips() { CBrakel::MoveAll(Game->ShipList.get()); }

// Time at step 1 for the next frames, as while a slow or a bomb runs.
void SlowTime() {
  Game->TimeControler->StartForcedSlow();
  Game->TimeControler->Update(false);
}

// Counts tasks whose dynamic type is T or derives from T; an empty list gives 0.
template <class T>
int CountIn(CTaskList* list) {
  int n = 0;
  CTaskIterator it(list);
  while (it.HasNext()) n += dynamic_cast<T*>(it.Next()) != nullptr;
  return n;
}

TEST_F(ShipTest, EachCharacterMovesAtItsSpeedsWithTheNarrowDiagonal) {
  struct Steer {
    const char* What;
    bool Up, Down, Left, Right;
    float Dx, Dy;  // in units of the speed
  };
  // Each axis moves by speed / sqrt(3), about 0.577 of it, so a diagonal covers about 0.816 of the
  // speed rather than all of it; for Kay that is 4.5 * 0.577 = 2.598 per axis.
  const float diagonal = 1.0f / std::sqrt(3.0f);
  // Opposite keys do not cancel: left with right steers left, and up with down steers up.
  const Steer steers[] = {
      {"right", 0, 0, 0, 1, 1, 0},          {"left", 0, 0, 1, 0, -1, 0},
      {"down", 0, 1, 0, 0, 0, 1},           {"left and right", 0, 0, 1, 1, -1, 0},
      {"up and down", 1, 1, 0, 0, 0, -1},   {"up right", 1, 0, 0, 1, diagonal, -diagonal},
      {"down left", 0, 1, 1, 0, -diagonal, diagonal}, {"nothing", 0, 0, 0, 0, 0, 0},
  };
  for (const CHARACTER_CASE& c : Characters) {
    for (bool slowed : {false, true}) {
      for (const Steer& s : steers) {
        // Clear comes first so the forced slow from SlowTime is not wiped before the ship moves.
        Clear();
        if (slowed) SlowTime();
        CMyShip* ship = c.MakeNormal(400, 300, false);
        EXPECT_EQ(ship->Kind, CMover::KindShip);
        PAD_STATE& pad = NextPad();
        pad.Up = s.Up;
        pad.Down = s.Down;
        pad.Left = s.Left;
        pad.Right = s.Right;
        MoveShips();
        const float speed = slowed ? c.SlowMoveSpeed : c.MoveSpeed;
        const float dx = s.Dx == 0 ? 0.0f : s.Dx * speed, dy = s.Dy == 0 ? 0.0f : s.Dy * speed;
        EXPECT_FLOAT_EQ(ship->X, 400 + dx) << c.Name << " " << s.What << (slowed ? " slowed" : "");
        EXPECT_FLOAT_EQ(ship->Y, 300 + dy) << c.Name << " " << s.What << (slowed ? " slowed" : "");
      }
    }
  }
}

// From (766, 33), Kay's up-right step of 2.598 publishes (768.598, 30.402), while the ship itself
// is held at (768, 32).
TEST_F(ShipTest, PositionIsPublishedBeforeTheClampAndNotWhileFrozen) {
  for (const CHARACTER_CASE& c : Characters) {
    Clear();
    CMyShip* ship = c.MakeNormal(766, 33, false);
    PAD_STATE& pad = NextPad();
    pad.Right = 1;
    pad.Up = 1;
    MoveShips();
    const float step = c.MoveSpeed / std::sqrt(3.0f);
    EXPECT_FLOAT_EQ(Game->CharacterPosition[c.PositionSlot].X, 766 + step) << c.Name;
    EXPECT_FLOAT_EQ(Game->CharacterPosition[c.PositionSlot].Y, 33 - step) << c.Name;
    EXPECT_EQ(ship->X, 768.0f) << c.Name;
    EXPECT_EQ(ship->Y, 32.0f) << c.Name;

    // The other corner.
    ship->SetPos(33, 566);
    // Pressed keys stay set in the same record, so they are cleared before the opposite pair is
    // set.
    pad.Right = pad.Up = 0;
    pad.Left = pad.Down = 1;
    MoveShips();
    // From (33, 566) the step lands at (30.4, 568.6), which is clamped to (32, 568).
    EXPECT_EQ(ship->X, 32.0f);
    EXPECT_EQ(ship->Y, 568.0f);

    // While frozen, Move publishes nothing: the slot keeps the X from the second corner, 33 -
    // step, not 100.
    Game->Frozen = 1;
    ship->SetPos(100, 100);
    ship->Move();
    EXPECT_FLOAT_EQ(Game->CharacterPosition[c.PositionSlot].X, 33 - step) << c.Name;
  }
}

TEST_F(ShipTest, ABombNeedsAFreshPressAndABombInStock) {
  // With this character the stock starts at 2, so one bomb leaves 1; the lock test below also
  // expects 2.
  Game->SetCharacter(1);
  new CNormalKay(400, 300, false);
  NextPad().Button[GAME_BOMB] = 1;
  MoveShips();
  EXPECT_EQ(System().GetBombs(), 1);
  // A bomb sets a 300-frame timer and forces slowed time.
  EXPECT_EQ(System().BombTimer, 300);
  EXPECT_TRUE(Time().IsForcedSlow());

  // Held on after the bomb has ended: nothing.
  System().BombTimer = 0;
  // The button is left set in the record, so it still reads as held and must not fire again.
  NextPad();
  MoveShips();
  EXPECT_EQ(System().GetBombs(), 1);
  // Released and pressed again.
  NextPad().Button[GAME_BOMB] = 0;
  MoveShips();
  NextPad().Button[GAME_BOMB] = 1;
  MoveShips();
  EXPECT_EQ(System().GetBombs(), 0);

  // A fresh press while the bomb runs, or with no bomb left, does nothing.
  NextPad().Button[GAME_BOMB] = 0;
  MoveShips();
  // BombTimer is still running from the second bomb, so this fresh press with 2 in stock must be
  // ignored.
  System().SetBombs(2);
  NextPad().Button[GAME_BOMB] = 1;
  MoveShips();
  EXPECT_EQ(System().GetBombs(), 2);
  System().BombTimer = 0;
  System().SetBombs(0);
  NextPad().Button[GAME_BOMB] = 0;
  MoveShips();
  NextPad().Button[GAME_BOMB] = 1;
  MoveShips();
  EXPECT_FALSE(System().IsBombActive());
}

TEST_F(ShipTest, EachSlowPressWithAFullGaugeMakesOneOverlay) {
  // Char starts with a full gauge, so the first slow press can start an overlay.
  CMyShip* ship = new CNormalChar(400, 300, false);
  auto frame = [&](bool slow) {
    NextPad().Button[GAME_SLOW] = slow;
    // The key is cleared before each ship frame, so any slow key seen afterwards was set by the
    // ship in that frame.
    Time().SetSlowKey(false);
    MoveShips();
    Time().Update(false);
  };
  frame(true);
  EXPECT_EQ(CountIn<CBGEffect02>(Game->BGEffectList.get()), 1);
  EXPECT_EQ(ship->SlowStarted, 1);
  frame(true);
  frame(true);
  EXPECT_EQ(CountIn<CBGEffect02>(Game->BGEffectList.get()), 1);
  // SlowStarted is 1 only in the frame of the press; held frames reset it to 0 and add no overlay.
  EXPECT_EQ(ship->SlowStarted, 0);
  // Released and pressed again before the gauge ran empty: the full flag still stands.
  frame(false);
  frame(true);
  EXPECT_EQ(CountIn<CBGEffect02>(Game->BGEffectList.get()), 2);

  // Pressed with the flag clear: nothing, and the slow is reported unavailable.
  frame(false);
  // Empty clears the full flag, so the next press must be refused.
  Time().Empty();
  frame(true);
  EXPECT_EQ(CountIn<CBGEffect02>(Game->BGEffectList.get()), 2);
  EXPECT_FALSE(Time().IsAvailable());

  // While a bomb runs the slow key stays released.
  frame(false);
  Time().Refill();
  frame(false);
  // A running bomb timer has to keep the ship from setting the slow key even with a refilled
  // gauge.
  System().BombTimer = 100;
  frame(true);
  EXPECT_EQ(CountIn<CBGEffect02>(Game->BGEffectList.get()), 2);
  EXPECT_FALSE(Time().GetSlowKey());
}

TEST_F(ShipTest, ItemsAreAttractedWhileTheShotButtonIsUp) {
  new CNormalKay(400, 300, false);
  CItem* item = new CItem(100, 100);
  EXPECT_EQ(item->Kind, CMover::KindItem);
  EXPECT_EQ(item->Z, -300.0f);
  // With the shot button held, the item must not be pulled in; releasing the button sets Attract.
  NextPad().Button[GAME_SHOT] = 1;
  MoveShips();
  EXPECT_EQ(item->Attract, 0);
  NextPad().Button[GAME_SHOT] = 0;
  MoveShips();
  EXPECT_EQ(item->Attract, 1);
}

TEST_F(ShipTest, TheInputLockReleasesTheActionButtonsInTheRecord) {
  CMyShip* ship = new CNormalKay(400, 300, false);
  PAD_STATE& pad = NextPad();
  // Every button from GAME_SHOT to GAME_PAUSE is pressed, so the checks below can tell cleared
  // buttons from kept ones.
  for (int i = GAME_SHOT; i <= GAME_PAUSE; ++i) pad.Button[i] = 1;
  pad.Right = 1;
  System().SetInputLock();
  MoveShips();
  // The lock clears the shot-to-special buttons in the pad record itself but keeps pause, so no
  // bomb, slow or overlay follows.
  for (int i = GAME_SHOT; i <= GAME_SPECIAL; ++i) EXPECT_EQ(pad.Button[i], 0) << i;
  EXPECT_EQ(pad.Button[GAME_PAUSE], 1);
  EXPECT_EQ(System().GetBombs(), 2);
  EXPECT_FALSE(Time().GetSlowKey());
  EXPECT_EQ(CountIn<CBGEffect02>(Game->BGEffectList.get()), 0);
  EXPECT_FLOAT_EQ(ship->X, 404.5f);  // steering still works
}

// Frame by frame, holding one direction from the first frame; s counts the frames it has been held.
TEST_F(ShipTest, AnimationCellsFollowTheHeldDirection) {
  struct Case {
    int Character;  // index in Characters
    const char* Held;
    std::function<int(int)> Cell;
  };
  // Example: Kay holding right for s = 7 gives (7 % 20) / 5 = 1; Arc holding down cycles two cells
  // every 16 frames, while Arc's other directions cycle seven cells every 56.
  const Case cases[] = {
      {0, "up", [](int s) { return 24 + (s % 20) / 5; }},
      {0, "down", [](int s) { return 32 + (s % 20) / 5; }},
      {0, "left", [](int s) { return s > 3 ? 18 : 17; }},
      {0, "right", [](int s) { return (s % 20) / 5; }},
      {1, "up", [](int s) { return 8 + (s % 8) / 4; }},
      {1, "down", [](int s) { return 16 + (s % 8) / 4; }},
      {1, "left", [](int s) { return 24 + (s % 8) / 4; }},
      {1, "none", [](int s) { return (s % 8) / 4; }},
      {2, "up", [](int s) { return 8 + (s % 56) / 8; }},
      {2, "down", [](int s) { return 16 + (s % 16) / 8; }},
      {2, "left", [](int s) { return 24 + (s % 56) / 8; }},
      {2, "right", [](int s) { return (s % 56) / 8; }},
  };
  for (const Case& c : cases) {
    Clear();
    CMyShip* ship = Characters[c.Character].MakeNormal(400, 300, false);
    const std::string held = c.Held;
    for (int s = 0; s < 60; ++s) {
      PAD_STATE& pad = NextPad();
      pad.Up = held == "up";
      pad.Down = held == "down";
      pad.Left = held == "left";
      pad.Right = held == "right";
      // Putting the ship back each frame keeps it away from the edges, where clamping could change
      // which keys take effect.
      ship->SetPos(400, 300);
      MoveShips();
      // The first frame changes the directions unless nothing is held.
      const int still = held == "none" ? s + 1 : s;
      ASSERT_EQ(ship->Cell, c.Cell(still)) << Characters[c.Character].Name << " " << c.Held << " frame " << s;
    }
  }
}

TEST_F(ShipTest, KayLooksThreeFramesBackWhenNothingDecides) {
  CMyShip* ship = new CNormalKay(400, 300, false);
  auto frame = [&](bool up, bool left, bool right) {
    PAD_STATE& pad = NextPad();
    pad.Up = up;
    pad.Left = left;
    pad.Right = right;
    ship->SetPos(400, 300);
    MoveShips();
    return ship->Cell;
  };
  for (int i = 0; i < 5; ++i) frame(true, false, false);
  // After up, Kay keeps the up cell 24 for three frames once nothing decides, and only then shows
  // the new direction.
  EXPECT_EQ(frame(false, false, false), 24);
  EXPECT_EQ(frame(false, false, true), 24);
  EXPECT_EQ(frame(false, false, true), 24);
  EXPECT_EQ(frame(false, false, true), 0);  // s = 1 since right alone was held

  for (int i = 0; i < 5; ++i) frame(false, true, false);
  // The same three-frame hold applies to the left cell 17 before the neutral cell 0.
  EXPECT_EQ(frame(false, false, false), 17);
  EXPECT_EQ(frame(false, false, false), 17);
  EXPECT_EQ(frame(false, false, false), 17);
  EXPECT_EQ(frame(false, false, false), 0);
}

// A bullet on the ship's core, with 0 to 3 bombs in stock.
TEST_F(ShipTest, AHitSpendsTwoOrMoreBombsOrCrashes) {
  for (const CHARACTER_CASE& c : Characters) {
    for (int bombs = 0; bombs <= 3; ++bombs) {
      Clear();
      // Maps the position slot to a SetCharacter index: slot 2 gives 0, slot 0 gives 1, slot 1
      // gives 2.
      Game->SetCharacter(c.PositionSlot == 2 ? 0 : c.PositionSlot == 0 ? 1 : 2);
      System().SetBombs(bombs);
      // A rate of 9 makes the drop to 4 on a crash visible.
      System().AddRate(9);
      CMyShip* ship = c.MakeNormal(400, 300, false);
      // A bullet with a 6 by 6 box on the ship's centre, so the core is hit in the first frame.
      new Body<BULLET_LIST>(400, 300, -3, -3, 3, 3, CMover::KindBullet);
      NextPad();
      MoveShips();
      const std::string what = std::string(c.Name) + " with " + std::to_string(bombs) + " bombs";
      if (bombs >= 2) {
        EXPECT_EQ(Game->GetShip(), ship) << what;
        // With 2 or 3 in stock, the hit spends the whole stock and starts a full bomb; lives and
        // rate stay as they were.
        EXPECT_EQ(System().GetBombs(), 0) << what;
        EXPECT_EQ(System().BombTimer, System().BombTime) << what;
        EXPECT_TRUE(Time().IsForcedSlow()) << what;
        EXPECT_EQ(System().GetLives(), 3) << what;
        EXPECT_EQ(System().GetRate(), 9) << what;
        // The bomb now protects the ship.
        MoveShips();
        EXPECT_EQ(Game->GetShip(), ship) << what;
      } else {
        EXPECT_EQ(Game->GetShip(), nullptr) << what;
        EXPECT_EQ(Game->ShipList->GetNumTask(), 1) << what;
        // The one task left in the ship list, reached from the list's head.
        CMyShip* crash = static_cast<CMyShip*>(Game->ShipList->GetActiveTask()->GetNextTask());
        EXPECT_NE(std::string(typeid(*crash).name()).find("CCrash"), std::string::npos) << what;
        // Made during the walk of the ship list, it falls in the same frame.
        EXPECT_EQ(crash->X, 400.0f);
        // The crash has already taken one step down, by 0.03, in the frame it was made.
        EXPECT_EQ(crash->Y, 300.0f + 0.03f);
        EXPECT_EQ(Game->GetShipX(), 400.0f) << what;
        EXPECT_EQ(System().GetBombs(), bombs) << what;
        EXPECT_EQ(System().GetLives(), 2) << what;
        EXPECT_EQ(System().GetRate(), 4) << what;
        EXPECT_EQ(System().GetLevel(), 0) << what;
        EXPECT_FALSE(System().IsShipAlive()) << what;
        // A crash also refills the slow gauge to its maximum and resets the level to 0.
        EXPECT_EQ(Time().GetGauge(), Time().GetGaugeMax()) << what;
      }
    }
  }
}

TEST_F(ShipTest, NoHitWhileProtectedInvincibleOrBombing) {
  const auto setups = {
      std::function<CMyShip*()>([] { return new CNormalArc(400, 300, true); }),
      std::function<CMyShip*()>([] {
        // Game->Invincible alone must stop the hit, without the protected flag.
        Game->Invincible = 1;
        return new CNormalArc(400, 300, false);
      }),
      std::function<CMyShip*()>([] {
        // A running bomb timer must stop the hit on its own.
        System().BombTimer = 50;
        System().BombTime = 300;
        return new CNormalArc(400, 300, false);
      }),
  };
  for (const auto& setup : setups) {
    Clear();
    System().SetBombs(0);
    CMyShip* ship = setup();
    new Body<BULLET_LIST>(400, 300, -3, -3, 3, 3, CMover::KindBullet);
    NextPad();
    MoveShips();
    EXPECT_EQ(Game->GetShip(), ship);
    EXPECT_EQ(System().GetLives(), 3);
  }
  // The protection covers the first 239 frames; in the 240th the ship can be hit.
  Clear();
  System().SetBombs(0);
  CMyShip* ship = new CNormalArc(400, 300, true);
  new Body<BULLET_LIST>(400, 300, -3, -3, 3, 3, CMover::KindBullet);
  // 239 frames with the bullet on the core leave the protected ship alive, and SpawnTime counts up
  // to 239.
  for (int i = 0; i < 239; ++i) {
    NextPad();
    MoveShips();
  }
  ASSERT_EQ(Game->GetShip(), ship);
  EXPECT_EQ(ship->SpawnTime, 239);
  NextPad();
  MoveShips();
  EXPECT_EQ(Game->GetShip(), nullptr);
  EXPECT_EQ(System().GetLives(), 2);
}

TEST_F(ShipTest, GrazingScoresBulletsCloseBeforeTheShip) {
  struct Case {
    float Dx, Dy;
    int32_t Kind;
    int32_t Score;
  };
  // With a 2 by 2 bullet, offsets of 12 to the left or above score 100 but 12 to the right or
  // below score nothing; -16 still scores and -17 does not; (9, 9) scores. KindGroup grazes and
  // KindNeverHit does not.
  const Case cases[] = {
      {-12, 0, CMover::KindBullet, 100}, {12, 0, CMover::KindBullet, 0},   {0, -12, CMover::KindBullet, 100},
      {0, 12, CMover::KindBullet, 0},    {-12, 0, CMover::KindGroup, 100}, {-12, 0, CMover::KindNeverHit, 0},
      {-16, 0, CMover::KindBullet, 100}, {-17, 0, CMover::KindBullet, 0},  {9, 9, CMover::KindBullet, 100},
  };
  for (const Case& c : cases) {
    Clear();
    new CNormalKay(400, 300, true);  // protected: grazing still scores
    new Body<BULLET_LIST>(400 + c.Dx, 300 + c.Dy, -1, -1, 1, 1, c.Kind);
    NextPad();
    MoveShips();
    EXPECT_EQ(System().GetScore(), c.Score) << c.Dx << ", " << c.Dy << " kind " << c.Kind;
    MoveShips();
    // The score doubles on a second frame, so a bullet that stays close is scored again each
    // frame.
    EXPECT_EQ(System().GetScore(), 2 * c.Score) << "every frame";
  }
}

TEST_F(ShipTest, CharAndArcClearTheAliveFlagOfItemsNearThem) {
  struct Case {
    float Dx, Dy;
    bool Near;
  };
  // The item's rectangle is a single pixel square; its box reaches from -42, -43 to +67, +63 around it.
  const Case cases[] = {{0, 0, true}, {-66, 0, true}, {-69, 0, false}, {41, 0, true}, {44, 0, false},
                        {0, -62, true}, {0, -65, false}, {0, 42, true}, {0, 45, false}};
  for (const CHARACTER_CASE& c : Characters) {
    for (const Case& k : cases) {
      Clear();
      c.MakeNormal(400, 300, true);
      CItem* item = new CItem(400 + k.Dx, 300 + k.Dy);
      item->SetHitRect(0, 0, 1, 1);
      // Shot held, as in the attraction check, so the item is not pulled in while its Alive flag
      // is checked.
      NextPad().Button[GAME_SHOT] = 1;
      MoveShips();
      // Kay never marks items, so its item keeps Alive at 1 at every offset.
      EXPECT_EQ(item->Alive, c.MarksItems && k.Near ? 0 : 1) << c.Name << " " << k.Dx << ", " << k.Dy;
    }
  }
}

}  // namespace
