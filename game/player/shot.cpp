/*
 * Holds the helpers of the shot base class and the shot controller, which follows the ship, tracks
 * the pad direction and fires volleys and sub-weapons. The controller's Move first copies the
 * ship's position and updates the direction. Only when the game is unfrozen does it advance its
 * timers. Phase wraps at the character's interval and fires a volley at 0 if the button was held
 * within the last 15 frames. Cooldown counts down and gates the sub-weapon, which fires only while
 * the button is held.
 */
#include "game/player/shot.h"

#include <cmath>

#include "game/core/padmap.h"
#include "game/player/shots_main.h"
#include "game/player/shots_sub.h"

namespace {

constexpr int VolleySound = 10;
constexpr int RaySound = 22;

// Frames between main volleys, by character (0 Char, 1 Kay, 2 Arc).
constexpr int32_t Intervals[3] = {8, 6, 8};

}  // namespace

// Every shot joins ShotList at depth -500 with kind KindShot.
CShot::CShot(float x, float y) : CMover(Game->ShotList.get(), x, y, -500) { Kind = KindShot; }

uint32_t CShot::Brightness() { return uint32_t(Game->Fader->GetBrightness()); }

D3DCOLOR CShot::Tint(uint32_t a) {
  const uint32_t b = Brightness();
  // Alpha goes in the top byte and the brightness in red, green and blue; an alpha of 128 at
  // brightness 255 gives 0x80FFFFFF.
  return a << 24 | b << 16 | b << 8 | b;
}

// A destination blend of one adds the source to what is already drawn. Each call must be paired
// with EndAdditive, or the sprites drawn after it stay additive.
void CShot::BeginAdditive() { Game->Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE); }

void CShot::EndAdditive() { Game->Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA); }

bool CShot::IsShotHeld() { return Game->GetPad()->Button[GAME_SHOT] != 0; }

bool CShot::IsBombActive() { return Game->GameSystem->IsBombActive(); }

CMover* CShot::FindNearest(CTaskList* list, int32_t kind, float x, float y, float& best, bool whole) {
  CMover* nearest = nullptr;
  CTaskIterator it(list);
  while (it.HasNext()) {
    CMover* task = static_cast<CMover*>(it.Next());
    if (task->Kind != kind) continue;
    const float dx = task->X - x;
    const float dy = task->Y - y;
    float d = dx * dx + dy * dy;
    // Only distances below the best count, so a far one is never turned into a whole number.
    if (!(d < best)) continue;
    // Truncation can only lower d: 99.7 becomes 99, which then beats a best of 99.5, and the test
    // below makes the truncated value the new best.
    if (whole) d = float(int32_t(d));
    if (d < best) {
      best = d;
      nearest = task;
    }
  }
  return nearest;
}

CShotController::CShotController()
    : CShot(0, 0), ShotType(Game->GameSystem->GetShotType()), Character(Game->GetCharacter()) {
  // A character outside 0 to 2 falls back to 8 frames between volleys.
  Interval = Character >= 0 && Character < 3 ? Intervals[Character] : 8;
  SetHitRect(0, 0, 0, 0);
}

bool CShotController::Move() {
  const PAD_STATE& pad = *Game->GetPad();
  // The position is taken before the freeze check, so the controller keeps following the ship
  // while frozen.
  X = Game->GetShipX();
  Y = Game->GetShipY();
  UpdateDirection(pad);
  // While frozen, the phase, the cooldown and PrevShot all stay as they were.
  if (!Game->IsUnfrozen(true, true, true)) return Alive != 0;

  // SinceRelease starts at 100, so nothing fires before the first press. It is zeroed on each held
  // frame, so volleys go on for 14 frames after release. With Kay's interval of 6, a held button
  // fires on every sixth frame.
  Phase = (Phase + 1) % Interval;
  SinceRelease += 1;
  const uint8_t shot = pad.Button[GAME_SHOT];
  if (shot) SinceRelease = 0;
  if (Phase == 0 && SinceRelease < 15) FireVolley();
  // The cooldown falls before the sub-weapon check, so a cooldown of 10 lets a held button fire
  // once every 10 frames.
  if (Cooldown > 0) Cooldown -= 1;
  if (shot) FireSubWeapon();
  // Stored last, so the beam's test sees the button of the frame before.
  PrevShot = shot;
  return Alive != 0;
}

// Right wins over left; beside them down wins over up, alone up wins.
void CShotController::UpdateDirection(const PAD_STATE& pad) {
  if (pad.Right) {
    Direction = 0;
    if (pad.Up) Direction = 0.875f;
    if (pad.Down) Direction = 0.125f;
  } else if (pad.Left) {
    Direction = 0.5f;
    if (pad.Up) Direction = 0.625f;
    if (pad.Down) Direction = 0.375f;
  } else if (pad.Up) {
    Direction = 0.75f;
  } else if (pad.Down) {
    Direction = 0.25f;
  }
}

void CShotController::FireVolley() {
  Volleys += 1;
  switch (Character) {
    case 0:
      new CShotHomingLay(X + 50, Y);
      // Char's ray sound plays only on every third volley.
      if (Volleys % 3 == 0) Game->PlaySound(RaySound);
      break;
    case 1:
      new CShotNwayStraight(X + 12, Y - 15);
      new CShotNwayStraight(X + 52, Y);
      new CShotNwayStraight(X + 12, Y + 15);
      Game->PlaySound(VolleySound);
      break;
    case 2:
      new CShotNwayTwist(X + 48, Y - 30, 0.5f);
      new CShotNwayTwist(X + 48, Y + 30, 0);
      new CShotNwayTwist(X - 60, Y - 30, 0.5f);
      new CShotNwayTwist(X - 60, Y + 30, 0);
      Game->PlaySound(VolleySound);
      break;
    default:
      break;
  }
}

void CShotController::FireSubWeapon() {
  // The bomb state is read as the cooldown is set: a shot fired before a bomb keeps its long wait.
  const bool bomb = IsBombActive();
  switch (ShotType) {
    case 0:
      // The beam is made only on the frame the button goes down.
      if (!PrevShot) new CShotBeam();
      break;
    case 1:
      if (Cooldown == 0) {
        Cooldown = 10;
        new CShotBoom(X, Y, Direction);
      }
      break;
    case 2:
      if (Cooldown == 0) {
        // While a bomb runs the wait is halved, from 30 to 15.
        Cooldown = bomb ? 30 / 2 : 30;
        new CShotExpload(X + 36, Y);
      }
      break;
    case 3:
      if (Cooldown == 0) {
        Cooldown = 20;
        new CShotHoming(X, Y);
      }
      break;
    case 4:
      if (Cooldown == 0) {
        Cooldown = bomb ? 70 / 2 : 70;
        new CShoGusS(X + 36, Y);
      }
      break;
    case 5:
      // Volleys counts up on each held frame here, as well as on each main volley, and the sound
      // plays when the count before this frame is a multiple of 5.
      if (Volleys % 5 == 0) Game->PlaySound(VolleySound);
      if (Cooldown == 0) {
        Cooldown = 2;
        new CShotChat(X + 15, Y - 10);
      }
      Volleys += 1;
      break;
    case 6:
      if (Cooldown == 0) {
        Cooldown = 20;
        new CShotLaser();
      }
      break;
    case 7:
      // A light is made on every held frame, with no cooldown.
      new CShotLight(X, Y);
      break;
    case 8:
      if (Cooldown == 0) {
        Cooldown = 20;
        new CShotHomingLay(X, Y);
      }
      break;
    default:
      break;
  }
}
