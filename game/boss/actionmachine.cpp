/*
 * Builds the two queue lengths that the header declares extern, here only.
 */
#include "game/boss/actionmachine.h"

template class CActionMachine<30>;
template class CActionMachine<50>;
