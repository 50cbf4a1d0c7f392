/*
 * Advances the frame timers once per frame. CTimeControler picks the game step from the lock, then
 * forced slowdown, then the slow key and gauge. CFader moves a brightness percent linearly through
 * fade-out, hold and fade-in phases. CBulletWipe moves a sweep line across the screen.
 */
#include "game/core/timecontroler.h"

#include <algorithm>

// Speed goes back to 2 each frame, so only a branch below can make this frame slow.
void CTimeControler::Update(bool stopped) {
  Speed = 2;
  if (stopped) return;

  Lock = std::max(Lock - 1, 0);
  if (Lock > 0) {
    Speed = 1;
    return;
  }

  // Forced slowdown drains one per frame from the 300 set by StartForcedSlow. When it ends, the
  // gauge jumps back to GaugeMax.
  if (ForcedSlow > 0) {
    ForcedSlow -= 1;
    Gauge -= 1;
    Speed = 1;
    if (ForcedSlow == 0) Gauge = GaugeMax;
    return;
  }

  Available = 1;
  // Slowing needs Full. After the gauge empties while the key is held, the key must be released
  // and the gauge must refill past GaugeMax before time can slow again; until then Available reads
  // 0.
  if (!SlowKey) {
    Gauge += RefillPerFrame;
    if (Gauge > GaugeMax) {
      Gauge = GaugeMax;
      Full = 1;
    }
  } else if (Full) {
    Gauge -= 1;
    Speed = 1;
    if (Gauge <= 0) {
      Gauge = 0;
      Full = 0;
    }
  } else {
    Available = 0;
  }
}

float CTimeControler::GetGaugeRatio() const {
  // While forced, the ratio is measured against the forced length of 300, not GaugeMax.
  if (ForcedSlow > 0) return static_cast<float>(Gauge) / 300;
  return static_cast<float>(Gauge) / GaugeMax;
}

void CTimeControler::Reset() {
  Speed = 2;
  SlowKey = 1;
  Full = 1;
  ForcedSlow = 0;
  Gauge = GaugeMax;
  RefillPerFrame = 4;
}

void CFader::Start(int outLength, int inLength, int fromPercent, int toPercent, int backPercent,
                   int holdLength) {
  Count = 0;
  OutLength = outLength;
  InLength = inLength;
  HoldLength = holdLength;
  FromPercent = fromPercent;
  ToPercent = toPercent;
  BackPercent = backPercent;
  Total = outLength + holdLength + inLength;
  // For example, Dim(30, 10) runs from 100 to 20 over 30 frames: OutStep is about -2.667, InStep
  // about +2.667, and Total is 70.
  OutStep = static_cast<float>(toPercent - fromPercent) / outLength;
  InStep = static_cast<float>(backPercent - toPercent) / inLength;
  Percent = static_cast<float>(fromPercent);
  Brightness = fromPercent * 255 / 100;
  MaxPercent = std::max({fromPercent, toPercent, backPercent});
  MinPercent = std::min({fromPercent, toPercent, backPercent});
}

void CFader::Update() {
  Count += 1;
  // After Total frames, Percent and Brightness stay where they ended.
  if (Count > Total) return;
  if (Count <= OutLength) {
    Percent += OutStep;
  } else if (Count <= OutLength + HoldLength) {
    Percent = static_cast<float>(ToPercent);
  } else {
    Percent += InStep;
  }
  // Keeps accumulated float steps from overshooting the levels given to Start.
  Percent = std::clamp(Percent, static_cast<float>(MinPercent), static_cast<float>(MaxPercent));
  // Taken in double, where the product is exact: in float, a level just under a whole brightness would
  // round up to it (6.6666665% is 16, not 17).
  Brightness = static_cast<int32_t>(static_cast<double>(Percent) * 255 / 100);
}

void CBulletWipe::Update() {
  SweepX = 0;
  Count += 1;
  if (Count < 240) {
    // In double: in single precision update 12 gives 299 instead of 300.
    const double progress = 1.0 - (30 - std::min(Count, 30)) / 30.0;
    // Count 1 gives about -66; Count 30 and later give 900, held until Count reaches 240. After
    // that SweepX is 0 and IsWiped is false.
    SweepX = static_cast<int32_t>(progress * 1000 - 100);
  }
}
