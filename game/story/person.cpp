/*
 * Constructs persons in the game's PersonList, optionally at a given position.
 */
#include "game/story/person.h"

CPerson::CPerson() : CMover(Game->PersonList.get(), 0, 0, 0) {}

CPerson::CPerson(float x, float y) : CPerson() { SetPos(x, y); }
