// Play tests of the player's shots: one game with the stand-ins of the shot pictures serves a suite; every
// test starts from empty lists, released pads and play started. Frames are run list by list, as the game
// object runs them, or whole through the runner when a test wants the draws.
#pragma once

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "game/core/padmap.h"
#include "game/enemy/enemy.h"
#include "game/player/shot.h"
#include "libgame/sound.h"
#include "test_draw_recorder.h"
#include "test_play_fixture.h"

struct ShotRun {
  static const std::string& Linked(const TestFolder& folder) {
    for (const char* name : {"TX_2001", "TX_2003", "TX_2004", "TX_2102", "TX_2103", "TX_2104", "Rect"}) {
      EXPECT_TRUE(folder.Link(std::string("files/DAT/") + name)) << name;
    }
    return folder.Path;
  }
  ShotRun() : Runner(Linked(Folder)) {}

  TestFolder Folder;
  CHeadlessRunner Runner;
};

class ShotTest : public PlayTest {
 protected:
  static void SetUpTestSuite() {
    Shots = new ShotRun();
    Shots->Runner.Step();
  }
  static void TearDownTestSuite() {
    delete Shots;
    Shots = nullptr;
  }
  void SetUp() override {
    PlayTest::SetUp();
    QuietSounds();
    System().BombTimer = 0;
    Game->SetCharacter(1);
  }

  // The pad of the next frame with the shot button held or not.
  static PAD_STATE& Pad(bool shot) {
    PAD_STATE& pad = NextPad();
    pad.Button[GAME_SHOT] = shot ? 1 : 0;
    return pad;
  }
  // One Move of the shot list, as the game object runs it.
  static void MoveShots() { CBrakel::MoveAll(Game->ShotList.get()); }
  // A frame of the shot list with the button held or not.
  static void ShotFrame(bool shot) {
    Pad(shot);
    MoveShots();
  }
  // The draws of one Draw of the shot list.
  static std::vector<RECORDED_DRAW> DrawShots() {
    DrawRecorder recorder;
    Game->Device->BeginScene();
    CBrakel::DrawAll(Game->ShotList.get());
    Game->Device->EndScene();
    return recorder.Draws;
  }
  static void QuietSounds() {
    for (DATA_SLOT& slot : Game->Data) {
      for (int i = 0; i < 5 && slot.Sound; ++i) slot.Sound->Update();
    }
  }
  static bool Played(int number) {
    const CSound* sound = Game->Data[static_cast<size_t>(number)].Sound;
    return sound && !sound->IsReady();
  }
  static void StartBomb() { System().BombTimer = 100000; }

  template <class T>
  static std::vector<T*> All(CTaskList* list) {
    std::vector<T*> found;
    CTaskIterator it(list);
    while (it.HasNext()) {
      CTask* task = it.Next();
      if (typeid(*task) == typeid(T)) found.push_back(static_cast<T*>(task));
    }
    return found;
  }
  template <class T>
  static std::vector<T*> Shots_() {
    return All<T>(Game->ShotList.get());
  }
  template <class T>
  static int CountOf() {
    return static_cast<int>(Shots_<T>().size());
  }
  static bool InList(const CTask* task) {
    CTaskIterator it(Game->ShotList.get());
    while (it.HasNext()) {
      if (it.Next() == task) return true;
    }
    return false;
  }
  // A kind-3 enemy with a square hit rectangle of half-size r.
  static CEnemy* NewEnemy(float x, float y, float r, int32_t hitPoints = 1000) {
    CEnemy* enemy = new CEnemy(x, y);
    enemy->SetHitRect(-r, -r, 2 * r, 2 * r);
    enemy->HitPoints = hitPoints;
    return enemy;
  }
  static uint64_t Draws() { return Game->Rng.DrawCount(); }

  static inline ShotRun* Shots = nullptr;
};
