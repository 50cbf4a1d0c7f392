// A headless game for a suite of play tests: the first frame has run (the play state exists), and every
// test starts from empty lists, released pads, a fresh time controller, fader and wipe, and play started
// with the default options.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/system.h"
#include "game/player/myship.h"
#include "test_brakel_fixture.h"

class PlayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Run = new HeadlessGame();
    Run->Runner.Step();
  }
  static void TearDownTestSuite() {
    delete Run;
    Run = nullptr;
  }
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  static void Clear() {
    for (const auto& entry : CBrakel::TaskListTable) {
      CTaskIterator it((Game->*entry.List).get());
      while (it.HasNext()) {
        if (it.Next() != static_cast<CTask*>(Game->GameSystem)) it.Remove();
      }
    }
    Game->Paused = Game->Hidden = Game->Frozen = Game->KeepBGScroll = 0;
    Game->ShowHitBoxes = Game->Invincible = 0;
    *Game->TimeControler = CTimeControler();
    *Game->Fader = CFader();
    *Game->BulletWipe = CBulletWipe();
    Game->GetPad()->Clear();
    Game->GetPrevPad()->Clear();
    Game->GameSystem->StartPlay();
    Game->GameSystem->SetLevel(1);
    Game->GameSystem->ClearInputLock();
    Game->GameSystem->ClearCrashing();
    Game->SetShip<CMyShip>(nullptr);
    Game->KeepShipPosition(0, 0);
  }

  // The pad of the next frame: the current record becomes the previous one.
  static PAD_STATE& NextPad() {
    *Game->GetPrevPad() = *Game->GetPad();
    return *Game->GetPad();
  }

  static CGameSystem& System() { return *Game->GameSystem; }
  static CTimeControler& Time() { return *Game->TimeControler; }

  static inline HeadlessGame* Run = nullptr;
};

// A plain mover for the lists that have no family of their own yet (List is the index in the game's
// table), with a hit rectangle given by its edges.
template <size_t List>
class Body : public Probe<List> {
 public:
  Body(float x, float y, float left, float top, float right, float bottom, int32_t kind = 0) noexcept {
    this->SetPos(x, y);
    this->SetHitRect(left, top, right - left, bottom - top);
    this->Kind = kind;
  }
};

// Indices in CBrakel::TaskListTable.
enum : size_t {
  SHIP_LIST = 0,
  SHOT_LIST = 1,
  BULLET_LIST = 2,
  ITEM_LIST = 3,
  EFFECT_LIST = 4,
  ENEMY_LIST = 5,
  SYSEFFECT_LIST = 13,  // tested by no hit test
};
