/*
 * Each control makes its layers in its constructor, giving each a duration in game steps. Move
 * advances the control's clock by the game step, then IsRunning decides whether it goes on. The
 * control of background 5 instead adds and ends layers in phases timed by a clock of its own. The
 * selector ends the current control before it makes the next.
 */
#include "game/objects/bgcontrol.h"

namespace {

// These index CBGControl05::Layers. The two 0505 layers have separate slots, so making the second
// does not drop the handle of the first, which the final loop still needs in order to end it.
enum BG05_LAYER { L0500, L0501, L0502, L0503, L0504, L0505First, L0505Second, L0506 };

}  // namespace

bool CBGControl::Move() {
  Time += Game->TimeControler->GetSpeed();
  return IsRunning();
}

CBGControl01::CBGControl01() {
  Layers[0] = Make<CBGLayer0100>(36000);
  Layers[1] = Make<CBGLayer0101>(36000);
  Layers[2] = Make<CBGLayer0102>(36000);
  Layers[3] = Make<CBGLayer0103>(36000);
}

CBGControl02::CBGControl02() { Layers[0] = Make<CBGLayer0200>(1800); }

CBGControl03::CBGControl03() { Layers[0] = Make<CBGLayer0300>(1800); }

CBGControl04::CBGControl04() { Layers[0] = Make<CBGLayer0400>(36000); }

CBGControl05::CBGControl05() { Layers[L0500] = Make<CBGLayer0500>(7200); }

// StepTime restarts at 0 whenever a phase begins, so each wait counts from the previous phase:
// phase 1 comes after more than 240 steps, then 5400, 1200 and 1200 more. Steps beyond a wait are
// dropped.
bool CBGControl05::IsRunning() {
  StepTime += Game->TimeControler->GetSpeed();
  if (StepTime > NextStep) {
    StepTime = 0;
    Phase += 1;
    switch (Phase) {
      case 1:
        NextStep = 5400;
        Layers[L0504] = Make<CBGLayer0504>(4560);
        Layers[L0501] = Make<CBGLayer0501>(6840);
        Layers[L0502] = Make<CBGLayer0502>(6840);
        Layers[L0503] = Make<CBGLayer0503>(6840);
        break;
      case 2:
        NextStep = 1200;
        Layers[L0505First] = Make<CBGLayer0505>(2400);
        break;
      case 3:
        NextStep = 1200;
        Layers[L0505Second] = Make<CBGLayer0505>(1800);
        break;
      case 4:
        // Phase 4 arrives after about 8040 steps of the control's clock. A wait of 360000 cannot
        // run out before Lasts fails at 200000, so no later phase begins.
        NextStep = 360000;
        // These count as ended from here on: the control never reaches for them again.
        for (int i : {L0500, L0504, L0501, L0502, L0503}) {
          if (CBGLayer* layer = Layers[i].Get()) layer->Deactivate();
          Layers[i] = {};
        }
        Layers[L0506] = Make<CBGLayer0506>(14400);
        break;
      default:
        break;
    }
  }
  if (Lasts()) return true;
  for (TaskHandle<CBGLayer>& layer : Layers) {
    if (CBGLayer* l = layer.Get()) l->Deactivate();
  }
  return false;
}

CBGControl06::CBGControl06() {
  Layers[0] = Make<CBGLayer0600>(36000);
  Layers[1] = Make<CBGLayer0601>(36000);
  Layers[2] = Make<CBGLayer0602>(36000);
}

CBGControl07::CBGControl07() {
  Layers[0] = Make<CBGLayer0700>(36000);
  Layers[1] = Make<CBGLayer0701>(7200);
  Layers[2] = Make<CBGLayer0702>(36000);
  Layers[3] = Make<CBGLayer0703>(36000);
}

CBGControl08::CBGControl08() {
  Layers[1] = Make<CBGLayer0801>(36000);
  Layers[0] = Make<CBGLayer0800>(36000);
  Layers[2] = Make<CBGLayer0802>(36000);
}

CBGControl09::CBGControl09() {
  Layers[0] = Make<CBGLayer0900>(36000);
  Layers[1] = Make<CBGLayer0901>(36000);
}

CBGControl10::CBGControl10() {
  Layers[0] = Make<CBGLayer1000>(36000);
  Layers[1] = Make<CBGLayer1001>(36000);
}

CBGControl* CBGControler::Change(int number) {
  Clear();
  CBGControl* control = nullptr;
  switch (number) {
    case 0: control = new CBGControl01(); break;
    case 1: control = new CBGControl02(); break;
    case 2: control = new CBGControl03(); break;
    case 3: control = new CBGControl04(); break;
    case 4:
    case 5: control = new CBGControl05(); break;
    case 6: control = new CBGControl06(); break;
    case 7: control = new CBGControl07(); break;
    case 8: control = new CBGControl08(); break;
    case 9: control = new CBGControl09(); break;
    case 10: control = new CBGControl10(); break;
    default: break;
  }
  // An unknown number, or a full list, leaves a null control. Current then holds a handle that
  // never lives, and the next Clear does nothing.
  Current = TaskHandle<CBGControl>(control);
  return control;
}

void CBGControler::Clear() {
  if (CBGControl* control = Current.Get()) control->Deactivate();
  Current = {};
}
