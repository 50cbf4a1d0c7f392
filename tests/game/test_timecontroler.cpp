/*
 * Tests four frame-driven helpers. CTimeControler runs a slow-motion gauge: speed 1 is slowed, 2
 * is normal. The gauge drains while the key is held, must refill to full before slowing again, and
 * also handles forced slowing, locks and reset. CFader ramps brightness between 0 and 255 through
 * fades and dims. CBulletWipe sweeps a line across the screen and then idles. CTimedFlag stays
 * raised for a set number of updates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/timecontroler.h"

// 250 held frames give only 200 slowed ones and empty the gauge.
TEST(TimeControler, FullGaugeSlowsTwoHundredFramesThenMustRefillToTheTop) {
  CTimeControler t;
  int slowed = 0;
  for (int i = 0; i < 250; ++i) {
    t.SetSlowKey(true);
    t.Update(false);
    slowed += t.GetSpeed() == 1;
  }
  EXPECT_EQ(slowed, 200);
  EXPECT_EQ(t.GetGauge(), 0);
  EXPECT_FALSE(t.IsFull());
  EXPECT_FALSE(t.IsAvailable());

  // Half refilled: holding the button does nothing.
  for (int i = 0; i < 26; ++i) {
    t.SetSlowKey(false);
    t.Update(false);
  }
  EXPECT_FALSE(t.IsFull());
  const int gauge = t.GetGauge();
  t.SetSlowKey(true);
  t.Update(false);
  EXPECT_EQ(t.GetSpeed(), 2);
  EXPECT_EQ(t.GetGauge(), gauge);

  for (int i = 0; i < 60; ++i) {
    t.SetSlowKey(false);
    t.Update(false);
  }
  EXPECT_TRUE(t.IsFull());
  EXPECT_EQ(t.GetGauge(), 200);
  t.SetSlowKey(true);
  t.Update(false);
  EXPECT_EQ(t.GetSpeed(), 1);
}

TEST(TimeControler, ForcedSlowLastsThreeHundredFramesWhateverTheButton) {
  CTimeControler t;
  t.SetGaugeMax(300);
  t.StartForcedSlow();
  int slowed = 0;
  for (int i = 0; i < 320; ++i) {
    // The key alternates, yet every one of the first 300 frames is slowed, with the gauge ratio
    // falling by 1/300 a frame from full.
    t.SetSlowKey(i % 2 == 0);
    if (i < 300) {
      EXPECT_FLOAT_EQ(t.GetGaugeRatio(), (300 - i) / 300.0f);
    }
    t.Update(false);
    slowed += t.GetSpeed() == 1 && i < 300;
  }
  EXPECT_EQ(slowed, 300);
  EXPECT_FALSE(t.IsForcedSlow());
}

TEST(TimeControler, LockGivesOneFrameLessThanAskedAndStoppedGameKeepsEverything) {
  CTimeControler t;
  t.SetSlowKey(false);
  // A lock of 5 slows 4 frames.
  t.SetLock(5);
  std::vector<int> speeds;
  for (int i = 0; i < 6; ++i) {
    t.Update(false);
    speeds.push_back(t.GetSpeed());
  }
  EXPECT_EQ(speeds, (std::vector<int>{1, 1, 1, 1, 2, 2}));

  t.SetLock(3);
  t.StartForcedSlow();
  // Update(true) stands for a stopped game: ten such updates keep normal speed, the lock and a
  // gauge of 300.
  for (int i = 0; i < 10; ++i) {
    t.Update(true);
    EXPECT_EQ(t.GetSpeed(), 2);
  }
  EXPECT_TRUE(t.IsLocked());
  EXPECT_EQ(t.GetGauge(), 300);
}

TEST(TimeControler, ResetRestoresDefaultRefillButKeepsGaugeMax) {
  CTimeControler t;
  t.SetGaugeMax(300);
  t.SetRefill(6);
  t.Empty();
  // Reset refills to the kept maximum of 300 and returns the refill to 4 a frame, dropping the 6.
  t.Reset();
  EXPECT_EQ(t.GetGauge(), 300);
  EXPECT_TRUE(t.IsFull());
  t.Empty();
  t.SetSlowKey(false);
  t.Update(false);
  EXPECT_EQ(t.GetGauge(), 4);
}

// b[i] is the brightness after i + 1 updates.
static std::vector<int> Brightnesses(CFader& f, int frames) {
  std::vector<int> b;
  for (int i = 0; i < frames; ++i) {
    f.Update();
    b.push_back(f.GetBrightness());
  }
  return b;
}

TEST(Fader, FadeOutInGoesToBlackAndBack) {
  CFader f;
  f.FadeOutIn(60);
  EXPECT_EQ(f.GetBrightness(), 255);
  // Black after 60 updates, at least 254 by 120, then steady. The fall never rises.
  auto b = Brightnesses(f, 200);
  EXPECT_EQ(b[59], 0);
  EXPECT_GE(b[119], 254);
  EXPECT_EQ(b[199], b[119]);
  for (int i = 1; i < 60; ++i) EXPECT_LE(b[i], b[i - 1]);

  // Levels a rounding step under a whole brightness stay under it.
  f.FadeOutIn(30);
  // b[31] is two frames into the 30-frame return, where 255 × 2 / 30 is 17 by exact arithmetic.
  b = Brightnesses(f, 34);
  EXPECT_EQ(b[31], 16);
  EXPECT_EQ(b[33], 33);
}

TEST(Fader, FadeInStartsBlackOnTheFrameOfTheCall) {
  CFader f;
  f.FadeIn(60);
  EXPECT_EQ(f.GetBrightness(), 0);
  auto b = Brightnesses(f, 130);
  // Thirty of sixty frames: 255 × 30 / 60 = 127.5 → 127.
  EXPECT_EQ(b[29], 127);
  // 6.6666665% after four steps: the exact product is just under 17.
  EXPECT_EQ(b[3], 16);
  EXPECT_GE(b[59], 254);
  for (int v : b) EXPECT_LE(v, 255);
}

TEST(Fader, DimHoldsTwentyPercent) {
  CFader f;
  f.Dim(60, 240);
  // Sixty frames down to 51, a fifth of 255, held through b[299], then back above 254 by b[359].
  auto b = Brightnesses(f, 400);
  EXPECT_EQ(b[59], 51);
  EXPECT_EQ(b[60], 51);
  EXPECT_EQ(b[299], 51);
  EXPECT_GT(b[300], 51);
  EXPECT_GE(b[359], 254);
}

TEST(BulletWipe, SweepsAcrossInThirtyFramesAndIdlesAt240) {
  CBulletWipe w;
  EXPECT_FALSE(w.IsWiped(-1000));
  w.Start();
  std::vector<int> sweep;
  // IsWiped(100) is true from frame 7, when the sweep has reached 133, until frame 240, when the
  // sweep returns to 0. The sweep reaches 900 by frame 30.
  for (int frame = 1; frame <= 241; ++frame) {
    w.Update();
    sweep.push_back(w.GetSweepX());
    EXPECT_EQ(w.IsWiped(100), frame >= 7 && frame < 240) << frame;
  }
  EXPECT_EQ(sweep[0], -66);
  EXPECT_EQ(sweep[6], 133);
  EXPECT_EQ(sweep[29], 900);
  EXPECT_EQ(sweep[238], 900);
  EXPECT_EQ(sweep[239], 0);
}

TEST(TimedFlag, RaisedForItsLengthOrUntilRestartedWithZero) {
  CTimedFlag f;
  // Ten updates stay raised and the eleventh clears. A length of 0 keeps the flag raised for all
  // 100 updates.
  f.Start(10);
  for (int i = 0; i < 10; ++i) {
    f.Update();
    EXPECT_TRUE(f.IsActive());
  }
  f.Update();
  EXPECT_FALSE(f.IsActive());
  f.Start(0);
  for (int i = 0; i < 100; ++i) f.Update();
  EXPECT_TRUE(f.IsActive());
}
