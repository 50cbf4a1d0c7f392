// The headless game with its bullet list, and helpers to set the game step and look at the bullets.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "game/objects/bullet.h"
#include "test_brakel_fixture.h"

class BulletTest : public testing::Test {
 public:
  // One Move of the bullet list, as the game runs it.
  static void MoveBullets() { CBrakel::MoveAll(Game->BulletList.get()); }

 protected:
  // One frame first: the game object then has its device, its play state and a step of 2.
  void SetUp() override {
    Game_ = std::make_unique<HeadlessGame>(Resources());
    Game_->Runner.Step();
    Step(2);
  }
  void TearDown() override { Game_.reset(); }
  virtual HeadlessGame::Resources Resources() const { return HeadlessGame::NoResources; }

  // The game step from now on: 1 holds a slow lock far longer than any test runs.
  static void Step(int step) {
    Game->TimeControler->SetLock(step == 1 ? 1000000 : 0);
    Game->TimeControler->SetSlowKey(false);
    Game->TimeControler->Update(false);
  }
  static std::vector<CBullet*> Bullets() {
    std::vector<CBullet*> bullets;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) bullets.push_back(static_cast<CBullet*>(it.Next()));
    return bullets;
  }
  template <class T>
  static T* Only() {
    const std::vector<CBullet*> bullets = Bullets();
    if (bullets.size() != 1) return nullptr;
    return dynamic_cast<T*>(bullets[0]);
  }
  template <class T>
  static bool Is(CBullet* b) {
    return b && typeid(*b) == typeid(T);
  }

  std::unique_ptr<HeadlessGame> Game_;
};

// Every bullet of exactly the class T, in list order.
template <class T>
std::vector<T*> All() {
  std::vector<T*> found;
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    CBullet* b = static_cast<CBullet*>(it.Next());
    if (typeid(*b) == typeid(T)) found.push_back(static_cast<T*>(b));
  }
  return found;
}

inline constexpr float Pi2 = CBullet::TwoPi;

// The angle in radians of a bullet's velocity, for comparing directions.
inline float Radians(const CBullet* b) { return std::atan2(b->Velocity.y, b->Velocity.x); }

// Difference of two angles in radians, folded into -pi to pi.
inline float AngleDiff(float a, float b) {
  float d = std::fmod(a - b, Pi2);
  if (d > Pi2 / 2) d -= Pi2;
  if (d < -Pi2 / 2) d += Pi2;
  return d;
}

// The direction of a velocity in turns.
inline float Direction(const D3DXVECTOR2& v) { return std::atan2(v.y, v.x) / CBullet::TwoPi; }
