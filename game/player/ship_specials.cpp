// The special moves of the normal states: Kay's dash, Arc's warp and Char's shield. Each needs a full
// slow gauge and empties it. Kay and Arc stand still for 14 frames while the direction is latched, jump on
// the 15th, and may press again in the window up to the 29th (Kay for up to three moves); the ship is drawn
// as streaks meanwhile. Char raises a shield shot and flies on.
#include <algorithm>
#include <cmath>

#include "game/core/padmap.h"
#include "game/objects/bgeffect.h"
#include "game/objects/effects_bursts.h"
#include "game/player/ship_normal.h"
#include "game/player/shots_special.h"
#include "libgame/texture.h"

namespace {

constexpr int SpecialSound = 17;
constexpr int32_t MoveFrame = 15;
constexpr int32_t EndFrame = 30;
constexpr int32_t ShieldLife = 30;

// What tells the dash from the warp.
struct SPECIAL_MOVE {
  int32_t Lock;  // frames of the time lock
  bool Sound;
  float Distance;
  int32_t Chain;               // moves per chain
  bool Powder;                 // the warp scatters powder and breaks bullets where it lands
  CSpriteSheet* (*Streaks)();  // the ship's sheet
  // Source corners of the streak cell by direction code.
  struct {
    float X, Y;
  } Corners[8];
};

constexpr SPECIAL_MOVE Dash = {60,
                               false,
                               250,
                               3,
                               false,
                               [] { return Game->TX_0000; },
                               {{256, 256}, {256, 256}, {256, 256}, {0, 384}, {0, 0}, {0, 384}, {0, 512}, {0, 512}}};
constexpr SPECIAL_MOVE Warp = {180,
                               true,
                               180,
                               1,
                               true,
                               [] { return Game->TX_0103; },
                               {{256, 384}, {256, 384}, {256, 384}, {0, 128}, {0, 0}, {0, 128}, {0, 256}, {0, 256}}};

// Angle in turns of each direction code.
constexpr float Angles[8] = {0.5f, 0.625f, 0.375f, 0.75f, 0.0f, 0.875f, 0.125f, 0.25f};

bool SpecialPressed(uint8_t prevSpecialButton) {
  return !prevSpecialButton && Game->GetPad()->Button[GAME_SPECIAL] && !Game->GameSystem->IsBombActive() &&
         Game->TimeControler->IsFull();
}

template <class Ship>
void Latch(Ship& ship, const PAD_STATE& pad) {
  ship.SpecialUp = pad.Up;
  ship.SpecialDown = pad.Down;
  ship.SpecialRight = pad.Right;
  ship.SpecialLeft = pad.Left;
}

template <class Ship>
void Trigger(Ship& ship, const SPECIAL_MOVE& move) {
  if (!SpecialPressed(ship.PrevSpecialButton)) return;
  CTimeControler& time = *Game->TimeControler;
  new CBGEffect02();
  new CGaugeEEffect(ship.X, ship.Y, time.GetGaugeRatio());
  if (move.Sound) Game->PlaySound(SpecialSound);
  time.SetLock(move.Lock);
  time.Empty();
  ship.SpecialChain = 1;
  ship.SpecialCount = 0;
  ship.SpecialActive = 1;
  ship.SpecialAngle = 0;
  Latch(ship, *Game->GetPad());
}

template <class Ship>
int32_t DirectionCode(const Ship& ship) {
  if (ship.SpecialLeft) return ship.SpecialUp ? 1 : ship.SpecialDown ? 2 : 0;
  if (ship.SpecialRight) return ship.SpecialUp ? 5 : ship.SpecialDown ? 6 : 4;
  return ship.SpecialUp ? 3 : ship.SpecialDown ? 7 : 4;
}

// The jump: the shots along the path, then the ship at the target, kept on the field.
template <class Ship>
void Jump(Ship& ship, const SPECIAL_MOVE& move) {
  ship.SpecialDirection = DirectionCode(ship);
  ship.SpecialAngle = Angles[ship.SpecialDirection];
  const float a = ship.SpecialAngle;
  const float x = ship.X;
  const float y = ship.Y;
  const float tx = std::clamp(x + move.Distance * std::cos(CShot::TwoPi * a), 32.0f, 768.0f);
  const float ty = std::clamp(y + move.Distance * std::sin(CShot::TwoPi * a), 32.0f, 568.0f);
  if (!move.Powder) {
    for (int i = 0; i < 10; ++i) {
      new CShotBulletBreak(0, x + (tx - x) * float(i) / 10, y + (ty - y) * float(i) / 10, 1.0f, 30);
    }
    new CShotBulletBreak(0, tx, ty, 2.0f, 30);
    new CShotSlash(x, y, a);
  } else {
    for (int i = 0; i < 10; ++i) {
      for (int grain = 0; grain < 5; ++grain) {
        const float r2 = Game->Random();
        const float r1 = Game->Random();
        new CShotPowder(x + (tx - x) * float(i) / 10 + 50 * r1, y + (ty - y) * float(i) / 10 + 50 * r2);
      }
    }
  }
  ship.X = tx;
  ship.Y = ty;
}

template <class Ship>
void Frame(Ship& ship, const SPECIAL_MOVE& move) {
  const PAD_STATE& pad = *Game->GetPad();
  Game->TimeControler->Empty();
  ship.SpecialCount += 1;
  if (ship.SpecialCount < MoveFrame) {
    // Right and down win when both opposite directions are held.
    if (pad.Left) {
      ship.SpecialLeft = 1;
      ship.SpecialRight = 0;
    }
    if (pad.Right) {
      ship.SpecialRight = 1;
      ship.SpecialLeft = 0;
    }
    if (pad.Up) {
      ship.SpecialUp = 1;
      ship.SpecialDown = 0;
    }
    if (pad.Down) {
      ship.SpecialDown = 1;
      ship.SpecialUp = 0;
    }
    return;
  }
  if (ship.SpecialCount == MoveFrame) {
    Jump(ship, move);
    return;
  }
  if (ship.SpecialCount < EndFrame) {
    if (move.Powder) new CShotBulletBreak(0, ship.X, ship.Y, 2.0f, 30);
    // Only this window stores the button, so a press held from the latch frames is no new press.
    const uint8_t button = pad.Button[GAME_SPECIAL];
    if (!ship.PrevSpecialButton && button && ship.SpecialChain < move.Chain) {
      ship.SpecialChain += 1;
      ship.SpecialCount = 0;
      Latch(ship, pad);
    }
    ship.PrevSpecialButton = button;
    return;
  }
  ship.SpecialActive = 0;
  ship.SpecialChain = 0;
}

// The ship cut into 128 strips, each shifted by up to 16 pixels across the move, fading out until the
// jump and in after it.
template <class Ship>
void DrawStreaks(const Ship& ship, const SPECIAL_MOVE& move) {
  const int32_t count = ship.SpecialCount;
  const float t = count < MoveFrame ? float(count) / 15.0f : 1.0f - float(count - MoveFrame) / 15.0f;
  const uint32_t alpha = uint32_t(int32_t((1.0f - t) * 255.0f));
  const uint32_t b = CShot::Brightness();
  const D3DCOLOR colour = alpha << 24 | b << 16 | b << 8 | b;
  CSpriteSheet* sheet = move.Streaks();
  const int32_t code = ship.SpecialDirection;
  const float sx = move.Corners[code].X;
  const float sy = move.Corners[code].Y;
  const bool vertical = code == 3 || code == 7;
  const float x = ship.X + ship.DrawOffset.DX;
  const float y = ship.Y + ship.DrawOffset.DY;
  for (int i = 0; i < 128; ++i) {
    const float sign = int32_t(2.0f * Game->Random()) == 0 ? -1.0f : 1.0f;
    const float jitter = Game->Random() * sign * 16.0f;
    if (vertical) {
      sheet->DrawRect(x + float(i), y + jitter, sx + float(i), sy, 1, 128, 0, colour);
    } else {
      sheet->DrawRect(x + jitter, y + float(i), sx, sy + float(i), 128, 1, 0, colour);
    }
  }
}

}  // namespace

void CNormalKay::SpecialTrigger() { Trigger(*this, Dash); }

void CNormalKay::SpecialFrame() { Frame(*this, Dash); }

void CNormalKay::DrawSpecial() { DrawStreaks(*this, Dash); }

void CNormalArc::SpecialTrigger() { Trigger(*this, Warp); }

void CNormalArc::SpecialFrame() { Frame(*this, Warp); }

void CNormalArc::DrawSpecial() { DrawStreaks(*this, Warp); }

// The shield holds the gauge empty while it runs; the next needs a full gauge again.
void CNormalChar::SpecialTrigger() {
  CTimeControler& time = *Game->TimeControler;
  if (SpecialPressed(PrevSpecialButton) && SpecialCount == 0) {
    new CBGEffect02();
    new CShotShield(1, ShieldLife);
    new CGaugeEEffect(X, Y, time.GetGaugeRatio());
    Game->PlaySound(SpecialSound);
    time.Empty();
    SpecialCount = 1;
  }
  if (SpecialCount > 0) {
    if (SpecialCount < ShieldLife) {
      time.Empty();
      SpecialCount += 1;
    } else {
      SpecialCount = 0;
    }
  }
}
