/*
 * Gives each effect its base: it joins EffectList at depth -300 as KindEffect, and Grey dims with
 * the fader.
 */
#include "game/objects/effect.h"

#include "game/core/timecontroler.h"

CEffect::CEffect(float x, float y) : CMover(Game->EffectList.get(), x, y, -300) { Kind = KindEffect; }

D3DCOLOR CEffect::Grey(uint32_t alpha) {
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  return alpha << 24 | b << 16 | b << 8 | b;
}
