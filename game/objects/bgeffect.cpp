/*
 * Exhaust particles take their speed and direction from the pad once, when made, then drift every
 * frame and fade over their life. The overlay stays only while its Move sees slowed time and no
 * bomb.
 */
#include "game/objects/bgeffect.h"

#include <cmath>

#include "libgame/texture.h"

namespace {

constexpr float TwoPi = 6.2831855f;

// Direction in turns away from the steering of the current pad record; up wins over down.
float ExhaustAngle(const PAD_STATE& pad) {
  // For example, Left with Up gives 0.125 turns, 45 degrees toward positive x and y. On a screen
  // whose y grows downward, that is the opposite of steering up-left.
  if (pad.Left) return pad.Up ? 0.125f : pad.Down ? 0.875f : 0.0f;
  if (pad.Right) return pad.Up ? 0.375f : pad.Down ? 0.625f : 0.5f;
  if (pad.Up) return 0.25f;
  if (pad.Down) return 0.75f;
  return 0.5f;
}

}  // namespace

CBGEffect01::CBGEffect01(float x, float y, int32_t exhaustKind) : CBGEffect(x, y), ExhaustKind(exhaustKind) {
  const float speed = Game->Random() + 0.5f;
  const float a = ExhaustAngle(*Game->GetPad());
  const float jitter = Game->Random() * 0.25f - 0.125f;
  const float angle = (a - jitter) * TwoPi;
  VX = speed * std::cos(angle);
  VY = speed * std::sin(angle);
}

bool CBGEffect01::Move() {
  Age += Game->TimeControler->GetSpeed();
  X += VX;
  Y += VY;
  if (Age > Life) return false;
  return Alive != 0;
}

void CBGEffect01::Draw() {
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  // t falls from 1 to 0 over the life. At Age 90 of 180 it is 0.5, so the cell is drawn at half
  // scale, shifted by -16, and the low byte of the colour is 127.
  const float t = 1.0f - float(Age) / float(Life);
  const D3DCOLOR colour = (b << 24) | (b << 16) | (b << 8) | uint32_t(int32_t(t * 255.0f));
  SetDrawOffset(-32.0f * t, -32.0f * t);
  Game->Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Game->TX_2103->DrawCellScale(X + DrawOffset.DX, Y + DrawOffset.DY, ExhaustKind + 4, t, float(Age % 120) / 120.0f,
                               colour);
  Game->Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

bool CBGEffect02::Move() { return !Game->GameSystem->IsBombActive() && Game->TimeControler->GetSpeed() <= 1; }

void CBGEffect02::Draw() { Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, 0x60000000); }
