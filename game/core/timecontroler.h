// Frame timing of the game object: the game step with the slow gauge, the screen fader, the bullet wipe
// and a flag raised for a number of frames. All of them count frames, never game ticks.
#pragma once

#include <cstdint>

// The game step: 2 ticks per frame normally, 1 while time is slowed.
class CTimeControler {
 public:
  int GetSpeed() const { return Speed; }
  // Once per frame after the ship has moved. `stopped` is true while the game is frozen or paused.
  void Update(bool stopped);
  void SetSlowKey(bool held) { SlowKey = held ? 1 : 0; }
  bool GetSlowKey() const { return SlowKey != 0; }
  void SetRefill(int n) { RefillPerFrame = n; }
  void SetGaugeMax(int n) {
    GaugeMax = n;
    Gauge = n;
  }
  void StartForcedSlow() {
    Gauge = 300;
    ForcedSlow = 300;
  }
  bool IsForcedSlow() const { return ForcedSlow > 0; }
  void Refill() {
    Gauge = GaugeMax;
    ForcedSlow = 0;
  }
  void Empty() {
    Full = 0;
    Gauge = 0;
  }
  void SetLock(int n) { Lock = n; }
  bool IsLocked() const { return Lock > 0; }
  bool IsFull() const { return Full != 0; }
  bool IsAvailable() const { return Available != 0; }
  int GetGauge() const { return Gauge; }
  int GetGaugeMax() const { return GaugeMax; }
  float GetGaugeRatio() const;
  // End of a boss fight: normal speed, a full gauge, the default refill.
  void Reset();

 private:
  int32_t Speed = 2;
  int32_t SlowKey = 1;
  int32_t Gauge = 200;
  uint8_t Full = 1;
  uint8_t Available = 1;
  int32_t ForcedSlow = 0;
  int32_t RefillPerFrame = 4;  // the gauge's refill; Refill() is the call that fills it
  int32_t GaugeMax = 200;
  int32_t Lock = 0;
};

// Screen brightness: from a level to a target, held, then to a last level, in percent.
class CFader {
 public:
  void Start(int outLength, int inLength, int fromPercent, int toPercent, int backPercent, int holdLength);
  void Dim(int length, int hold) { Start(length, length, 100, 20, 100, hold); }
  void FadeOutIn(int n) { Start(n, n, 100, 0, 100, 0); }
  void FadeIn(int n) { Start(n, n, 0, 100, 100, 0); }
  void Update();
  int GetBrightness() const { return Brightness; }

 private:
  int32_t Brightness = 255;
  int32_t Count = 0;
  int32_t OutLength = 0;
  int32_t InLength = 0;
  int32_t Total = 0;
  int32_t HoldLength = 0;
  int32_t ToPercent = 100;
  int32_t FromPercent = 100;
  int32_t BackPercent = 100;
  int32_t MaxPercent = 100;
  int32_t MinPercent = 100;
  float OutStep = 0;
  float InStep = 0;
  float Percent = 100;
};

// A line sweeping from left to right that removes the enemy bullets it passes.
class CBulletWipe {
 public:
  void Start() { Count = 0; }
  void Update();
  bool IsWiped(int x) const { return Count < 240 && x < SweepX; }
  int GetSweepX() const { return SweepX; }

 private:
  int32_t Count = 240;
  int32_t SweepX = 0;
};

// A flag that stays raised for a number of frames; 0 keeps it raised until the next Start.
class CTimedFlag {
 public:
  void Start(int n) {
    Active = 1;
    Count = 0;
    Length = n;
  }
  void Update() {
    if (Active && Length != 0) {
      Count += 1;
      if (Count > Length) Active = 0;
    }
  }
  bool IsActive() const { return Active != 0; }

 private:
  int32_t Count = 0;
  int32_t Length = 0;
  uint8_t Active = 0;
};
