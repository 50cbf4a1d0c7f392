/*
 * Places each enemy in the enemy list at depth -200.
 */
#include "game/enemy/enemy.h"

CEnemy::CEnemy(float x, float y) : CMover(Game->EnemyList.get(), x, y, -200) {
  Kind = KindEnemy;
  StepTicks = Game->TimeControler->GetSpeed();
}
