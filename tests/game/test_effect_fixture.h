// Play tests of the effects and items: the game step, the sounds started, and the tasks of a list by class.
#pragma once

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "libgame/sound.h"
#include "test_play_fixture.h"

class EffectTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    QuietSounds();
  }

  // The game step from now on: 1 holds a slow lock far longer than any test runs.
  static void Step(int step) {
    Time().SetLock(step == 1 ? 1000000 : 0);
    Time().SetSlowKey(false);
    Time().Update(false);
  }
  // Every sound ready to start again.
  static void QuietSounds() {
    for (DATA_SLOT& slot : Game->Data) {
      for (int i = 0; i < 5 && slot.Sound; ++i) slot.Sound->Update();
    }
  }
  // Started since the sounds were last quietened (the retrigger wait runs).
  static bool Played(int number) {
    const CSound* sound = Game->Data[static_cast<size_t>(number)].Sound;
    return sound && !sound->IsReady();
  }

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
  static std::vector<T*> Effects() {
    return All<T>(Game->EffectList.get());
  }
  template <class T>
  static std::vector<T*> Items() {
    return All<T>(Game->ItemList.get());
  }

  // Moves the mover until its Move returns false, at most `limit` times; the number of Moves it took.
  template <class T>
  static int MovesToEnd(T* mover, int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      if (!mover->Move()) {
        delete mover;
        return n;
      }
    }
    return -1;
  }
};
