// Program entry: the game object is created, run and deleted here.
#include <memory>

#include "game/core/brakel.h"
#include "platform/system.h"

namespace {

int WinMain() {
  std::unique_ptr<CBrakel> game = std::make_unique<CBrakel>();
  Game = game.get();
  game->FrameRate = 60.0;
  game->PauseWhenInactive = 1;
  game->CatchUp = 0;
  game->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ProtectStandardStreams();
  SetCommandLine(argc, argv);
  return WinMain();
}
