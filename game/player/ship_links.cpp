// What the ship makes of other families. The shot controller is not in the game yet: until it is, the
// ship goes without it, as it does when its list is full.
#include "game/objects/effects_bursts.h"
#include "game/player/myship.h"

CMover* CMyShip::NewShotController() { return nullptr; }

void CMyShip::NewClockEffect(int32_t kind, float x, float y) { new CClockEffect(kind, x, y); }
