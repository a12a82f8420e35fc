// solve_board.cpp: a player's reasoning for the window tests: the presses that solve a board.
// Reads the target colour, then for cells 1 to 25 "top north east south west" (0 for the empty
// cell); prints the cells to press, in order.
#include <array>
#include <cstdio>
#include <iostream>
#include <vector>

namespace {

using Die = std::array<int, 6>;  // top, north, east, south, west, bottom

struct Board {
    std::array<Die, 26> cells{};
    int empty = 0;
};

// How a die turns rolling up, down, left and right: face f of the new position is face from[f].
constexpr int kTurn[4][6] = {{3, 0, 2, 5, 4, 1}, {1, 5, 2, 0, 4, 3}, {2, 1, 5, 3, 0, 4}, {4, 1, 0, 3, 5, 2}};
constexpr int kStep[4] = {-5, 5, -1, 1};

int target = 0;
std::vector<int> path;

int wrongTops(const Board& b) {
    int n = 0;
    for (int c = 1; c <= 25; ++c) n += c != b.empty && b.cells[c][0] != target;
    return n;
}

// The die at `from` rolls into the empty cell, if it stands next to it.
bool roll(Board& b, int from) {
    for (int d = 0; d < 4; ++d) {
        int to = from + kStep[d];
        bool onBoard = to >= 1 && to <= 25 && (d < 2 || (from - 1) / 5 == (to - 1) / 5);
        if (!onBoard || to != b.empty) continue;
        Die moved{};
        for (int f = 0; f < 6; ++f) moved[f] = b.cells[from][kTurn[d][f]];
        b.cells[to] = moved;
        b.empty = from;
        return true;
    }
    return false;
}

// Iterative deepening: each press brings at most one wrong top right.
bool search(const Board& b, int depth, int last) {
    int h = wrongTops(b);
    if (h == 0) return true;
    if (h > depth) return false;
    for (int from : {b.empty - 5, b.empty + 5, b.empty - 1, b.empty + 1}) {
        if (from < 1 || from > 25 || from == last) continue;
        Board next = b;
        if (!roll(next, from)) continue;
        path.push_back(from);
        if (search(next, depth - 1, b.empty)) return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

int main() {
    Board board;
    std::cin >> target;
    for (int c = 1; c <= 25; ++c) {
        Die& d = board.cells[c];
        for (int f = 0; f < 5; ++f) std::cin >> d[f];
        if (d[0] == 0) {
            board.empty = c;
            continue;
        }
        d[5] = 21 - d[0] - d[1] - d[2] - d[3] - d[4];
    }
    if (!std::cin || board.empty == 0) {
        std::fprintf(stderr, "solve_board: cannot read the board\n");
        return 2;
    }
    for (int depth = 0; depth <= 16; ++depth) {
        if (search(board, depth, 0)) {
            for (int c : path) std::printf("%d ", c);
            std::printf("\n");
            return 0;
        }
    }
    std::fprintf(stderr, "solve_board: no solution within 16 presses\n");
    return 1;
}
