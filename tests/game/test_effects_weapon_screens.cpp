// The thrown weapon firing its spread and a streak script in flight, drawn by the game from the stand-in
// sheets. Written to the test temp dir as weapon_*.png and streaks_*.png.
#include <gtest/gtest.h>

#include <vector>

#include "game/objects/bullet.h"
#include "game/objects/effects_character.h"
#include "game/objects/effects_weapon.h"
#include "test_effects_weapon_fixture.h"

TEST_F(CharacterScreenTest, TheThrownWeaponFiresItsSpread) {
  CWeaponE01* weapon = new CWeaponE01(600, 300);
  ASSERT_NE(weapon, nullptr);
  // Landed at 180, its bullets wait 120 steps (60 frames) and then stream out.
  Frames(180 + 60 + 6);
  const float muzzle = weapon->X + 62;
  Shoot("weapon_spread");
  int right = 0, behind = 0;
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    const CBullet* b = static_cast<CBullet*>(it.Next());
    right += b->X > muzzle + 10;
    behind += b->X < muzzle - 1;
  }
  EXPECT_GT(right, 50);
  EXPECT_EQ(behind, 0);
  const std::vector<uint32_t> frame = Frame();
  // The weapon itself and the bullets to its right, on their row.
  EXPECT_GT(Pixels(frame, int(weapon->X), 300, int(weapon->X) + 64, 364, Lit), 100);
  EXPECT_GT(Pixels(frame, int(muzzle) + 10, 300, 800, 370, Lit), 200);
  EXPECT_EQ(Pixels(frame, 0, 0, 800, 280, Lit), 0);
}

TEST_F(CharacterScreenTest, AStreakScriptInFlight) {
  for (bool reverse : {false, true}) {
    Clear();
    CEffect* script = reverse ? static_cast<CEffect*>(new CHomingEEffectRev(400, 300))
                              : static_cast<CEffect*>(new CHomingEEffect(400, 300));
    ASSERT_NE(script, nullptr);
    Frames(70);
    Shoot(reverse ? "streaks_right_to_left" : "streaks_left_to_right");
    const std::vector<uint32_t> frame = Frame();
    // The third streak, 10 frames out from its edge, lights the side it came from; the second crosses
    // the middle.
    EXPECT_GT(Pixels(frame, reverse ? 400 : 0, 0, reverse ? 800 : 400, 600, Lit), 100);
    EXPECT_GT(Pixels(frame, 300, 0, 600, 600, Lit), 100);
  }
}
