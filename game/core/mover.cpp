/*
 * Defaults for every mover: it lives while Alive is set and draws nothing.
 */
#include "game/core/mover.h"

CMover::CMover(CTaskList* list, float x, float y, float z) : CTask(list), X(x), Y(y), Z(z) {}

CMover::~CMover() = default;

bool CMover::Move() { return Alive != 0; }

void CMover::Draw() {}
