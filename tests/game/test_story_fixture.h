// Play tests of the cutscenes: actors moved by hand, directors run frame by frame in the headless game.
#pragma once

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "game/story/charactercontroler.h"
#include "game/story/person.h"
#include "game/story/tipaction.h"
#include "test_effect_fixture.h"

class StoryTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    for (CHARACTER_POSITION& p : Game->CharacterPosition) p = {};
  }

  // An actor of the code's character and action, moved by the test (the game is not stepped).
  static CTipActionToHome* Actor(int code, int side, int fromX, int fromY, int toX, int toY, int frames) {
    return new CTipActionToHome(fromX, fromY, toX, toY, frames, code, uint8_t(side));
  }
  // One frame of the whole game.
  static void Frame() { Run->Runner.Step(); }

  static int Count(CTaskList* list) { return list->GetNumTask(); }
  template <class T>
  static int Persons() {
    return int(All<T>(Game->PersonList.get()).size());
  }
  // Tasks of any class derived from T in the person list.
  static int DirectorsAlive() {
    int n = 0;
    CTaskIterator it(Game->PersonList.get());
    while (it.HasNext()) n += dynamic_cast<CCharacterControler*>(it.Next()) != nullptr;
    return n;
  }
  static int ActorsAlive() {
    int n = 0;
    CTaskIterator it(Game->PersonList.get());
    while (it.HasNext()) n += dynamic_cast<CTipActionToHome*>(it.Next()) != nullptr;
    return n;
  }
  // Removes every effect of the lists that the actors spawn into.
  static void ClearEffects() {
    for (CTaskList* list : {Game->EffectList.get(), Game->SysEffectList.get()}) {
      CTaskIterator it(list);
      while (it.HasNext()) {
        it.Next();
        it.Remove();
      }
    }
  }
};
