/*
 * Tests the ship's chain of states: entering, then normal; a crash that falls, waits and respawns;
 * and the respawn handing back to normal. Most tests run frames by moving only the ship list, so
 * each state object can be followed Move by Move. The last test runs whole frames through the
 * runner instead. Each test also checks the game's current ship and its position readers. A table
 * of cases runs each test once for each of Kay, Char and Arc, with that character's constructors,
 * type tests and expected animation cells.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "game/player/ship_normal.h"
#include "game/player/ship_states.h"
#include "test_play_fixture.h"

namespace {

using ShipStatesTest = PlayTest;

// One Move of every task in the ship list, as a frame of the game runs it, without the other
// lists.
void MoveShips() { CBrakel::MoveAll(Game->ShipList.get()); }

// The only task of the ship list.
CMyShip* OnlyShip() {
  // EXPECT rather than ASSERT: a wrong count is reported, but a task is still returned for the
  // caller to check.
  EXPECT_EQ(Game->ShipList->GetNumTask(), 1);
  return static_cast<CMyShip*>(Game->ShipList->GetActiveTask()->GetNextTask());
}

template <class T>
bool Is(const CTask* task) {
  // The types must match exactly, so a subclass does not pass; a null task is false.
  return task && typeid(*task) == typeid(T);
}

// Each crash class holds its own CrashPhase field, so the field is read through the concrete class
// of the object.
int32_t CrashPhase(CMyShip* crash) {
  if (auto* kay = dynamic_cast<CCrashKay*>(crash)) return kay->CrashPhase;
  if (auto* chr = dynamic_cast<CCrashChar*>(crash)) return chr->CrashPhase;
  return static_cast<CCrashArc*>(crash)->CrashPhase;
}

// One row per character: makers for the entering, crash and respawn states, exact-type tests for
// the states that follow, and the expected Cell for a given frame.
struct STATES_CASE {
  const char* Name;
  std::function<CMyShip*(float, float)> Appear, Crash, Reverce;
  std::function<bool(const CTask*)> IsNormal, IsReverce;
  int (*EnterCell)(int s);
  int (*RespawnCell)(int s);
};

// Kay's cell steps every 5 frames through 0..3 (frame 12 gives 2). Char's cell alternates 0 and 1
// every 4 frames. Arc's cell steps through 0..6, every 8 frames while entering and every 4 frames
// while respawning.
const STATES_CASE States[] = {
    {"Kay", [](float x, float y) { return new CAppearKay(x, y); }, [](float x, float y) { return new CCrashKay(x, y); },
     [](float x, float y) { return new CReverceKay(x, y); }, Is<CNormalKay>, Is<CReverceKay>,
     [](int s) { return (s % 20) / 5; }, [](int s) { return (s % 20) / 5; }},
    {"Char", [](float x, float y) { return new CAppearChar(x, y); },
     [](float x, float y) { return new CCrashChar(x, y); }, [](float x, float y) { return new CReverceChar(x, y); },
     Is<CNormalChar>, Is<CReverceChar>, [](int s) { return (s % 8) / 4; }, [](int s) { return (s % 8) / 4; }},
    {"Arc", [](float x, float y) { return new CAppearArc(x, y); }, [](float x, float y) { return new CCrashArc(x, y); },
     [](float x, float y) { return new CReverceArc(x, y); }, Is<CNormalArc>, Is<CReverceArc>,
     [](int s) { return (s % 56) / 8; }, [](int s) { return (s % 28) / 4; }},
};

TEST_F(ShipStatesTest, EnteringFliesInAndHandsOverUnprotectedAfter61Frames) {
  for (const STATES_CASE& c : States) {
    // Pairs of start X and the X reached after 60 Moves. The ship starting at -32 ends at 203, not
    // 200.
    for (const auto& [startX, endX] : {std::pair{-32.0f, 203.0f}, {-100.0f, 200.0f}, {-40.0f, 200.0f}}) {
      Clear();
      CMyShip* ship = c.Appear(startX, 250);
      EXPECT_EQ(Game->GetShip(), ship) << c.Name;
      EXPECT_EQ(Game->GetShipX(), startX);
      // For frames 1 to 60 the entering object stays the only task. The 61st Move replaces it with
      // the normal state.
      for (int frame = 1; frame <= 60; ++frame) {
        MoveShips();
        ASSERT_EQ(OnlyShip(), ship);
        EXPECT_EQ(ship->Cell, c.EnterCell(frame)) << c.Name << " frame " << frame;
      }
      EXPECT_EQ(ship->X, endX) << c.Name << " from " << startX;
      MoveShips();
      CMyShip* normal = OnlyShip();
      ASSERT_TRUE(c.IsNormal(normal)) << c.Name;
      EXPECT_EQ(Game->GetShip(), normal);
      EXPECT_EQ(normal->X, endX);
      EXPECT_EQ(normal->Y, 250.0f);
      EXPECT_EQ(normal->SpawnTime, 1001);  // made and moved in the same walk, unprotected
    }
  }
}

TEST_F(ShipStatesTest, ACrashFallsWaitsAndRespawns) {
  for (const STATES_CASE& c : States) {
    Clear();
    Game->KeepShipPosition(123, 456);
    EXPECT_FALSE(Game->BulletWipe->IsWiped(-1));
    CMyShip* crash = c.Crash(400, 300);
    EXPECT_TRUE(Game->BulletWipe->IsWiped(-1)) << "the wipe starts";
    EXPECT_EQ(Game->GetShip(), nullptr) << "a crash never registers";

    // The fall speed is frame² × 0.03, capped at 10. Frame 18 falls 9.72; frame 19 would fall
    // 10.83, so it falls 10, as does every frame after it.
    float y = 300;
    for (int frame = 1; frame <= 52; ++frame) {
      // Cleared before each Move, so the check after the Move shows that the crash sets the flag
      // again in that frame.
      System().ClearCrashing();
      MoveShips();
      EXPECT_TRUE(System().IsCrashing());
      y += std::min(float(frame * frame) * 0.03f, 10.0f);
      ASSERT_EQ(crash->Y, y) << c.Name << " frame " << frame;
      EXPECT_EQ(crash->X, 400.0f);
      // The phase turns to 1 on frame 52, the last frame of the fall.
      EXPECT_EQ(CrashPhase(crash), frame < 52 ? 0 : 1) << c.Name << " frame " << frame;
      EXPECT_EQ(Game->GetShipX(), 123.0f);
    }
    // Frames 53 to 151: 99 more Moves in which the crash object waits, still the only task.
    for (int frame = 53; frame < 152; ++frame) {
      MoveShips();
      ASSERT_EQ(OnlyShip(), crash) << c.Name << " frame " << frame;
    }
    // Bombs are set to 0 so that the check below shows the respawn setting them to 2.
    System().SetBombs(0);
    MoveShips();
    CMyShip* respawn = OnlyShip();
    ASSERT_TRUE(c.IsReverce(respawn)) << c.Name;
    EXPECT_EQ(Game->GetShip(), respawn);
    EXPECT_EQ(respawn->X, -32.0f + 5);  // made at (-32, 200) and moved in the same walk
    EXPECT_EQ(respawn->Y, 200.0f);
    EXPECT_EQ(System().GetBombs(), 2) << "the option's bombs";
  }
}

// With no lives left, the 53rd Move ends the crash and nothing replaces it, even 200 frames later.
TEST_F(ShipStatesTest, TheLastLifeEndsTheChainAfterTheFall) {
  System().SetLives(0);
  CMyShip* crash = new CCrashArc(400, 300);
  for (int frame = 1; frame <= 52; ++frame) MoveShips();
  ASSERT_EQ(OnlyShip(), crash);
  MoveShips();
  EXPECT_EQ(Game->ShipList->GetNumTask(), 0);
  for (int frame = 0; frame < 200; ++frame) MoveShips();
  EXPECT_EQ(Game->ShipList->GetNumTask(), 0);
}

TEST_F(ShipStatesTest, RespawnStopsAt200AndHandsOverProtected) {
  for (const STATES_CASE& c : States) {
    Clear();
    System().SetBombs(1);
    CMyShip* respawn = c.Reverce(-32, 200);
    EXPECT_EQ(System().GetBombs(), 2);
    EXPECT_EQ(Game->GetShip(), respawn);
    for (int frame = 1; frame <= 60; ++frame) {
      MoveShips();
      ASSERT_EQ(OnlyShip(), respawn);
      // 5 pixels per frame, capped at 200. Frame 46 gives 198, and frame 47 would give 203, so X
      // stays at 200 from frame 47 on.
      EXPECT_EQ(respawn->X, std::min(-32.0f + 5.0f * float(frame), 200.0f)) << c.Name << " frame " << frame;
      EXPECT_EQ(respawn->Cell, c.RespawnCell(frame)) << c.Name << " frame " << frame;
    }
    MoveShips();
    CMyShip* normal = OnlyShip();
    ASSERT_TRUE(c.IsNormal(normal)) << c.Name;
    EXPECT_EQ(Game->GetShip(), normal);
    EXPECT_EQ(normal->X, 200.0f);
    // SpawnTime 1 here, against 1001 after entering, shows that the respawn hands over a protected
    // ship.
    EXPECT_EQ(normal->SpawnTime, 1);
  }
}

// The whole chain in real frames: the current ship is always a live task of the ship list, or null with
// the readers on the position where the ship was hit.
TEST_F(ShipStatesTest, TheCurrentShipIsNeverAnEndedObject) {
  Run->Runner.StartPlayField(CMyShip::Char);
  System().SetBombs(0);
  // Whenever a ship is current, it must be a task in the ship list, and the position readers must
  // match it exactly.
  auto checkShip = [](int frame) {
    CMyShip* ship = Game->GetShip();
    if (!ship) return;
    bool listed = false;
    CTaskIterator it(Game->ShipList.get());
    while (it.HasNext()) listed |= it.Next() == ship;
    ASSERT_TRUE(listed) << "frame " << frame;
    EXPECT_EQ(Game->GetShipX(), ship->X);
    EXPECT_EQ(Game->GetShipY(), ship->Y);
    EXPECT_EQ(Game->GetShipIntX(), ship->GetIntX());
  };
  Body<BULLET_LIST>* bullet = nullptr;
  int frame = 0;
  for (; frame < 70; ++frame) {
    Run->Runner.Step();
    checkShip(frame);
  }
  ASSERT_TRUE(Is<CNormalChar>(Game->GetShip()));
  const float hitX = Game->GetShipX(), hitY = Game->GetShipY();
  // A bullet of 6 by 6 pixels placed on the ship, so the next step crashes it.
  bullet = new Body<BULLET_LIST>(hitX, hitY, -3, -3, 3, 3, CMover::KindBullet);
  Run->Runner.Step();
  ASSERT_EQ(Game->GetShip(), nullptr);
  ASSERT_TRUE(Is<CCrashChar>(OnlyShip()));
  bullet->Kill();
  // Falling and waiting: the readers stay where the ship was hit.
  for (int i = 0; i < 200; ++i) {
    Run->Runner.Step();
    if (Game->GetShip()) break;
    EXPECT_EQ(Game->GetShipX(), hitX);
    EXPECT_EQ(Game->GetShipY(), hitY);
  }
  ASSERT_TRUE(Is<CReverceChar>(Game->GetShip()));
  for (int i = 0; i < 70; ++i) {
    Run->Runner.Step();
    checkShip(i);
  }
  ASSERT_TRUE(Is<CNormalChar>(Game->GetShip()));
  EXPECT_EQ(Game->GetShipX(), 200.0f);
  EXPECT_EQ(System().GetLives(), 2);
  EXPECT_EQ(System().GetBombs(), 2);
  // The stage empties the ship list: the readers keep the last position.
  Game->ShipList->DeleteAll();
  EXPECT_EQ(Game->GetShip(), nullptr);
  EXPECT_EQ(Game->GetShipX(), 200.0f);
}

}  // namespace
