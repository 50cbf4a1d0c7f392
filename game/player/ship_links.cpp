// What the ship makes of other families. The shot controller and the clock effect are not in the game
// yet: until they are, the ship goes without them, as it does when their lists are full.
#include "game/player/myship.h"

CMover* CMyShip::NewShotController() { return nullptr; }

void CMyShip::NewClockEffect(int32_t, float, float) {}
