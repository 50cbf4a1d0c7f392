// The shot controller: its volley rhythm by character, the direction it keeps, its sub-weapon cooldowns,
// what it does while the game is frozen, and its life with the ship's normal state.
#include <set>
#include <string>

#include "game/player/ship_normal.h"
#include "game/player/shots_main.h"
#include "game/player/shots_sub.h"
#include "test_shot_fixture.h"

namespace {

class ShotControllerTest : public ShotTest {
 protected:
  // A controller for the character (0 Char, 1 Kay, 2 Arc) and shot type, on a ship kept at (100, 300).
  static CShotController* NewController(int character, int shotType) {
    Game->SetCharacter(character);
    System().SetShotType(shotType);
    Game->KeepShipPosition(100, 300);
    return new CShotController();
  }

  // Held from frame 1 for `frames` frames: the frames in which a new sub-weapon shot of the type appeared.
  template <class T>
  static std::vector<int> FireFrames(int frames, int bombFrom = 1000) {
    std::vector<int> fired;
    for (int f = 1; f <= frames; ++f) {
      if (f == bombFrom) Game->GameSystem->BombTimer = 100000;
      const int before = static_cast<int>(All<T>(Game->ShotList.get()).size());
      PAD_STATE& pad = *Game->GetPad();
      *Game->GetPrevPad() = pad;
      pad.Button[GAME_SHOT] = 1;
      CBrakel::MoveAll(Game->ShotList.get());
      if (static_cast<int>(All<T>(Game->ShotList.get()).size()) > before) fired.push_back(f);
    }
    return fired;
  }
};

TEST_F(ShotControllerTest, StartsFromItsFieldsAndMovesWithTheShip) {
  CShotController* c = NewController(2, 4);
  EXPECT_EQ(c->Kind, CMover::KindShot);
  EXPECT_EQ(c->Z, -500);
  EXPECT_FALSE(c->HasBody());
  EXPECT_EQ(c->ShotType, 4);
  EXPECT_EQ(c->Character, 2);
  EXPECT_EQ(c->Interval, 8);
  EXPECT_EQ(c->SinceRelease, 100);
  // Read once: a new choice waits for the next controller.
  System().SetShotType(1);
  Game->KeepShipPosition(250.5f, 120.25f);
  ShotFrame(false);
  EXPECT_EQ(c->ShotType, 4);
  EXPECT_EQ(c->X, 250.5f);
  EXPECT_EQ(c->Y, 120.25f);
  c->Kill();
  ShotFrame(false);
  EXPECT_FALSE(InList(c));
}

// Held from the first frame, released, pressed again within 14 frames, then released for good: the volleys
// keep the rhythm counted from the controller's creation and stop 14 frames after the last release.
TEST_F(ShotControllerTest, VolleyRhythmByCharacter) {
  struct Case {
    int Character, Interval;
    int Sound;
  };
  for (const Case& c : {Case{0, 8, 22}, Case{1, 6, 10}, Case{2, 8, 10}}) {
    SetUp();
    CShotController* controller = NewController(c.Character, 0);
    std::set<int> volleys, expected;
    for (int f = 1; f <= 80; ++f) {
      const bool held = f <= 20 || (f >= 26 && f <= 40);
      const int before = controller->Volleys;
      ShotFrame(held);
      if (controller->Volleys != before) volleys.insert(f);
      if (f % c.Interval == 0 && f <= 54) expected.insert(f);
    }
    EXPECT_EQ(volleys, expected) << "character " << c.Character;
    TearDown();
  }
}

TEST_F(ShotControllerTest, AVolleyByCharacter) {
  // Kay: three straight bolts, moved once in the frame they are made.
  CShotController* c = NewController(1, 0);
  for (int f = 1; f <= 6; ++f) ShotFrame(true);
  EXPECT_EQ(c->Volleys, 1);
  std::vector<CShotNwayStraight*> bolts = Shots_<CShotNwayStraight>();
  ASSERT_EQ(bolts.size(), 3u);
  const float want[3][2] = {{112, 285}, {152, 300}, {112, 315}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bolts[i]->X - 48, want[i][0]);
    EXPECT_EQ(bolts[i]->Y, want[i][1]);
  }
  EXPECT_TRUE(Played(10));
  TearDown();
  SetUp();
  // Arc: four waving bolts, front pair and back pair.
  NewController(2, 0);
  for (int f = 1; f <= 8; ++f) ShotFrame(true);
  std::vector<CShotNwayTwist*> twists = Shots_<CShotNwayTwist>();
  ASSERT_EQ(twists.size(), 4u);
  const float twistWant[4][3] = {{148, 270, 0.5f}, {148, 330, 0}, {40, 270, 0.5f}, {40, 330, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(twists[i]->X - 36, twistWant[i][0]);
    EXPECT_EQ(twists[i]->Phase, twistWant[i][2]);
  }
  TearDown();
  SetUp();
  // Char: one ray, and its sound on every third volley only.
  NewController(0, 0);
  for (int f = 1; f <= 16; ++f) ShotFrame(true);
  EXPECT_EQ(CountOf<CShotHomingLay>(), 2);
  EXPECT_FALSE(Played(22));
  for (int f = 17; f <= 24; ++f) ShotFrame(true);
  EXPECT_TRUE(Played(22));
}

TEST_F(ShotControllerTest, ANewControllerWaitsForAPress) {
  CShotController* c = NewController(1, 0);
  for (int f = 1; f <= 12; ++f) ShotFrame(false);
  EXPECT_EQ(c->Volleys, 0);
  // Pressed in frame 13: the phase wraps in frame 18.
  for (int f = 13; f <= 17; ++f) ShotFrame(true);
  EXPECT_EQ(c->Volleys, 0);
  ShotFrame(true);
  EXPECT_EQ(c->Volleys, 1);
}

TEST_F(ShotControllerTest, DirectionTable) {
  struct Case {
    bool Up, Down, Left, Right;
    float Want;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 0},      {1, 0, 0, 1, 0.875f}, {0, 1, 0, 1, 0.125f}, {1, 1, 0, 1, 0.125f}, {0, 0, 1, 0, 0.5f},
      {1, 0, 1, 0, 0.625f}, {0, 1, 1, 0, 0.375f}, {1, 1, 1, 0, 0.375f}, {1, 0, 0, 0, 0.75f},  {0, 1, 0, 0, 0.25f},
      {1, 1, 0, 0, 0.75f},  {0, 0, 1, 1, 0},      {1, 0, 1, 1, 0.875f},
  };
  CShotController* c = NewController(1, 1);
  EXPECT_EQ(c->Direction, 0);
  for (const Case& k : cases) {
    c->Direction = 0.3f;
    PAD_STATE& pad = Pad(false);
    pad.Up = k.Up;
    pad.Down = k.Down;
    pad.Left = k.Left;
    pad.Right = k.Right;
    MoveShots();
    EXPECT_EQ(c->Direction, k.Want) << k.Up << k.Down << k.Left << k.Right;
  }
  // Nothing held keeps the last direction.
  ShotFrame(false);
  EXPECT_EQ(c->Direction, 0.875f);
}

TEST_F(ShotControllerTest, FrozenOrHiddenFiresNothingAndCountsNothing) {
  for (uint8_t CBrakel::*flag : {&CBrakel::Frozen, &CBrakel::Hidden}) {
    SetUp();
    CShotController* c = NewController(1, 1);
    for (int f = 1; f <= 3; ++f) ShotFrame(true);
    const int phase = c->Phase, since = c->SinceRelease, cooldown = c->Cooldown;
    const int shots = Game->ShotList->GetNumTask();
    Game->*flag = 1;
    for (int f = 1; f <= 20; ++f) {
      PAD_STATE& pad = Pad(f % 2 == 0);
      pad.Down = 1;
      Game->KeepShipPosition(100, 300 + float(f));
      MoveShots();
    }
    EXPECT_EQ(c->Phase, phase);
    EXPECT_EQ(c->SinceRelease, since);
    EXPECT_EQ(c->Cooldown, cooldown);
    EXPECT_EQ(c->PrevShot, 1);
    EXPECT_EQ(c->Volleys, 0);
    EXPECT_EQ(Game->ShotList->GetNumTask(), shots);
    EXPECT_EQ(c->Direction, 0.25f);
    EXPECT_EQ(c->Y, 320);
    Game->*flag = 0;
    TearDown();
  }
}

TEST_F(ShotControllerTest, SubWeaponCooldowns) {
  using V = std::vector<int>;
  NewController(1, 1);
  EXPECT_EQ(FireFrames<CShotBoom>(25), (V{1, 11, 21}));
  TearDown(), SetUp(), NewController(1, 2);
  EXPECT_EQ(FireFrames<CShotExpload>(61), (V{1, 31, 61}));
  TearDown(), SetUp(), NewController(1, 3);
  EXPECT_EQ(FireFrames<CShotHoming>(41), (V{1, 21, 41}));
  TearDown(), SetUp(), NewController(1, 4);
  EXPECT_EQ(FireFrames<CShoGusS>(71), (V{1, 71}));
  TearDown(), SetUp(), NewController(1, 6);
  EXPECT_EQ(FireFrames<CShotLaser>(41), (V{1, 21, 41}));
  TearDown(), SetUp(), NewController(1, 7);
  EXPECT_EQ(FireFrames<CShotLight>(4), (V{1, 2, 3, 4}));
  TearDown(), SetUp(), NewController(1, 8);
  EXPECT_EQ(FireFrames<CShotHomingLay>(22), (V{1, 21}));
}

TEST_F(ShotControllerTest, ChatShotEverySecondFrameWithItsSound) {
  CShotController* c = NewController(1, 5);
  EXPECT_EQ(FireFrames<CShotChat>(7), (std::vector<int>{1, 3, 5, 7}));
  // The chat shot counts its frames in the volley counter, beside Kay's volley of frame 6.
  EXPECT_EQ(c->Volleys, 8);
  EXPECT_TRUE(Played(10));
}

// Types 2 and 4 halve their cooldown when they fire in a bomb; one fired before the bomb keeps its wait.
TEST_F(ShotControllerTest, BombHalvesTheCooldownAtFiringTime) {
  using V = std::vector<int>;
  NewController(1, 2);
  EXPECT_EQ(FireFrames<CShotExpload>(62, 5), (V{1, 31, 46, 61}));
  TearDown(), SetUp(), NewController(1, 4);
  EXPECT_EQ(FireFrames<CShoGusS>(106, 1), (V{1, 36, 71, 106}));
  // The other cooldowns stay.
  TearDown(), SetUp(), NewController(1, 1);
  EXPECT_EQ(FireFrames<CShotBoom>(21, 1), (V{1, 11, 21}));
}

TEST_F(ShotControllerTest, TheBeamComesOncePerPress) {
  NewController(1, 0);
  for (int f = 1; f <= 5; ++f) ShotFrame(true);
  EXPECT_EQ(CountOf<CShotBeam>(), 1);
  EXPECT_TRUE(Played(21));
  ShotFrame(false);
  ShotFrame(true);
  // The old one fades while the new one grows.
  EXPECT_EQ(CountOf<CShotBeam>(), 2);
}

// The ship's normal state makes the controller; the input lock reads as a release; a crash ends it.
TEST_F(ShotControllerTest, TheShipsNormalStateOwnsTheController) {
  for (int type : {0, 3}) {
    SetUp();
    System().SetShotType(type);
    Game->SetCharacter(1);
    CNormalKay* ship = new CNormalKay(200, 300, false);
    CShotController* c = static_cast<CShotController*>(ship->ShotController.Get());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(All<CShotController>(Game->ShotList.get()).size(), 1u);
    auto frame = [](bool lock) {
      Pad(true);
      if (lock) System().SetInputLock();
      CBrakel::MoveAll(Game->ShipList.get());
      System().ClearInputLock();
      MoveShots();
    };
    for (int f = 1; f <= 12; ++f) frame(false);
    const int volleys = c->Volleys;
    const int subs = type == 0 ? CountOf<CShotBeam>() : CountOf<CShotHoming>();
    EXPECT_EQ(subs, 1) << type;
    for (int f = 1; f <= 30; ++f) frame(true);
    // Kay's rhythm of 6 goes on for 14 frames: two more volleys, and no new sub-weapon.
    EXPECT_EQ(c->Volleys, volleys + 2) << type;
    EXPECT_EQ(CountOf<CShotBeam>() + CountOf<CShotHoming>(), 0) << type;
    TearDown();
  }
  // A bullet on the ship: the crash kills the controller, which ends at its next Move.
  SetUp();
  System().SetBombs(0);
  CNormalKay* ship = new CNormalKay(200, 300, false);
  CShotController* c = static_cast<CShotController*>(ship->ShotController.Get());
  new Body<BULLET_LIST>(200, 300, -4, -4, 4, 4, CMover::KindBullet);
  Pad(false);
  CBrakel::MoveAll(Game->ShipList.get());
  EXPECT_TRUE(InList(c));
  MoveShots();
  EXPECT_FALSE(InList(c));
}

// A full list makes nothing and reports nothing: a volley then has fewer bolts.
TEST_F(ShotControllerTest, AFullShotListDropsShotsSilently) {
  NewController(1, 1);
  while (Game->ShotList->GetNumFreeTask() > 2) new CShotEnergy(1, 400, 300, 100000, 0, 0);
  for (int f = 1; f <= 6; ++f) ShotFrame(true);
  // The boomerang of frame 1 took one slot, the volley of frame 6 the last.
  EXPECT_EQ(CountOf<CShotBoom>(), 1);
  EXPECT_EQ(CountOf<CShotNwayStraight>(), 1);
  EXPECT_EQ(Game->ShotList->GetNumFreeTask(), 0);
  EXPECT_EQ(new CShotExpload(0, 0), nullptr);
}

}  // namespace
