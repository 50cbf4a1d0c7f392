// What the ship makes of other families.
#include "game/objects/effects_bursts.h"
#include "game/player/myship.h"
#include "game/player/shot.h"

CMover* CMyShip::NewShotController() { return new CShotController(); }

void CMyShip::NewClockEffect(int32_t kind, float x, float y) { new CClockEffect(kind, x, y); }
