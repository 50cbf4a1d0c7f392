// Boss tests on the real game: a phase class of the tests' own, given a free factory id while a test
// runs, with its groups, its life and the form of its Move set by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "game/boss/boss.h"
#include "game/boss/bossphases.h"
#include "test_play_fixture.h"

class CTestPhase : public CBoss {
 public:
  // Set by the test before the phase is made.
  static inline std::function<void(CTestPhase*)> Setup;
  static inline bool SecondForm = false;
  static inline int Attacks = 0;

  CTestPhase(float x, float y, int32_t phaseId) : CBoss(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
    HitPoints = MaxLife = 1000;
    SetHitRect(-10, -50, 40, 86);
    GroupCount = 1;
    if (Setup) Setup(this);
  }

  bool Move() override {
    if (!Alive) return false;
    if (SecondForm) {
      Attacks += 1;
      return FamilyMove();
    }
    FamilyMove();
    Attacks += 1;
    return true;
  }

  using CBoss::DoMove;
  using CBoss::DoWait;
  using CBoss::FamilyMove;
};

static_assert(FitsSlot<CTestPhase, EnemySlotSize>);

// A phase of a boss family made by the test itself: life 1000, one group, entries set by `Setup`, and the
// family's own Move and attack.
template <class Family>
class CBossProbe : public Family {
 public:
  static inline std::function<void(CBossProbe*)> Setup;

  CBossProbe(float x, float y, int32_t phaseId) : Family(x, y, phaseId, CBoss::DefaultTimeLimit, CBoss::DefaultBonus) {
    this->HitPoints = this->MaxLife = 1000;
    this->GroupCount = 1;
    if (Setup) Setup(this);
  }
};

// Free ids of the factory, answered by CTestPhase while a test runs; 20 stays empty.
inline constexpr int32_t TestPhaseId = 16;
inline constexpr int NumTestPhaseIds = 4;
inline constexpr int32_t EmptyPhaseId = 20;

class BossTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    CTestPhase::Setup = nullptr;
    CTestPhase::SecondForm = false;
    CTestPhase::Attacks = 0;
    // No ship reads the slow key: the step stays 2 unless a test locks it to 1.
    Time().SetSlowKey(false);
    for (int i = 0; i < NumTestPhaseIds; ++i) {
      Saved[i] = BossPhaseTable[TestPhaseId + i];
      BossPhaseTable[TestPhaseId + i] = BOSS_PHASE(CTestPhase);
    }
  }
  void TearDown() override {
    for (int i = 0; i < NumTestPhaseIds; ++i) BossPhaseTable[TestPhaseId + i] = Saved[i];
    CTestPhase::Setup = nullptr;
    PlayTest::TearDown();
  }

  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) Run->Runner.Step();
  }
  static int Count(size_t list) { return ListAt(list)->GetNumTask(); }
  // The first task of the enemy list of type T, or null.
  template <class T>
  static T* Find() {
    CTaskIterator it(Game->EnemyList.get());
    while (it.HasNext()) {
      if (T* t = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) return t;
    }
    return nullptr;
  }

  BOSS_PHASE_ROW Saved[NumTestPhaseIds]{};
};
