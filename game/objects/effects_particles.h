// The particles that draw the effects: the spark whose picture its kind chooses (CSplite01), and the two
// shrinking particles of the bursts and the explosions (CSplite02, CEnergyEffect). Each lives by itself
// once made. Angles are in turns.
#pragma once

#include <array>
#include <cstdint>

#include "game/objects/effect.h"

class CSpriteSheet;

// How a spark's picture is taken from its sheet.
enum class SPLITE_DRAW_KIND : uint8_t {
  Rect,  // DrawRectScale of a source square
  Cell,  // DrawCellScale of a cell
};

// One rule of the spark kinds: kinds First to Last draw from Sheet. A cell is kind - Base; a source square
// of Size lies at (SrcX + (kind - Base) x SrcStep, SrcY). The draw offset is Offset times the shrinking
// scale on both axes. TurnOverLife turns the spark once over its life instead of the spin.
struct SPLITE_KIND {
  int32_t First;
  int32_t Last;
  CSpriteSheet* CBrakel::*Sheet;
  SPLITE_DRAW_KIND Kind;
  int32_t Base;
  float SrcX;
  float SrcY;
  float SrcStep;
  float Size;
  float Offset;
  bool TurnOverLife;
  bool Additive;
};

// In the order they are tried; a kind none of them takes draws nothing.
extern const std::array<SPLITE_KIND, 6> SpliteKinds;
// The rule of a kind, or null.
const SPLITE_KIND* FindSpliteKind(int32_t kind);

// The one draw of a particle as its Draw issues it.
struct SPLITE_DRAW {
  CSpriteSheet* Sheet = nullptr;  // null: nothing drawn
  SPLITE_DRAW_KIND Kind = SPLITE_DRAW_KIND::Cell;
  int32_t Cell = 0;
  float SrcX = 0;
  float SrcY = 0;
  float Size = 0;
  float X = 0;
  float Y = 0;
  float Scale = 1;
  float Angle = 0;
  D3DCOLOR Colour = 0;
  bool Additive = false;
  MOVER_OFFSET Offset{};
};

// A spark that grows from full size to nothing while it turns from transparent to opaque. It ages by the
// game step but moves by frames, so slowed time doubles its path.
class CSplite01 : public CEffect {
 public:
  // Lives maxLife x lifeFactor steps, truncated.
  CSplite01(int32_t spriteKind, float x, float y, float speed, float angle, int32_t maxLife, float lifeFactor);

  bool Move() override;
  void Draw() override;
  // What Draw draws now; nothing once the life is spent or when there was none.
  SPLITE_DRAW Plan() const;

  D3DXVECTOR2 Velocity;
  int32_t Life;
  int32_t SpriteKind;
};

// A particle that shrinks and fades out together over `life` frames: cell spriteKind + 4 of TX_2103. The
// last argument is not used.
class CSplite02 : public CEffect {
 public:
  CSplite02(int32_t spriteKind, float x, float y, int32_t life, float angle, float speed, float spare);

  bool Move() override;
  void Draw() override;
  SPLITE_DRAW Plan() const;

  D3DXVECTOR2 Velocity;
  int32_t Life;
  int32_t SpriteKind;
};

// As CSplite02, but cell spriteKind itself: the particles of the explosions.
class CEnergyEffect : public CEffect {
 public:
  CEnergyEffect(int32_t spriteKind, float x, float y, int32_t life, float angle, float speed, float spare);

  bool Move() override;
  void Draw() override;
  SPLITE_DRAW Plan() const;

  D3DXVECTOR2 Velocity;
  int32_t Life;
  int32_t SpriteKind;
};

static_assert(FitsSlot<CSplite01, EffectSlotSize>);
static_assert(FitsSlot<CSplite02, EffectSlotSize>);
static_assert(FitsSlot<CEnergyEffect, EffectSlotSize>);
