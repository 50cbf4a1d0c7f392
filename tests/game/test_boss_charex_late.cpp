// Char's extra form, the phases of ids 167 to 174 by level and by frame, and how every phase of the family
// ends through the practice runner.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/boss/bosspractice.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "test_boss_charex_fixture.h"

namespace {

// Keeps the bullets of one type in the order they were listed, so a single volley that mixes
// streams can be split by type and indexed bullet by bullet.
std::vector<CDirBulletNew*> OfType(const std::vector<CDirBulletNew*>& all, int32_t type) {
  std::vector<CDirBulletNew*> found;
  for (CDirBulletNew* b : all) {
    if (b->Type == type) found.push_back(b);
  }
  return found;
}

// Aimed rings of k = 20 + 60 (L / 3) at i / k, every 80 / n ticks.
TEST_F(CharExTest, ThreeStreamsRingsByLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    auto* phase = Make<CBoss611>(167, level);
    // Holding the second stream's counter far below its threshold keeps its corner and spiral
    // bullets out of this count.
    phase->AttackTimer[1] = -1000;
    // With a step of 2 the first call leaves nothing and the second fires; at level 2, 80 / 3 =
    // 26, so the counter goes 24, 26, 28.
    phase->AttackTimer[0] = 80 / n - 2;
    AttackIn(phase, CBoss::ActWait);
    EXPECT_TRUE(Bullets<CDirBulletNew>().empty());
    AttackIn(phase, CBoss::ActWait);
    const std::vector<CDirBulletNew*> ring = Bullets<CDirBulletNew>();
    // L / 3 is integer division, so levels 0 and 2 give 20 + 0 and level 4 gives 20 + 60 = 80.
    const size_t k = level < 3 ? 20 : 80;
    ASSERT_EQ(ring.size(), k);
    // From (500, 250) to the ship at (160, 300) this is atan2(50, -340), about 0.477 turns, so
    // bullet 0 heads left and a little down the screen.
    const float aim = AimFrom(500, 250);
    for (size_t i = 0; i < k; ++i) {
      EXPECT_EQ(ring[i]->Type, 17);
      // Apart takes the remainder modulo one turn, so headings that cross the wrap from 0.99 to
      // 0.01 still compare as close.
      EXPECT_LT(Apart(Turns(ring[i]->Velocity), aim + float(i) / float(k)), 1e-5) << i;
      EXPECT_EQ(ring[i]->StartSpeed, 9);
      EXPECT_EQ(ring[i]->EndSpeed, 0.7f);
      EXPECT_EQ(ring[i]->RampSteps, 75);
      EXPECT_EQ(ring[i]->Delay, 0);
    }
  }
}

// The second stream: corners every 8 / n of its firings, a spiral of m = 18 / (5 - L) at s + i / m with
// s = AttackTimer[2] / 72 turns, turning back in the other colour once s passes a full turn.
TEST_F(CharExTest, ThreeStreamsCornersAndTurningSpiral) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    // Integer division gives 18 / 5 = 3, 18 / 3 = 6 and 18 / 1 = 18 spiral bullets at levels 0, 2
    // and 4.
    const int m = 18 / (5 - level);
    auto* phase = Make<CBoss611>(167, level);
    // Silences the ring stream so that only the corners and the spiral are produced.
    phase->AttackTimer[0] = -1000;
    phase->AttackTimer[1] = 32 / n - 1;
    phase->AttackTimer[2] = 34;  // s = 0.5 once stepped
    phase->AttackTimer[4] = 8 / n - 1;
    AttackIn(phase, CBoss::ActWait);
    std::vector<CDirBulletNew*> all = Bullets<CDirBulletNew>();
    const std::vector<CDirBulletNew*> corners = OfType(all, 10);
    ASSERT_EQ(corners.size(), 8u);
    const float cx[4] = {400, 400, 600, 600};
    const float cy[4] = {150, 350, 150, 350};
    // Modulo a turn, 0.5 and -0.5 are the same heading, so the first four corner bullets fly
    // towards -x and the second four, half a turn on, towards +x.
    const float ca[4] = {0.5f, -0.5f, -0.5f, 0.5f};
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(corners[i]->X, cx[i % 4]);
      EXPECT_EQ(corners[i]->Y, cy[i % 4]);
      EXPECT_LT(Apart(Turns(corners[i]->Velocity), ca[i % 4] + (i < 4 ? 0.0f : 0.5f)), 1e-5) << i;
      EXPECT_EQ(corners[i]->StartSpeed, 2);
      EXPECT_EQ(corners[i]->RampSteps, 50);
    }
    std::vector<CDirBulletNew*> spiral = OfType(all, 6);
    ASSERT_EQ(spiral.size(), size_t(m));
    for (int i = 0; i < m; ++i) {
      EXPECT_LT(Apart(Turns(spiral[size_t(i)]->Velocity), 0.5f + float(i) / float(m)), 1e-5) << i;
      EXPECT_EQ(spiral[size_t(i)]->StartSpeed, 6);
      EXPECT_EQ(spiral[size_t(i)]->EndSpeed, 3);
      EXPECT_EQ(spiral[size_t(i)]->RampSteps, 120);
    }
    EXPECT_EQ(phase->AttackTimer[4], 0);
    // Past a full turn: this spiral is still of type 6, the next of type 3 and turning back.
    Game->BulletList->DeleteAll();
    // At a full turn of 72 the spiral of that call keeps type 6, then AttackTimer[2] wraps to 0
    // and AttackTimer[3] turns to 1, which selects type 3 and mirrored headings for later spirals.
    phase->AttackTimer[2] = 72;
    phase->AttackTimer[1] = 1000;
    AttackIn(phase, CBoss::ActWait);
    EXPECT_EQ(OfType(Bullets<CDirBulletNew>(), 6).size(), size_t(m));
    EXPECT_EQ(phase->AttackTimer[2], 0);
    EXPECT_EQ(phase->AttackTimer[3], 1);
    Game->BulletList->DeleteAll();
    // One step of 2 makes it 18, and 18 / 72 = 0.25 turns.
    phase->AttackTimer[2] = 16;  // s = 0.25
    phase->AttackTimer[1] = 1000;
    AttackIn(phase, CBoss::ActWait);
    spiral = OfType(Bullets<CDirBulletNew>(), 3);
    ASSERT_EQ(spiral.size(), size_t(m));
    // With AttackTimer[3] set, each heading is -(s + i / m), so the spiral turns the other way.
    EXPECT_LT(Apart(Turns(spiral[0]->Velocity), -0.25f), 1e-5);
    EXPECT_LT(Apart(Turns(spiral[1]->Velocity), -(0.25f + 1.0f / float(m))), 1e-5);
  }
}

// A ring of 4n round (x, y - 10) at AttackTimer[2] / 240 + i / (4n), flying outward, in pose C's hold only.
TEST_F(CharExTest, TurningRingInPoseC) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    auto* phase = Make<CBoss616>(168, level);
    // A previous kind equal to the current one makes this call continue the hold rather than start
    // it, so the counters are not reset.
    phase->PrevKind = CBossCharEx::ActPoseC2;
    // Two calls are needed again: the second one fires, and AttackTimer[2] goes from 58 through 60
    // to 62.
    phase->AttackTimer[0] = 16 / n - 2;
    phase->AttackTimer[2] = 58;
    AttackIn(phase, CBossCharEx::ActPoseC2);
    EXPECT_TRUE(Bullets<CDirBulletNew>().empty());
    AttackIn(phase, CBossCharEx::ActPoseC2);  // AttackTimer[2] 62
    const std::vector<CDirBulletNew*> ring = Bullets<CDirBulletNew>();
    ASSERT_EQ(ring.size(), size_t(4 * n));
    for (int i = 0; i < 4 * n; ++i) {
      const CDirBulletNew* b = ring[size_t(i)];
      const float h = 62.0f / 240 + float(i) / float(4 * n);
      // Each bullet starts 80 units from (500, 240) on the side facing h + 0.5 and flies that way
      // too, so the ring opens outward from its centre.
      EXPECT_NEAR(b->X, 500 - 80 * std::cos(h * 2 * float(M_PI)), 1e-3) << i;
      EXPECT_NEAR(b->Y, 240 - 80 * std::sin(h * 2 * float(M_PI)), 1e-3) << i;
      EXPECT_LT(Apart(Turns(b->Velocity), h + 0.5f), 1e-5) << i;
      EXPECT_EQ(b->Type, 172);
      EXPECT_EQ(b->StartSpeed, 6);
      EXPECT_EQ(b->EndSpeed, 2.8f);
      EXPECT_EQ(b->RampSteps, 60);
      EXPECT_EQ(b->Delay, 60);
    }
    // The turn wraps after 240 ticks; a new hold starts all three counters afresh; other kinds fire nothing.
    phase->AttackTimer[2] = 240;
    AttackIn(phase, CBossCharEx::ActPoseC2);
    EXPECT_EQ(phase->AttackTimer[2], 0);
    // A different previous kind marks a new hold: AttackTimer[1] is cleared, and AttackTimer[0]
    // and AttackTimer[2] are cleared and then gain the step of 2.
    phase->PrevKind = CBossCharEx::ActPoseC1;
    phase->AttackTimer[0] = phase->AttackTimer[1] = phase->AttackTimer[2] = 50;
    AttackIn(phase, CBossCharEx::ActPoseC2);
    EXPECT_EQ(phase->AttackTimer[0], 2);
    EXPECT_EQ(phase->AttackTimer[1], 0);
    EXPECT_EQ(phase->AttackTimer[2], 2);
    Game->BulletList->DeleteAll();
    // Even far past the threshold, moves and the other two pose kinds add no bullets.
    phase->AttackTimer[0] = 100;
    for (const uint8_t kind : {uint8_t(CBoss::ActMove), uint8_t(CBossCharEx::ActPoseC1), uint8_t(CBossCharEx::ActPoseC3)}) {
      AttackIn(phase, kind);
    }
    EXPECT_TRUE(Bullets<CDirBulletNew>().empty());
  }
}

// n + 2 pairs a volley, at 3.0 + 0.7 i, flying apart after 120 steps, during dashes only.
TEST_F(CharExTest, DashTrailsByLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    auto* phase = Make<CBoss617>(169, level);
    // One step of 2 passes 12 / n, so a single dash call makes the volley.
    phase->AttackTimer[0] = 12 / n - 1;
    AttackIn(phase, CBossCharEx::ActDash);
    const std::vector<CDirBulletNew*> trail = Bullets<CDirBulletNew>();
    ASSERT_EQ(trail.size(), size_t(2 * (n + 2)));
    for (size_t i = 0; i < trail.size(); ++i) {
      // The i-th pair shares one speed, so level 0's three pairs go at 3, 3.7 and 4.4.
      const float w = 3 + 0.7f * float(i / 2);
      const bool left = i % 2 == 0;
      EXPECT_EQ(trail[i]->Type, 164);
      // In each pair the even bullet leaves (500, 250) heading -x, and the odd one leaves (532,
      // 249) heading +x.
      EXPECT_EQ(trail[i]->X, left ? 500 : 532);
      EXPECT_EQ(trail[i]->Y, left ? 250 : 249);
      EXPECT_LT(Apart(Turns(trail[i]->Velocity), left ? 0.5f : 0.0f), 1e-5);
      EXPECT_EQ(trail[i]->StartSpeed, w);
      EXPECT_EQ(trail[i]->EndSpeed, w);
      EXPECT_EQ(trail[i]->RampSteps, 60);
      EXPECT_EQ(trail[i]->Delay, 120);
    }
    // Outside a dash the counter is cleared, not advanced.
    phase->AttackTimer[0] = 7;
    AttackIn(phase, CBoss::ActWait);
    EXPECT_EQ(phase->AttackTimer[0], 0);
  }
}

TEST_F(CharExTest, HomingStreamsPauseThenStraightInPoseB) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    // The gap between homing volleys: 36, 12 and 7 ticks at levels 0, 2 and 4.
    const int32_t g = 36 / n;
    auto* phase = Make<CBoss618>(170, level);
    phase->AttackTimer[0] = g - 1;
    phase->AttackTimer[1] = 100;
    // A copy of the generator replays the draws in bullet order; each bullet takes one draw for
    // its offset, so the exact comparisons below hold only in that order.
    CRandom rng = Game->Rng;
    AttackIn(phase, CBossCharEx::ActPoseB2);
    std::vector<CHomingBullet*> streams = Bullets<CHomingBullet>();
    ASSERT_EQ(streams.size(), size_t(2 * n));
    for (int i = 0; i < 2 * n; ++i) {
      const CHomingBullet* b = streams[size_t(i)];
      const bool first = i < n;
      EXPECT_EQ(b->Type, first ? 1 : 4);
      EXPECT_EQ(b->X, first ? 460 : 505);
      EXPECT_EQ(b->Y, 200);
      EXPECT_EQ(b->TargetX, 400);
      EXPECT_EQ(b->TargetY, 250);
      EXPECT_EQ(b->Curl, 0);
      EXPECT_EQ(b->AngleOffset, -0.15f + 0.3f * Random(rng));
      EXPECT_EQ(b->Speed, 4.5f);
      EXPECT_EQ(b->HomingSteps, 240);
    }
    // 241 to 260: nothing, however far the counter is.
    Game->BulletList->DeleteAll();
    // The fire counter is far past any gap, so only AttackTimer[1]'s window can hold the volleys
    // back; ten calls take it from 240 to 260.
    phase->AttackTimer[0] = 1000;
    phase->AttackTimer[1] = 240;
    for (int i = 0; i < 10; ++i) AttackIn(phase, CBossCharEx::ActPoseB2);
    EXPECT_TRUE(Bullets<CHomingBullet>().empty());
    EXPECT_EQ(phase->AttackTimer[2], 0);
    // Past 260: straight at the ship, the first volley of the hold marked.
    AttackIn(phase, CBossCharEx::ActPoseB2);
    streams = Bullets<CHomingBullet>();
    ASSERT_EQ(streams.size(), size_t(n));
    for (const CHomingBullet* b : streams) {
      EXPECT_EQ(b->Type, 3);
      EXPECT_EQ(b->X, 400);
      EXPECT_EQ(b->TargetX, ShipX);
      EXPECT_EQ(b->TargetY, ShipY);
      EXPECT_EQ(b->AngleOffset, 0);
      EXPECT_EQ(b->HomingSteps, 0);
    }
    EXPECT_EQ(phase->AttackTimer[2], 1);
    // Leaving the hold for pose B1 clears all three counters, so the next hold starts its 260-tick
    // pause again.
    AttackIn(phase, CBossCharEx::ActPoseB1);
    EXPECT_EQ(phase->AttackTimer[0], 0);
    EXPECT_EQ(phase->AttackTimer[1], 0);
    EXPECT_EQ(phase->AttackTimer[2], 0);
  }
}

// Through whole frames: the sound of the late volleys once a hold, never in the first 260 ticks.
TEST_F(CharExTest, HomingStreamsSoundOncePerHold) {
  DrawIntoOnePixel();
  auto* phase = Make<CBoss618>(170, 2);
  Step(TitleEnd);
  int holds = 0;
  int sounds = 0;
  int heard = -1;
  // Over 1200 frames at level 2 the phase enters the B2 hold at least twice, as the checks below
  // require.
  for (int frame = 0; frame < 1200; ++frame) {
    const uint8_t before = phase->CurrentKind();
    Step();
    if (phase->CurrentKind() == CBossCharEx::ActPoseB2 && before != CBossCharEx::ActPoseB2) holds += 1;
    if (SoundPlayed(DashSound)) {
      sounds += 1;
      // A second sound in the same hold would find heard already equal to holds.
      EXPECT_NE(heard, holds) << frame;
      EXPECT_GT(phase->AttackTimer[1], 260);
      heard = holds;
    }
  }
  EXPECT_GE(holds, 2);
  // The last hold may end with the loop before its late volley, so one hold may go without a
  // sound.
  EXPECT_GE(sounds, holds - 1);
  EXPECT_LE(sounds, holds);
}

// A burst of 9n directions at i / (9n) by n + 1 speeds on a newly seen move; homing bullets in the hold.
TEST_F(CharExTest, BurstsAtGroupChangesHomingInPoseA) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    auto* phase = Make<CBoss619>(171, level);
    phase->PhaseClock = 100;
    phase->PrevKind = CBossCharEx::ActPoseA3;
    phase->AttackTimer[0] = 9;
    AttackIn(phase, CBoss::ActMove);
    const std::vector<CDirBulletNew*> burst = Bullets<CDirBulletNew>();
    // Level 0 gives 9 directions by 2 speeds, 18 bullets; level 4 gives 45 by 6, 270 bullets.
    ASSERT_EQ(burst.size(), size_t(9 * n * (n + 1)));
    const float aim = AimFrom(500, 250);
    for (size_t k = 0; k < burst.size(); ++k) {
      // Bullets come direction by direction, with the n + 1 speeds of one direction next to each
      // other, at 0.8, 2.8, 4.8 and so on.
      const size_t i = k / size_t(n + 1);
      const size_t j = k % size_t(n + 1);
      EXPECT_EQ(burst[k]->Type, 142);
      EXPECT_LT(Apart(Turns(burst[k]->Velocity), aim + float(i) / float(9 * n)), 1e-5) << k;
      EXPECT_FLOAT_EQ(burst[k]->StartSpeed, 0.8f + 2 * float(j));
      EXPECT_EQ(burst[k]->EndSpeed, 0.5f);
      EXPECT_EQ(burst[k]->RampSteps, 120);
    }
    EXPECT_EQ(phase->AttackTimer[0], 9);
    // A move already seen, or the phase's first group: none.
    Game->BulletList->DeleteAll();
    // A move that follows a move is not a new group.
    phase->PrevKind = CBoss::ActMove;
    AttackIn(phase, CBoss::ActMove);
    phase->PrevKind = CBoss::ActWait;
    phase->PhaseClock = 2;
    AttackIn(phase, CBoss::ActMove);
    EXPECT_TRUE(Bullets<CDirBulletNew>().empty());
    // The hold.
    phase->AttackTimer[0] = 18 / n - 1;
    CRandom rng = Game->Rng;
    AttackIn(phase, CBossCharEx::ActPoseA2);
    const std::vector<CHomingBullet*> rising = Bullets<CHomingBullet>();
    ASSERT_EQ(rising.size(), size_t(n));
    for (const CHomingBullet* b : rising) {
      EXPECT_EQ(b->Type, 6);
      EXPECT_EQ(b->X, 460);
      EXPECT_EQ(b->Y, 180);
      EXPECT_EQ(b->TargetX, 460);
      EXPECT_EQ(b->TargetY, 30);
      EXPECT_EQ(b->AngleOffset, -0.15f + 0.3f * Random(rng));
      EXPECT_EQ(b->HomingSteps, 600);
    }
    // Leaving the A2 hold for pose A1 clears the counter.
    phase->AttackTimer[0] = 5;
    AttackIn(phase, CBossCharEx::ActPoseA1);
    EXPECT_EQ(phase->AttackTimer[0], 0);
  }
}

// Through whole frames: a burst in exactly the frames that draw a new group, none for the first.
TEST_F(CharExTest, BurstsComeOncePerGroupChange) {
  DrawIntoOnePixel();
  auto* phase = Make<CBoss619>(171, 1);
  std::set<int> draws;
  std::set<int> bursts;
  size_t bullets = 0;
  for (int frame = 1; frame <= TitleEnd + 900; ++frame) {
    // ActionCount is read before the step, so a frame that refills an empty queue counts as a
    // draw; frame 1's draw is the phase's first group and is left out.
    const int32_t count = phase->ActionCount;
    Step();
    if (count == 0 && phase->ActionCount > 0 && frame > 1) draws.insert(frame);
    size_t now = 0;
    for (const CDirBulletNew* b : Bullets<CDirBulletNew>()) now += b->Type == 142;
    // Only a rise in type-142 bullets counts, so frames where old burst bullets merely leave the
    // list are not taken as bursts.
    if (now > bullets) bursts.insert(frame);
    bullets = now;
  }
  EXPECT_GE(draws.size(), 2u);
  EXPECT_EQ(bursts, draws);
}

TEST_F(CharExTest, CurlingHomingPairsByLevel) {
  struct Pair {
    int32_t Type;
    bool AtShip;
    float Curl;
  };
  // Pairs are used in this order, one per row; at level 4 all six rows are used.
  const std::vector<Pair> pairs = {{1, true, 0.75f}, {2, false, 0.5f}, {3, false, 0.25f},
                                   {4, false, 0.6f}, {6, true, 0.55f}, {5, true, 0.65f}};
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Make<CBoss620>(172, level);
    phase->AttackTimer[0] = 20 / (level + 1) - 2;
    AttackIn(phase, CBoss::ActWait);
    EXPECT_TRUE(Bullets<CHomingBullet>().empty());
    AttackIn(phase, CBoss::ActWait);
    const std::vector<CHomingBullet*> bullets = Bullets<CHomingBullet>();
    // Two rows at levels 0 and 2... at level 0, four at level 2 and six at level 4, each row a
    // pair of bullets.
    const size_t rows = level == 0 ? 2 : size_t(level) + 2;
    ASSERT_EQ(bullets.size(), 2 * rows);
    for (size_t k = 0; k < bullets.size(); ++k) {
      const Pair& p = pairs[k / 2];
      EXPECT_EQ(bullets[k]->Type, p.Type);
      EXPECT_EQ(bullets[k]->X, 500);
      EXPECT_EQ(bullets[k]->TargetX, p.AtShip ? ShipX : 330);
      EXPECT_EQ(bullets[k]->TargetY, p.AtShip ? ShipY : 275);
      // The second bullet of each pair curls the opposite way to the first.
      EXPECT_EQ(bullets[k]->Curl, k % 2 ? -p.Curl : p.Curl);
      EXPECT_EQ(bullets[k]->AngleOffset, 0);
      EXPECT_EQ(bullets[k]->Speed, 4.5f);
      EXPECT_EQ(bullets[k]->HomingSteps, 60);
    }
    // A move clears the counter rather than firing.
    phase->AttackTimer[0] = 3;
    AttackIn(phase, CBoss::ActMove);
    EXPECT_EQ(phase->AttackTimer[0], 0);
  }
}

TEST_F(CharExTest, PictureThrownLeftAtItsPeriod) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Make<CBoss621>(173, level);
    // 150, 50 and 30 ticks at levels 0, 2 and 4.
    const int32_t period = 150 / (level + 1);
    // The period stays what the level gave it when the phase was made.
    System().SetLevel(level == 0 ? 4 : 0);
    phase->AttackTimer[0] = period - 2;
    AttackIn(phase, CBoss::ActMove);
    EXPECT_TRUE(Bullets<CDrawStructGroup>().empty());
    AttackIn(phase, CBoss::ActMove);
    const std::vector<CDrawStructGroup*> pictures = Bullets<CDrawStructGroup>();
    ASSERT_EQ(pictures.size(), 1u);
    const CDrawStructGroup* p = pictures[0];
    EXPECT_EQ(p->X, 480);
    EXPECT_EQ(p->Y, 208);
    EXPECT_EQ(p->CentreX, 32);
    EXPECT_EQ(p->CentreY, 7);
    EXPECT_EQ(p->CellScale, 5);
    EXPECT_EQ(p->AngleOffset, 0.5f);
    EXPECT_EQ(p->SpeedSpread, 40);
    EXPECT_EQ(p->PictureSlot, 6);
    EXPECT_EQ(p->BulletDelay, 240);
  }
}

// During a dash the counter gains twice the step: a picture every 32 / n ticks of dash comes twice as often.
TEST_F(CharExTest, DashPicturesTurnedToTheShip) {
  // From the picture's centre (x + 160, y + 35) towards the ship.
  EXPECT_LT(Apart(CBoss622::PictureAngle(500, 250, ShipX, ShipY), AimFrom(660, 285)), 1e-6);
  // Here the centre is (-30, 85), so the angle is atan2(415, 430).
  EXPECT_LT(Apart(CBoss622::PictureAngle(-190, 50, 400, 500), std::atan2(500.0f - 85, 400.0f + 30) / (2 * float(M_PI))),
            1e-6);
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int32_t threshold = 32 / (level + 1);
    auto* phase = Make<CBoss622>(174, level);
    // The counter gains 4 per dash call, so the first call reaches the threshold with nothing and
    // the second passes it, fires and clears it.
    phase->AttackTimer[0] = threshold - 4;
    AttackIn(phase, CBossCharEx::ActDash);
    EXPECT_TRUE(Bullets<CDrawStructGroup>().empty());
    AttackIn(phase, CBossCharEx::ActDash);
    const std::vector<CDrawStructGroup*> pictures = Bullets<CDrawStructGroup>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->X, 500);
    EXPECT_EQ(pictures[0]->Y, 250);
    EXPECT_EQ(pictures[0]->AngleOffset, CBoss622::PictureAngle(500, 250, ShipX, ShipY));
    EXPECT_EQ(pictures[0]->PictureSlot, 6);
    EXPECT_EQ(phase->AttackTimer[0], 0);
    // A move clears even a counter far past the threshold, and adds no picture.
    phase->AttackTimer[0] = 1000;
    AttackIn(phase, CBoss::ActMove);
    EXPECT_EQ(phase->AttackTimer[0], 0);
    EXPECT_EQ(Bullets<CDrawStructGroup>().size(), 1u);
  }
}

// Through the practice runner: life at zero ends every phase in that frame, and what is left of the bonus
// goes into the score.
TEST_F(CharExTest, EveryPhaseEndsAtZeroLife) {
  for (int32_t id = 160; id <= 174; ++id) {
    Reset();
    System().SetLevel(2);
    // The practice runner owns the phase it starts; TaskHandle below tells whether the phase has
    // been removed.
    new CBossPractice(500, 250, id);
    // The extra 30 frames after the title make sure the phase has been created and is running.
    Step(TitleEnd + 30);
    TaskHandle<CBossCharEx> phase(Find<CBossCharEx>());
    ASSERT_TRUE(phase.IsAlive()) << id;
    EXPECT_EQ(phase.Get()->PhaseId, id);
    // One step at zero life must remove the phase in that same frame.
    phase.Get()->HitPoints = 0;
    Step();
    EXPECT_FALSE(phase.IsAlive()) << id;
    const int32_t bonus = System().GetBonus();
    EXPECT_GT(bonus, 0) << id;
    const int64_t score = System().GetScore();
    // The remaining bonus is added to the score on the frame after the phase ends, and the boss is
    // then no longer alive.
    Step();
    EXPECT_EQ(System().GetScore(), score + bonus) << id;
    EXPECT_FALSE(System().IsBossAlive()) << id;
  }
}

}  // namespace
