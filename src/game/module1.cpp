// module1.cpp: the one GameState of the process.
#include "game/module1.h"

namespace Module1 {

GameState state;

void resetGameState() { state = GameState{}; }

}  // namespace Module1
