#include "game/player/ship_normal.h"

#include "game/core/padmap.h"
#include "game/player/ship_states.h"

namespace {

// Kay with no direction but right held looks at the input of three frames earlier, so that her climb
// and her turn ease out.
int32_t KayCell(const CMyShip& ship, const PAD_STATE& pad) {
  const int32_t s = ship.StillCount;
  if (pad.Up) return 24 + (s % 20) / 5;
  if (pad.Down) return 32 + (s % 20) / 5;
  if (pad.Left) return s > 3 ? 18 : 17;
  const PAD_STATE& earlier = ship.PadHistory[(ship.HistoryIndex + 7) % 10];
  if (earlier.Up) return 24;
  if (earlier.Left) return 17;
  return (s % 20) / 5;
}

int32_t CharCell(const CMyShip& ship, const PAD_STATE& pad) {
  const int32_t s = ship.StillCount;
  if (pad.Up) return 8 + (s % 8) / 4;
  if (pad.Down) return 16 + (s % 8) / 4;
  if (pad.Left) return 24 + (s % 8) / 4;
  return (s % 8) / 4;
}

int32_t ArcCell(const CMyShip& ship, const PAD_STATE& pad) {
  const int32_t s = ship.StillCount;
  if (pad.Up) return 8 + (s % 56) / 8;
  if (pad.Down) return 16 + (s % 16) / 8;
  if (pad.Left) return 24 + (s % 56) / 8;
  return (s % 56) / 8;
}

template <class Crash>
void NewCrash(float x, float y) {
  new Crash(x, y);
}

}  // namespace

CNormalKay::CNormalKay(float x, float y, bool protect) : CKay(x, y) { StartNormal(3.2f, 4.5f, protect); }

bool CNormalKay::Move() {
  // The dash replaces the whole frame: no steering, no hit, no graze.
  if (SpecialActive) {
    SpecialFrame();
    return true;
  }
  if (!NormalFrame(KayCell, false, NewCrash<CCrashKay>)) return false;
  SpecialTrigger();
  PrevSpecialButton = Game->GetPad()->Button[GAME_SPECIAL];
  return true;
}

void CNormalKay::Draw() {
  if (SpecialActive) {
    DrawSpecial();
  } else {
    CMyShip::Draw();
  }
}

CNormalChar::CNormalChar(float x, float y, bool protect) : CChar(x, y) { StartNormal(2.7f, 4.2f, protect); }

// The shield runs inside the normal frame: Char keeps flying and can be hit.
bool CNormalChar::Move() {
  if (!NormalFrame(CharCell, true, NewCrash<CCrashChar>)) return false;
  SpecialTrigger();
  PrevSpecialButton = Game->GetPad()->Button[GAME_SPECIAL];
  return true;
}

CNormalArc::CNormalArc(float x, float y, bool protect) : CArc(x, y) { StartNormal(3.6f, 5.6f, protect); }

bool CNormalArc::Move() {
  if (SpecialActive) {
    SpecialFrame();
    return true;
  }
  if (!NormalFrame(ArcCell, true, NewCrash<CCrashArc>)) return false;
  SpecialTrigger();
  PrevSpecialButton = Game->GetPad()->Button[GAME_SPECIAL];
  return true;
}

void CNormalArc::Draw() {
  if (SpecialActive) {
    DrawSpecial();
  } else {
    CMyShip::Draw();
  }
}
