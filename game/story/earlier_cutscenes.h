// An older set of cutscenes, each scene with its own choreography, running the series-0 conversations.
// No stage script makes them; only tools and tests do, by name. They are built exactly like the story
// cutscenes: a director whose constructor builds its steps from its row of earlier_cutscene_table.cpp. The
// three digits of the class name give the player's character (0 Kay, 1 Char, 2 Arc), the stage and the scene
// (Kay's stage 5 counts its scenes from 0).
#pragma once

#include "game/story/story_cutscenes.h"

CUTSCENE_SCRIPT_CLASS(CCharacterControler011)
CUTSCENE_SCRIPT_CLASS(CCharacterControler012)
CUTSCENE_SCRIPT_CLASS(CCharacterControler013)
CUTSCENE_SCRIPT_CLASS(CCharacterControler021)
CUTSCENE_SCRIPT_CLASS(CCharacterControler022)
CUTSCENE_SCRIPT_CLASS(CCharacterControler031)
CUTSCENE_SCRIPT_CLASS(CCharacterControler032)
CUTSCENE_SCRIPT_CLASS(CCharacterControler041)
CUTSCENE_SCRIPT_CLASS(CCharacterControler042)
CUTSCENE_SCRIPT_CLASS(CCharacterControler050)
CUTSCENE_SCRIPT_CLASS(CCharacterControler051)
CUTSCENE_SCRIPT_CLASS(CCharacterControler052)
CUTSCENE_SCRIPT_CLASS(CCharacterControler111)
CUTSCENE_SCRIPT_CLASS(CCharacterControler112)
CUTSCENE_SCRIPT_CLASS(CCharacterControler113)
CUTSCENE_SCRIPT_CLASS(CCharacterControler121)
CUTSCENE_SCRIPT_CLASS(CCharacterControler122)
CUTSCENE_SCRIPT_CLASS(CCharacterControler131)
CUTSCENE_SCRIPT_CLASS(CCharacterControler132)
CUTSCENE_SCRIPT_CLASS(CCharacterControler141)
CUTSCENE_SCRIPT_CLASS(CCharacterControler142)
CUTSCENE_SCRIPT_CLASS(CCharacterControler143)
CUTSCENE_SCRIPT_CLASS(CCharacterControler211)
CUTSCENE_SCRIPT_CLASS(CCharacterControler212)
CUTSCENE_SCRIPT_CLASS(CCharacterControler221)
CUTSCENE_SCRIPT_CLASS(CCharacterControler222)
CUTSCENE_SCRIPT_CLASS(CCharacterControler231)
CUTSCENE_SCRIPT_CLASS(CCharacterControler232)
CUTSCENE_SCRIPT_CLASS(CCharacterControler241)
CUTSCENE_SCRIPT_CLASS(CCharacterControler242)
CUTSCENE_SCRIPT_CLASS(CCharacterControler243)
CUTSCENE_SCRIPT_CLASS(CCharacterControler244)
CUTSCENE_SCRIPT_CLASS(CCharacterControler245)
