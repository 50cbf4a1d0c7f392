// Scene ids and the one call that makes a scene from its id, so that the game object and every scene can
// change scenes without knowing the scene classes.
#pragma once

#include <cstdint>

// Scene ids handed to ChangeScene.
enum SCENE_ID : int32_t {
  SCENE_LOGO = 1,
  SCENE_TITLE = 3,
  SCENE_SELECT_CHARACTER = 4,
  SCENE_SELECT_PATTERN = 5,
  SCENE_PRACTICE = 7,
  SCENE_CONFIG = 8,
  SCENE_RANKING = 11,
  SCENE_QUIT = 19,
};

// Makes the scene of the id in SceneList; 19 asks the main loop to end; other ids make nothing.
void ChangeScene(int32_t sceneId);
