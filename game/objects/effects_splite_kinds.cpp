// The kinds of the sparks: which sheet, which cell or square, how far the picture is pulled back to stay
// centred as it shrinks, and how it turns. Kinds 40 to 47 and 56 to 63 take 32-pixel squares along the
// top of their sheet (the second range runs on past the sheet's width); 999999 is a large normal-blended
// spark.
#include "game/objects/effects_particles.h"

namespace {

using enum SPLITE_DRAW_KIND;

}  // namespace

const std::array<SPLITE_KIND, 6> SpliteKinds = {{
    {40, 47, &CBrakel::TX_2102, Rect, 40, 0, 0, 32, 32, -16, false, true},
    {48, 55, &CBrakel::TX_2102, Cell, 44, 0, 0, 0, 0, -32, false, true},
    {56, 63, &CBrakel::TX_2103, Rect, 40, 0, 0, 32, 32, -16, false, true},
    {80, 88, &CBrakel::TX_2104, Cell, 80, 0, 0, 0, 0, -32, true, true},
    {64, 71, &CBrakel::TX_2103, Cell, 44, 0, 0, 0, 0, -32, false, true},
    {999999, 999999, &CBrakel::TX_2004, Rect, 999999, 256, 128, 0, 64, -32, false, false},
}};
