// form1.h: the game's window, with every control and every handler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/form.h"

// Members are defined by subsystem: game/ (board and play), sound/ and validation/.
class Form1 : public tk::Form {
public:
    explicit Form1(tk::Platform& platform);

    // ---- Controls, in drawing order: the mid-roll pictures come last so they lie above the board.
    tk::ControlArray<tk::Image> Quorb;
    tk::ControlArray<tk::Image> imgSideColor;
    tk::ControlArray<tk::Image> imgCountDown;
    tk::Label Label1;
    tk::Label lblLevel;
    tk::Label Label2;
    tk::Label lblPlayerClicks;
    tk::Label Label3;
    tk::Label lblTime;
    tk::Button cmdNewGame;
    tk::Button cmdQuit;
    tk::CheckBox chkSound;
    tk::CheckBox chkPractice;
    tk::Button cmdCopyVC;
    tk::ControlArray<tk::Shape> lineSideColor;
    // Stores of pictures and colours, outside the client area.
    tk::ControlArray<tk::Image> imgColorToSolve;
    tk::Image QuorbBlank;
    tk::ControlArray<tk::Image> imgBarV;
    tk::ControlArray<tk::Image> imgBarH;
    tk::ControlArray<tk::Line> lineColor;
    tk::Image Image1;
    tk::ControlArray<tk::Image> imgRollV;
    tk::ControlArray<tk::Image> imgRollH;
    tk::Timer timer1;

    // ---- Procedures
    void NewLevel();
    void ComputerClick();
    void CheckForLevelDone();
    void RollPause();
    void MakeRollSound();

    // ---- Event handlers
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdNewGame_Click();
    void cmdQuit_Click();
    void Quorb_MouseDown(int index, int button, int shift, float x, float y);
    void Quorb_MouseMove(int index, int button, int shift, float x, float y);
    void timer1_Timer();
    void chkPractice_Click();
    void cmdCopyVC_Click();
    void chkSound_Click();

private:
    bool IsEmpty(int cell) const;
    std::string MakeCodeTail(const std::string& prefix);
    void ProbeRollSound();
    // The file as it was measured: `size` bytes, or nothing if it is no longer that size.
    std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::uintmax_t size);
    // Changes the file between its measure and its read, which no timing can do reliably.
    friend class ReadWholeFileTest;

    // The pause belongs to its roll: presses in it are dropped, and a new game begun in it
    // drops the rest of the roll.
    int pausesUnderWay_ = 0;
    int gamesBegun_ = 0;
    // Raised by every level start, so a validation code built across one is not stored.
    int levelsBegun_ = 0;
};
