// The 32 bullet shapes: the sheet each is drawn from, where its eight colours lie, its draw offset, its
// hit box, the angle it is turned by and its blend. 32-pixel cells are centred by an offset of -16 times
// the appearing scale, 64-pixel cells by -32.
#include "game/objects/bullet.h"

namespace {

using enum BULLET_DRAW_KIND;
using enum BULLET_ANGLE;

// A 32-pixel cell, so the draw offset of -16 centres it and is scaled by the appearing scale. The
// 8 by 8 hit box around the bullet's point has left and top at minus half the size. Colours are
// cells FirstCell to FirstCell + 7, so the callers pass multiples of 8.
constexpr BULLET_SHAPE Small(CSpriteSheet* CBrakel::*sheet, int32_t firstCell, BULLET_ANGLE angle) {
  return {sheet, Cell, firstCell, 0, -16, -16, false, -4, -4, 8, 8, angle, false};
}

// A 64-pixel cell, centred by -32, with a 16 by 16 hit box around the bullet's point and the blend
// chosen by the caller.
constexpr BULLET_SHAPE Large(CSpriteSheet* CBrakel::*sheet, int32_t firstCell, BULLET_ANGLE angle, bool additive) {
  return {sheet, Cell, firstCell, 0, -32, -32, false, -8, -8, 16, 16, angle, additive};
}

}  // namespace

// Indexed by shape, which is the type divided by 8. Rows 5 and 7 draw squares taken by colour from
// a strip at RectY 0, so their FirstCell is not read. Row 13 reads its strip at y 96 and keeps the
// fixed offset (-32, -16), matching the 64 by 32 stretch. Row 4 pairs a 64-pixel cell with a
// 42-pixel hit box.
const std::array<BULLET_SHAPE, 32> BulletShapes = {{
    /* 0 */ {&CBrakel::TX_2100, Cell, 0, 0, -16, -16, false, -6, -6, 12, 12, Spin, false},
    /* 1 */ Small(&CBrakel::TX_2100, 8, HeadingBack),
    /* 2 */ Small(&CBrakel::TX_2100, 16, Heading),
    /* 3 */ Small(&CBrakel::TX_2100, 24, Spin),
    /* 4 */ {&CBrakel::TX_2105, Cell, 0, 0, -32, -32, false, -21, -21, 42, 42, Spin, false},
    /* 5 */ {&CBrakel::TX_2102, Rect, 0, 0, -16, -16, false, -4, -4, 8, 8, Spin, true},
    /* 6 */ Large(&CBrakel::TX_2102, 4, Spin, true),
    /* 7 */ {&CBrakel::TX_2103, Rect, 0, 0, -16, -16, false, -4, -4, 8, 8, Spin, true},
    /* 8 */ Large(&CBrakel::TX_2103, 4, Spin, true),
    /* 9 */ Large(&CBrakel::TX_2104, 8, Spin, true),
    /* 10 */ Large(&CBrakel::TX_2104, 0, Spin, true),
    /* 11 */ Large(&CBrakel::TX_2106, 0, Spin, false),
    /* 12 */ {&CBrakel::TX_2100, RectXY, 0, 0, -16, -16, false, -6, -6, 12, 12, Spin3, false},
    /* 13 */ {&CBrakel::TX_2100, RectXY, 0, 96, -32, -16, true, -6, -6, 12, 12, Spin3, false},
    /* 14 */ Large(&CBrakel::TX_2107, 0, HeadingPlusSpin, false),
    /* 15 */ Large(&CBrakel::TX_2107, 0, HeadingMinusSpin, false),
    /* 16 */ Small(&CBrakel::TX_2108, 0, Spin),
    /* 17 */ Small(&CBrakel::TX_2108, 8, HeadingBack),
    /* 18 */ Small(&CBrakel::TX_2108, 16, HeadingBack),
    /* 19 */ Small(&CBrakel::TX_2108, 24, Spin),
    /* 20 */ Small(&CBrakel::TX_2108, 32, HeadingBack),
    /* 21 */ Small(&CBrakel::TX_2108, 40, HeadingBack),
    /* 22 */ Small(&CBrakel::TX_2108, 48, HeadingBack),
    /* 23 */ Small(&CBrakel::TX_2108, 56, SpinBack),
    /* 24 */ Small(&CBrakel::TX_2110, 0, SpinBack),
    /* 25 */ Small(&CBrakel::TX_2110, 8, HeadingBack),
    /* 26 */ Small(&CBrakel::TX_2110, 16, HeadingBack),
    /* 27 */ Small(&CBrakel::TX_2110, 24, SpinBack),
    /* 28 */ Small(&CBrakel::TX_2110, 32, SpinBack),
    /* 29 */ Small(&CBrakel::TX_2110, 40, HeadingBack),
    /* 30 */ Small(&CBrakel::TX_2110, 48, SpinBack),
    /* 31 */ Small(&CBrakel::TX_2110, 56, SpinBack),
}};
