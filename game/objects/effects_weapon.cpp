/*
 * Each weapon effect advances its own counter in Move and draws one cell or source square in Draw,
 * using Frame, Alpha, Turn or Fade as set by Move. CWeapon01 to CWeapon03 age by the game step.
 * The cutscene props age by one per frame. CWeaponE01 also creates its bullets the first time its
 * count reaches 180.
 */
#include "game/objects/effects_weapon.h"

#include "game/objects/bullets_straight.h"
#include "libgame/texture.h"

namespace {

int32_t GameStep() { return Game->TimeControler->GetSpeed(); }

}  // namespace

CWeapon01::CWeapon01(int32_t x, int32_t y) : CEffect(float(x), float(y)) { Game->PlaySound(Sound); }

bool CWeapon01::Move() {
  Count += GameStep();
  Frame = Count / 6;
  // Frame is set before the end test. Count 72 draws cell 12, and the effect ends at 73 or beyond.
  return Count < 73;
}

void CWeapon01::Draw() { Game->TX_3003->DrawCell(X, Y, Frame, 0, Grey(255)); }

bool CWeapon02::Move() {
  const int32_t step = GameStep();
  Count += step;
  // At step 2 the alpha drops 4 per Move. Starting from 255, it ends once the alpha goes below 0.
  Alpha -= 2 * step;
  return Alpha >= 0;
}

void CWeapon02::Draw() { Game->TX_3003->DrawCell(X, Y, 11, 0, Grey(uint32_t(Alpha))); }

CWeapon03::CWeapon03(int32_t x, int32_t y) : CEffect(float(x), float(y)) { Game->PlaySound(Sound); }

bool CWeapon03::Move() {
  Count += GameStep();
  Frame = Count / 6;
  // The effect ends as soon as Frame reaches 12, so only cells 0 to 11 are drawn.
  return Frame < 12;
}

void CWeapon03::Draw() { Game->TX_3002->DrawCell(X, Y, Frame, 0, Grey(255)); }

bool CWeaponE01::Move() {
  Count += 1;
  Fade = 1.0f;
  if (Count < 180) {
    Turn = float(Count % 60) / 60.0f;
    // The leftward slide starts at 2 pixels a frame and slows linearly to 0 at frame 180.
    X += -2.0f * (1.0f - float(Count) / 180.0f);
  } else {
    // Fired makes the volley happen only once: 100 rounds of 3 types, each bullet taking its own
    // random draw, all from (X + 62, Y + 35).
    if (!Fired) {
      Game->PlaySound(FireSound);
      for (int round = 0; round < VolleyRounds; ++round) {
        for (int32_t type : VolleyTypes) {
          const float e = 30.0f * Game->Random();
          new CDirBulletNew(type, X + 62.0f, Y + 35.0f, 0.0f, e + 3.0f, e / 2.0f + 3.0f, 60, 120);
        }
      }
      Fired = 1;
    }
    if (Count == 240) Game->PlaySound(RestSound);
    // At Count 270 the fade is 1 - 30/60 = 0.5. At 240 it is still 1, because 240 % 60 is 0.
    if (Count > 240) Fade = 1.0f - float(Count % 60) / 60.0f;
    Turn = 1.0f;
  }
  return Count < 300;
}

void CWeaponE01::Draw() {
  Game->TX_3002->DrawRect(X, Y, 0, 192, 64, 64, 1.0f - Turn, Grey(uint32_t(int32_t(Fade * 255.0f))));
}

bool CWeaponE02::Move() {
  Count += 1;
  if (Count > 60) {
    Velocity.y += 0.2f;
    X += Velocity.x;
    Y += Velocity.y;
  }
  return Count < 180;
}

uint32_t CWeaponE02::Alpha() const {
  // At Count 150 the alpha is 1 - 30/60 = 0.5, which gives 127.
  const float a = Count <= 120 ? 1.0f : 1.0f - float(Count - 120) / 60.0f;
  return uint32_t(int32_t(a * 255.0f));
}

void CWeaponE02::Draw() { Game->TX_3002->DrawRect(X, Y, 128, 192, 32, 32, 0, Grey(Alpha())); }

CFeatherE01::CFeatherE01(int32_t featherKind, int32_t x, int32_t y)
    : CEffect(float(x), float(y)), FeatherKind(featherKind) {
  const float angle = 0.25f + 0.5f * Game->RandomSigned();
  Velocity = AtAngle(1.0f, angle);
  if (2.0f * Game->Random() < 1.0f) Flip = 0;
}

bool CFeatherE01::Move() {
  Count += 1;
  X += 2.0f * Velocity.x;
  Y += 2.0f * Velocity.y;
  return Count < 60;
}

void CFeatherE01::Draw() {
  // Count stays below 60 while the feather is alive, so the modulo leaves it unchanged.
  const float a = 1.0f - float(Count % 60) / 60.0f;
  Game->TX_3001->DrawCell(X, Y, FeatherKind * 2 + Flip, 0, Grey(uint32_t(int32_t(a * 255.0f))));
}
