// Play tests of the special moves and their shots: the shot fixture over a game that also has the ship
// sheets, the bullet sheets and the ice.
#pragma once

#include <string>

#include "test_shot_fixture.h"

struct SpecialRun {
  static const std::string& Linked(const TestFolder& folder) {
    for (const char* name : {"TX_0000", "TX_0103", "TX_0201", "TX_2001", "TX_2003", "TX_2004", "TX_2100", "TX_2102",
                             "TX_2103", "TX_2104", "TX_2105", "TX_2106", "TX_2107", "TX_2108", "TX_2110", "Rect"}) {
      EXPECT_TRUE(folder.Link(std::string("files/DAT/") + name)) << name;
    }
    return folder.Path;
  }
  SpecialRun() : Runner(Linked(Folder)) {}

  TestFolder Folder;
  CHeadlessRunner Runner;
};

class SpecialShotTest : public ShotTest {
 protected:
  static void SetUpTestSuite() {
    Specials = new SpecialRun();
    Specials->Runner.Step();
  }
  static void TearDownTestSuite() {
    delete Specials;
    Specials = nullptr;
  }

  void SetUp() override {
    ShotTest::SetUp();
    Game->ResetFreezeShotCount();
  }

  template <class T>
  static int Count(CTaskList* list) {
    return static_cast<int>(All<T>(list).size());
  }

  static inline SpecialRun* Specials = nullptr;
};
