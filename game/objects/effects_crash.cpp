/*
 * Runs the crash effects. CBossCrash makes SparksPerFrame CExploadCrash sparks on each Move until
 * Count reaches Frames. Each spark loses 1 of x speed per frame and steps its cell with Count,
 * ending after cell 64. CEnemyCrash only counts.
 */
#include "game/objects/effects_crash.h"

#include "libgame/texture.h"

bool CEnemyCrash::Move() {
  Count += 1;
  return Count < 26;
}

CExploadCrash::CExploadCrash(int32_t colorKind, float x, float y, float angle, float speed)
    : CEffect(x, y), Velocity(AtAngle(speed, angle)), ColorKind(colorKind) {}

bool CExploadCrash::Move() {
  Count += 1;
  // A spark thrown right at 5 stops moving in x at frame 5, then speeds up to the left.
  Velocity.x -= 1.0f;
  X += Velocity.x;
  Y += Velocity.y;
  Frame = Count;
  return Count <= LastCount;
}

D3DCOLOR CExploadCrash::Colour(int32_t colorKind) {
  static constexpr D3DCOLOR Colours[8] = {0xFF10FF10, 0xFFFF1010, 0xFF1010FF, 0xFFFF10FF,
                                          0xFF10FFFF, 0xFFFFFF10, 0xFFFFFFFF, 0xFFC410C4};
  // Kinds 0 to 7 index the table; any other kind gives pale green.
  return colorKind >= 0 && colorKind < 8 ? Colours[colorKind] : 0xFF80FF80;
}

void CExploadCrash::Draw() {
  SetDrawOffset(-128, -128);
  const D3DCOLOR colour = Colour(ColorKind);
  IDirect3DDevice9* device = Game->Device;
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // Twice over the same place: the light adds up.
  for (int i = 0; i < 2; ++i) {
    Game->TX_2003->DrawCellScale(X + DrawOffset.DX, Y + DrawOffset.DY, Frame, 2.0f, 0, colour);
  }
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

bool CBossCrash::Move() {
  Count += 1;
  for (int i = 0; i < SparksPerFrame; ++i) {
    const float speed = 1.0f + 12.0f * Game->Random();
    const float angle = Game->Random();
    new CExploadCrash(SparkKind, X, Y, angle, speed);
  }
  return Count < Frames;
}
