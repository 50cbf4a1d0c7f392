// Tests of Char's extra form: a probe phase with entries set by the test, and helpers that make a phase at
// a level and read what its attack made.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/boss/boss_charex.h"
#include "libgame/graphic.h"
#include "test_boss_fixture.h"

using CCharExProbe = CBossProbe<CBossCharEx>;
static_assert(FitsSlot<CCharExProbe, EnemySlotSize>);

class CharExTest : public BossTest {
 protected:
  static constexpr int TitleEnd = 240;
  static constexpr int DashSound = 18;
  static constexpr int PictureSound = 17;
  static constexpr float ShipX = 160;
  static constexpr float ShipY = 300;

  void SetUp() override {
    BossTest::SetUp();
    CCharExProbe::Setup = nullptr;
    Game->KeepShipPosition(ShipX, ShipY);
  }
  void TearDown() override {
    if (SavedWidth > 0) {
      Game->GetGraphic()->SetWidth(SavedWidth);
      Game->GetGraphic()->SetHeight(SavedHeight);
    }
    BossTest::TearDown();
  }
  // For runs of whole frames that check sounds and bullets, never pixels. Draw runs as ever (some of it
  // sets hit boxes and draws random numbers), but the viewport it takes from the device's size is one
  // pixel, so the device culls nearly every quad: drawn in full, the bullets (plain quads here, without
  // their pictures) cost the software renderer some ten seconds of CPU every hundred frames.
  void DrawIntoOnePixel() {
    CGraphicDevice& graphic = *Game->GetGraphic();
    SavedWidth = graphic.GetWidth();
    SavedHeight = graphic.GetHeight();
    graphic.SetWidth(1);
    graphic.SetHeight(1);
  }
  // Empty lists between the cases of a table, at the normal step.
  static void Reset() {
    Clear();
    Time().SetSlowKey(false);
    Game->KeepShipPosition(ShipX, ShipY);
  }
  // Phase `id` made at (500, 250) at `level`, on empty lists and a fresh generator.
  template <class T>
  static T* Make(int32_t id, int level) {
    Reset();
    System().SetLevel(level);
    Game->Rng = CRandom();
    T* phase = dynamic_cast<T*>(CreateBossPhase(500, 250, id));
    EXPECT_NE(phase, nullptr) << id;
    return phase;
  }
  // The attack with the kind `kind` running and a step of 2.
  template <class T>
  static void AttackIn(T* phase, uint8_t kind) {
    phase->ActionQueue[phase->ActionIndex].Kind = kind;
    phase->StepTicks = 2;
    phase->Attack();
  }
  static bool SoundPlayed(int sound) {
    return Run->Runner.GetTraceLine().find(" sounds " + std::to_string(sound)) != std::string::npos;
  }
  template <class T>
  static std::vector<T*> Bullets() {
    std::vector<T*> found;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) {
      if (T* b = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) found.push_back(b);
    }
    return found;
  }
  // The direction of a velocity in turns, and the distance of two directions in turns (0 to 0.5).
  static float Turns(const D3DXVECTOR2& v) { return std::atan2(v.y, v.x) / (2 * float(M_PI)); }
  static float Apart(float a, float b) { return std::fabs(std::remainder(a - b, 1.0f)); }
  static float AimFrom(float x, float y) { return std::atan2(ShipY - y, ShipX - x) / (2 * float(M_PI)); }

 private:
  int SavedWidth = 0;
  int SavedHeight = 0;
};
