// What the long boss runs share: one game that plays phase after phase, the enemy of a class on screen, and
// the frame and summary kept for a look.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/core/brakel.h"
#include "game/core/mover.h"
#include "test_brakel_fixture.h"
#include "tools/headless/headless.h"

// The first enemy of exactly or derived from T, or null.
template <class T>
T* FindEnemy() {
  CTaskIterator it(Game->EnemyList.get());
  while (it.HasNext()) {
    if (T* t = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) return t;
  }
  return nullptr;
}

// Everything of the case before goes but the play state, which the next run starts afresh.
inline void ClearAllButThePlayState() {
  for (const auto& entry : CBrakel::TaskListTable) {
    CTaskIterator it((Game->*entry.List).get());
    while (it.HasNext()) {
      if (it.Next() != static_cast<CTask*>(Game->GameSystem)) it.Remove();
    }
  }
}

// The frame on the back buffer and the summary of that frame, kept under `name` in the test's folder.
inline void KeepFrame(CHeadlessRunner& runner, const std::string& name) {
  EXPECT_TRUE(runner.SaveScreenshot(testing::TempDir() + name + ".png")) << name;
  std::ofstream(testing::TempDir() + name + ".txt") << runner.GetSummary();
}
