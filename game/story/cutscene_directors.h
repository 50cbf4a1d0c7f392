// Every cutscene director class by name, for the tools and tests that make one by its name.
#pragma once

#include "game/story/charactercontroler.h"

struct DIRECTOR_ROW {
  const char* Name = nullptr;
  // A new director in the person list, or null when it is full.
  CCharacterControler* (*Make)() = nullptr;
};

// The row of that class name, or null.
const DIRECTOR_ROW* FindDirector(const char* name);
