// Small enemy tests on the real game: the enemy moved by hand at a fixed step, the ship kept below it, and
// the bullets, items and effects it leaves read back by class in creation order.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/enemy/small_enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_particles.h"
#include "test_boss_fixture.h"

// One bullet as its volley made it: class, type, direction in turns, ramp and delay. Speeds of bullets
// without a ramp are their speed at both ends.
struct SHOT {
  std::string Class;
  int32_t Type = 0;
  float Angle = 0;
  float Start = 0;
  float End = 0;
  int32_t Ramp = 0;
  int32_t Delay = 0;
};

inline std::ostream& operator<<(std::ostream& out, const SHOT& s) {
  return out << s.Class << "(" << s.Type << ", " << s.Angle << ", " << s.Start << " to " << s.End << " over "
             << s.Ramp << ", delay " << s.Delay << ")";
}

// Angles in turns are equal when they differ by whole turns.
inline bool SameTurn(float a, float b) { return std::fabs(std::remainder(a - b, 1.0f)) < 1e-4f; }

inline bool operator==(const SHOT& a, const SHOT& b) {
  return a.Class == b.Class && a.Type == b.Type && SameTurn(a.Angle, b.Angle) && std::fabs(a.Start - b.Start) < 1e-4f &&
         std::fabs(a.End - b.End) < 1e-4f && a.Ramp == b.Ramp && a.Delay == b.Delay;
}

// A ramped bullet as the kinds write it.
inline SHOT New(int32_t type, float angle, float start, float end, int32_t ramp, int32_t delay) {
  return {"CDirBulletNew", type, angle, start, end, ramp, delay};
}

// The enemy's place and the ship straight below it: the aim is 0.25.
inline constexpr float EnemyX = 400;
inline constexpr float EnemyY = 200;
inline constexpr float Down = 0.25f;

class SmallEnemyTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    Reset();
  }
  // Empty lists, level 1, step 2 and the ship below the enemy's place.
  static void Reset() {
    Clear();
    SetStep(2);
    Game->KeepShipPosition(EnemyX, 500);
  }
  // The game step from now on: 1 holds a slow lock far longer than any test runs.
  static void SetStep(int step) {
    Time().SetLock(step == 1 ? 1000000 : 0);
    Time().SetSlowKey(false);
    Time().Update(false);
  }

  // Moves the enemy n times by hand (the list is not walked); false once its Move ended it, which also
  // deletes it.
  static bool MoveN(CSmallEnemy*& enemy, int n) {
    for (int i = 0; i < n; ++i) {
      if (!enemy->Move()) {
        delete enemy;
        enemy = nullptr;
        return false;
      }
    }
    return true;
  }

  static std::vector<SHOT> Shots() {
    std::vector<SHOT> shots;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) {
      const CBullet* b = static_cast<CBullet*>(it.Next());
      SHOT s;
      s.Type = b->Type;
      s.Angle = std::atan2(b->Velocity.y, b->Velocity.x) / CBullet::TwoPi;
      s.Delay = b->Delay;
      const float speed = std::hypot(b->Velocity.x, b->Velocity.y);
      s.Start = s.End = speed;
      if (const auto* n = dynamic_cast<const CDirBulletNew*>(b)) {
        s.Class = "CDirBulletNew";
        s.Start = n->StartSpeed;
        s.End = n->EndSpeed;
        s.Ramp = n->RampSteps;
      } else if (const auto* r = dynamic_cast<const CDirBulletReflectNew*>(b)) {
        s.Class = "CDirBulletReflectNew";
        s.Start = r->StartSpeed;
        s.End = r->EndSpeed;
        s.Ramp = r->RampSteps;
      } else if (const auto* a = dynamic_cast<const CDirBulletReflectAim*>(b)) {
        s.Class = "CDirBulletReflectAim";
        s.Start = s.End = a->Speed;
      } else if (dynamic_cast<const CAimBullet*>(b)) {
        s.Class = "CAimBullet";
      } else if (const auto* h = dynamic_cast<const CHomingBullet*>(b)) {
        s.Class = "CHomingBullet";
        s.Start = s.End = h->Speed;
        s.Angle = h->Curl;
        s.Ramp = h->HomingSteps;
      } else {
        s.Class = "other";
      }
      shots.push_back(s);
    }
    return shots;
  }

  template <class T>
  static int CountIn(CTaskList* list) {
    int n = 0;
    CTaskIterator it(list);
    while (it.HasNext()) {
      CTask* task = it.Next();
      n += typeid(*task) == typeid(T);
    }
    return n;
  }

  // Particles of the wipe burst (the explosion's are of another kind and life).
  static int WipeParticles() {
    int n = 0;
    CTaskIterator it(Game->EffectList.get());
    while (it.HasNext()) {
      const auto* p = dynamic_cast<const CEnergyEffect*>(static_cast<CMover*>(it.Next()));
      n += p && p->SpriteKind == 3 && p->Life == 25;
    }
    return n;
  }

  // Fills the list (index in the game's table) with probes until `free` slots are left.
  template <size_t List>
  static void Fill(int free) {
    const int slots = CBrakel::TaskListTable[List].Slots;
    for (int i = ListAt(List)->GetNumTask(); i < slots - free; ++i) ASSERT_NE(new Probe<List>(), nullptr);
  }
};
