// A stage's background is put together by a control: an invisible object of the background list that
// makes the stage's layers when it is made, lives as long as the background shows, and ends its layers
// when it ends. The selector owns the current control and switches backgrounds by number.
#pragma once

#include <cstdint>

#include "game/objects/background.h"

// The control's clock runs with the game step.
class CBGControl : public CBackGround {
 public:
  bool Move() override;

 protected:
  // A control lasts while it is active and its clock has not passed 200000 steps.
  bool Lasts() const { return Time <= 200000 && Active; }
  template <class T>
  static TaskHandle<CBGLayer> Make(int duration) {
    return TaskHandle<CBGLayer>(static_cast<CBGLayer*>(new T(duration)));
  }
};

// A control of N layers, made in its constructor; when it ends it deactivates the layers that have not
// ended yet. A layer the full list never made has a handle that never lives.
template <int N>
class CBGControlOf : public CBGControl {
 public:
  bool IsRunning() override {
    if (Lasts()) return true;
    for (TaskHandle<CBGLayer>& layer : Layers) {
      if (CBGLayer* l = layer.Get()) l->Deactivate();
    }
    return false;
  }

  TaskHandle<CBGLayer> Layers[N];
};

class CBGControl01 : public CBGControlOf<4> {
 public:
  CBGControl01();
};

class CBGControl02 : public CBGControlOf<1> {
 public:
  CBGControl02();
};

class CBGControl03 : public CBGControlOf<1> {
 public:
  CBGControl03();
};

class CBGControl04 : public CBGControlOf<1> {
 public:
  CBGControl04();
};

// Background 5 brings in and takes away layers on its own timeline. Layers, in order: 0500, 0501, 0502,
// 0503, 0504, the first 0505, the second 0505 and 0506.
class CBGControl05 : public CBGControl {
 public:
  CBGControl05();
  bool IsRunning() override;

  // The phases begin when StepTime passes NextStep.
  int32_t StepTime = 0;
  int32_t Phase = 0;
  int32_t NextStep = 240;
  TaskHandle<CBGLayer> Layers[8];
};

class CBGControl06 : public CBGControlOf<3> {
 public:
  CBGControl06();
};

class CBGControl07 : public CBGControlOf<4> {
 public:
  CBGControl07();
};

// Layers 0800, 0801 and 0802; the strip 0801 is made first, so that it lies behind the picture.
class CBGControl08 : public CBGControlOf<3> {
 public:
  CBGControl08();
};

class CBGControl09 : public CBGControlOf<2> {
 public:
  CBGControl09();
};

class CBGControl10 : public CBGControlOf<2> {
 public:
  CBGControl10();
};

// The background selector of a stage script, the practice stage or the ranking screen. It has no clock and
// lives until it is deactivated.
class CBGControler : public CBackGround {
 public:
  bool Move() override { return Active != 0; }

  // Ends the current background and makes the control of background `number` (0 to 10; 4 and 5 give the
  // same); any other number only ends the current one. The new control, or null.
  CBGControl* Change(int number);
  // Ends the current control if it still runs. One that ended by itself is not touched, whatever took
  // its slot since.
  void Clear();

  TaskHandle<CBGControl> Current;
};

static_assert(FitsSlot<CBGControl01, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl02, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl03, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl04, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl05, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl06, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl07, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl08, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl09, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControl10, BackGroundSlotSize>);
static_assert(FitsSlot<CBGControler, BackGroundSlotSize>);
