// The special moves of the normal states: Kay's dash, Arc's warp and Char's shield. Their shots are not
// in the game yet: until they are, the special button starts nothing, so no special ever runs.
#include "game/player/ship_normal.h"

void CNormalKay::SpecialTrigger() {}

void CNormalKay::SpecialFrame() {}

void CNormalKay::DrawSpecial() { CMyShip::Draw(); }

void CNormalChar::SpecialTrigger() {}

void CNormalArc::SpecialTrigger() {}

void CNormalArc::SpecialFrame() {}

void CNormalArc::DrawSpecial() { CMyShip::Draw(); }
