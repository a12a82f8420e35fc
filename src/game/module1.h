// module1.h: GameState, the game's global variables, one set for the whole process.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Face colour of every face of every die: cell 0 (the level's template die) to 25, face 1 to 6.
// Faces: 1 top, 2 north, 3 east, 4 south, 5 west, 6 bottom.
class FaceTable {
public:
    int& operator()(int cell, int face) { return cells_.at(static_cast<std::size_t>(cell)).at(face - 1); }
    int operator()(int cell, int face) const { return cells_.at(static_cast<std::size_t>(cell)).at(face - 1); }

private:
    std::array<std::array<int, 6>, 26> cells_{};
};

struct GameState {
    FaceTable Faces;
    float TargetColor = 0;  // a FaceColor, held in single precision
    int Level = 0;
    int TimeLeft = 0;
    int Clicks = 0;
    std::int32_t ClicksAtLevelStart = 0;
    bool ComputerMoving = false;
    bool Moved = false;
    int LastMovedCell = 0;  // nothing ever resets it
    bool LevelDone = false;
    bool SoundOn = false;
    std::vector<std::uint8_t> SoundData;
    std::string ValidationCode;
    std::string VersionText;
    float PauseStart = 0;
};

namespace Module1 {

extern GameState state;

// Back to the values of process start; for tests, which each begin as a new process would.
void resetGameState();

}  // namespace Module1
