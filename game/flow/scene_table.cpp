// The one place that knows which scene each id makes.
#include "game/flow/config.h"
#include "game/flow/logo.h"
#include "game/flow/practice_stage.h"
#include "game/flow/ranking.h"
#include "game/flow/scene.h"
#include "game/flow/select.h"
#include "game/flow/select_pattern.h"
#include "game/flow/title.h"
#include "platform/window.h"

// Makes the scene for an id with new, which takes a slot of SceneList, so the pointer is not kept.
// SCENE_QUIT posts a quit message to the window's message loop instead of making a scene. Unknown
// ids make nothing.
void ChangeScene(int32_t sceneId) {
  switch (sceneId) {
    case SCENE_LOGO:
      new CCircleLogo();
      break;
    case SCENE_TITLE:
      new CTitle();
      break;
    case SCENE_SELECT_CHARACTER:
      new CSelectCharacter();
      break;
    case SCENE_SELECT_PATTERN:
      new CSelectPattern();
      break;
    case SCENE_PRACTICE:
      new CStageControler();
      break;
    case SCENE_CONFIG:
      new CConfig();
      break;
    case SCENE_RANKING:
      new CDisplayRanking();
      break;
    case SCENE_QUIT:
      PostQuitMessage(0);
      break;
    default:
      break;
  }
}
