// Program entry: the game object is created, run and deleted here.
#include <memory>

#include "libgame/game.h"
#include "platform/system.h"

namespace {

class CShellGame : public CGame {
 public:
  CShellGame() : CGame("Vurna Oshe Delko - Ver 2011 summer -", false, true) {}
};

int WinMain() {
  auto game = std::make_unique<CShellGame>();
  game->FrameRate = 60.0;
  game->PauseWhenInactive = 1;
  game->CatchUp = 0;
  game->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SetCommandLine(argc, argv);
  return WinMain();
}
