// game_fixture.h: a fresh Form1 on the headless backend, as a new process would have it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <set>
#include <vector>

#include "game/form1.h"
#include "game/module1.h"
#include "toolkit/headless/headless_platform.h"

// The current folder moved to a fresh one for the life of the object, as the game runs in the
// player's folder; optionally holding a "Roll.dat".
class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/quandrel-test-XXXXXX";
        path_ = mkdtemp(name);
        namespace fs = std::filesystem;
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        fs::current_path(path_);
    }
    ~ScratchFolder() {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void writeSound(const std::string& bytes) const { std::ofstream(path_ / "Roll.dat", std::ios::binary) << bytes; }

private:
    std::filesystem::path home_ = std::filesystem::current_path();
    std::filesystem::path path_;
};

class GameTest : public ::testing::Test {
protected:
    tk::HeadlessPlatform platform;
    std::unique_ptr<Form1> form;
    GameState& gs = Module1::state;

    void SetUp() override {
        Module1::resetGameState();
        form = std::make_unique<Form1>(platform);
    }

    // Start-up, as the toolkit raises it.
    void load() { form->onLoad(); }

    // The user's press on a board cell, at its centre, through the window's input.
    void press(int cell, int button = tk::kLeftButton) {
        tk::Rect r = form->Quorb(cell).pixelRect();
        form->mouseDown(r.x + r.w / 2, r.y + r.h / 2, button, 0);
        form->mouseUp(r.x + r.w / 2, r.y + r.h / 2);
    }
    void click(const tk::Control& c) {
        tk::Rect r = c.pixelRect();
        form->mouseDown(r.x + r.w / 2, r.y + r.h / 2, tk::kLeftButton, 0);
        form->mouseUp(r.x + r.w / 2, r.y + r.h / 2);
    }
    // The same, the next time the program processes events.
    void pressLater(int cell) {
        platform.next([this, cell](tk::Form&) { press(cell); });
    }
    void clickLater(const tk::Control& c) {
        platform.next([this, &c](tk::Form&) { click(c); });
    }

    // A solved board of the colour-1 die with `empty` as the empty cell, the clock running.
    void arrange(int empty) {
        gs.TargetColor = 1;
        gs.TimeLeft = 30;
        for (int n = 0; n <= 25; ++n) {
            for (int f = 1; f <= 6; ++f) gs.Faces(n, f) = f;
            if (n > 0) form->Quorb(n).setPicture(form->imgColorToSolve(1).picture());
        }
        form->Quorb(empty).setPicture(form->QuorbBlank.picture());
    }

    // A solved board but for one computer roll from 18 into 13: pressing 13 solves it.
    void oneRollFromSolved() {
        arrange(13);
        gs.ComputerMoving = true;
        form->Quorb_MouseDown(18, 1, 0, 0, 0);
        gs.ComputerMoving = false;
    }

    // Cell 25 turned away from the target, so that no roll in a test solves the board by chance.
    void spoil() {
        const int die[6] = {2, 6, 3, 1, 5, 4};
        for (int f = 1; f <= 6; ++f) gs.Faces(25, f) = die[f - 1];
        form->Quorb(25).setPicture(form->imgColorToSolve(2).picture());
    }

    std::array<int, 6> faces(int cell) const {
        std::array<int, 6> out{};
        for (int f = 1; f <= 6; ++f) out[f - 1] = gs.Faces(cell, f);
        return out;
    }

    // The board at rest: one empty cell whose top is the target colour, 24 dice drawn by their
    // top faces, each the game's one die in some position, and no mid-roll picture showing.
    void expectAtRest() const {
        EXPECT_GT(emptyCell(), 0) << "exactly one empty cell";
        EXPECT_EQ(gs.Faces(emptyCell() > 0 ? emptyCell() : 13, 1), gs.TargetColor);
        for (int n = 1; n <= 25; ++n) {
            if (n == emptyCell()) continue;
            EXPECT_EQ(form->Quorb(n).picture(), form->imgColorToSolve(gs.Faces(n, 1)).picture()) << "cell " << n;
            EXPECT_TRUE(rotations().count(faces(n))) << "cell " << n << " is not the game's die";
        }
        for (int k = 1; k <= 6; ++k) {
            EXPECT_FALSE(form->imgRollV(k).visible()) << k;
            EXPECT_FALSE(form->imgRollH(k).visible()) << k;
        }
    }

    // The 24 positions of the colour-1 die, reached by rolling it.
    static const std::set<std::array<int, 6>>& rotations() {
        static const std::set<std::array<int, 6>> all = [] {
            static constexpr int kTurns[4][6] = {
                {4, 1, 3, 6, 5, 2}, {2, 6, 3, 1, 5, 4}, {3, 2, 6, 4, 1, 5}, {5, 2, 1, 4, 6, 3}};
            std::set<std::array<int, 6>> seen{{1, 2, 3, 4, 5, 6}};
            std::vector<std::array<int, 6>> todo(seen.begin(), seen.end());
            while (!todo.empty()) {
                auto die = todo.back();
                todo.pop_back();
                for (const auto& turn : kTurns) {
                    std::array<int, 6> next{};
                    for (int f = 0; f < 6; ++f) next[f] = die[turn[f] - 1];
                    if (seen.insert(next).second) todo.push_back(next);
                }
            }
            return seen;
        }();
        return all;
    }

    int emptyCell() const {
        int found = 0;
        for (int n = 1; n <= 25; ++n) {
            if (form->Quorb(n).picture() == form->QuorbBlank.picture()) found = found ? -1 : n;
        }
        return found;
    }
};
